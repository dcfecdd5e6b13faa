/*
 * Prepares and starts a background job that fetches the news list. RequestToc gives the job an
 * empty entry collection, a tag filer bound to that collection, and two sets of request fields,
 * one for the server list and one for the news. StartTocRequest calls it with the built-in script
 * name and "toc" as the cgi value. A null result means there was no engine or the setup failed.
 */
#include "online/toc_request.h"

#include "core/text/radix_codec.h"
#include "online/net_dialog.h"
#include "online/net_files.h"
#include "online/net_jobs.h"
#include "online/request_bodies.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"

namespace XLoom {

namespace {

// The news script, in the program's digit code (radix 8).
constexpr char kNewsScript[] = "00OE0HO50HJJ0HJY00OE0HOJ0HYO0HJE0HJ500OJ0HY50HYE0HOH";

} // namespace

TXNetWrapper* RequestToc(TXNetEngine* engine, TXServerCollection* servers,
                         const TXAppClientService* client, TXNetWrapperEvent onDone,
                         const QString& scriptName, const QString& cgi, const QString& idw,
                         uint32_t flags) {
    if (!engine)
        return nullptr;
    TXNetWrapper* job = nullptr;
    try {
        const host::MetaClass* dialogClass =
            (flags & njHasDialog) ? engine->DownloadDialogClass : nullptr;
        // Script mode is requested only when the caller supplies servers; otherwise the job just
        // loads into memory.
        job = engine->NewWrapper(TXSimpleTagCgiNetFilerThread::StaticClass(), dialogClass, onDone,
                                 servers ? (dfIntoMemory | dfScriptMode) : dfIntoMemory);
        TXInternetDataFiler* data = job->Data();
        auto* entries = host::Construct<TXTocCollection>();
        data->SetToc(entries);
        auto* filer = host::Construct<TXTocItemTagFiler>();
        data->SetTagFiler(filer);
        // The filer is bound to the same collection the job holds, so entries it reads appear in
        // the job's data.
        filer->Bind(entries, 0, {});
        data->CallerServers = servers;
        data->ScriptName = scriptName;
        WriteServerListRequest(*ClearedParamsWriter(data->FirstFields), client, cgi);
        WriteNewsListRequest(*ClearedParamsWriter(data->SecondFields), client, idw);
    } catch (...) {
        // A job that could not be made ready is never started.
        if (job)
            job->Free();
        return nullptr;
    }
    // From here on the job is returned even if starting throws, so a non-null result does not
    // prove that it is running.
    try {
        job->Start();
        // The job may already have finished when Start returns; its dialog is then not opened.
        if (job->Dialog() && !job->Finished())
            job->Dialog()->Start(flags);
    } catch (...) {
    }
    return job;
}

TXNetWrapper* StartTocRequest(TXNetEngine* engine, TXServerCollection* servers,
                              const TXAppClientService* client, TXNetWrapperEvent onDone,
                              const QString& idw, uint32_t flags) {
    return RequestToc(engine, servers, client, onDone,
                      QString::fromUtf8(XCore::DecodeOctalA(kNewsScript)), QStringLiteral("toc"),
                      idw, flags);
}

} // namespace XLoom
