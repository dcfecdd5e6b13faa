#pragma once
// Fetching the news list: a script job that posts the program's request to the news script
// of the first server that answers, and reads the reply into a news collection of its own.
// With flag 0x01 the engine's download dialog follows the job.
#include "online/net_engine.h"

namespace XLoom {

class TXAppClientService;
class TXServerCollection;

// The job for ScriptName on Servers (the caller's list, may be nullptr; a fetched server
// list is copied back into it), with the two field lists of Client (may be nullptr): the
// server-list request for Cgi and the news request with Idw. The job is started and, with
// a dialog, the dialog's Start(Flags) runs. The started job, nullptr when none could be made;
// no error leaves this call.
TXNetWrapper* RequestToc(TXNetEngine* engine, TXServerCollection* servers,
                         const TXAppClientService* client, TXNetWrapperEvent onDone,
                         const QString& scriptName, const QString& cgi, const QString& idw,
                         uint32_t flags);
// RequestToc for the news script with the request kind "toc".
TXNetWrapper* StartTocRequest(TXNetEngine* engine, TXServerCollection* servers,
                              const TXAppClientService* client, TXNetWrapperEvent onDone,
                              const QString& idw, uint32_t flags);

} // namespace XLoom
