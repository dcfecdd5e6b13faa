#pragma once
// Running the actions of a news entry. An action is a hit item of downloaded data: it may
// open a web page (http or https) or write a mail, never run anything; a download link
// becomes a download job, whose target the engine keeps inside the download folder.
#include "online/net_engine.h"
#include "online/request_params.h"

namespace XLoom {

class TXTocActionItem;

// Runs Action as a hit item with its argument in the language LgID; True when it was
// handled.
bool RunTocAction(TXTocActionItem* action, int32_t lgID);

// A download link (ControlType 0, hit type xhtDownload or xhtCgiDownload) as a download of
// Engine reporting to the engine's OnDownloadComplete: DownloadFile for xhtDownload,
// DownloadFileRaising (whose errors pass) for xhtCgiDownload. The argument is the one
// RunTocAction gave the action. False for any other action.
bool StartTocDownload(TXNetEngine* engine, TXTocActionItem* action, const TXRequestFacts& facts);

} // namespace XLoom
