/*
 * Carries out a news entry's action, either as a hit item or as a download job of the engine.
 * RunTocAction has to come first for a download, because it stores the argument text that
 * StartTocDownload reads back through Args.
 */
#include "online/panels/toc_actions.h"

#include "online/panels/toc_download.h"
#include "online/toc_items.h"

namespace XLoom {

bool RunTocAction(TXTocActionItem* action, int32_t lgID) {
    if (!action)
        return false;
    QString argument;
    action->Argument()->GetText(lgID, true, argument);
    action->SetArgs(argument);
    return action->Execute();
}

bool StartTocDownload(TXNetEngine* engine, TXTocActionItem* action, const TXRequestFacts& facts) {
    if (!engine || !action || action->ControlType() != 0)
        return false;
    const XCore::TXHitType hit = action->Hit();
    if (hit != XCore::xhtDownload && hit != XCore::xhtCgiDownload)
        return false;
    const TXTocDownload download = ReadTocDownload(action->Args(), facts);
    if (hit == XCore::xhtDownload)
        engine->DownloadFile(engine->OnDownloadComplete, download.Url, download.FileName,
                             download.Params, download.DataFlags, download.Flags);
    else
        engine->DownloadFileRaising(engine->OnDownloadComplete, download.Url, download.FileName,
                                    download.Params, download.DataFlags, download.Flags);
    // True says that the job was handed to the engine, not that the download succeeded.
    return true;
}

} // namespace XLoom
