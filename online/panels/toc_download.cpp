/*
 * Turns the tagged argument text of a download link into the fields and flags of one download job.
 */
#include "online/panels/toc_download.h"

#include "core/text/display_texts.h"
#include "core/text/tag_text.h"
#include "online/net_dialog.h"
#include "online/net_files.h"
#include "online/request_bodies.h"

namespace XLoom {

TXTocDownload ReadTocDownload(const QString& argument, const TXRequestFacts& facts) {
    using XCore::TagValue;
    TXTocDownload download;
    download.Url = TagValue(QStringLiteral("url"), argument);
    download.FileName = TagValue(QStringLiteral("file"), argument);
    // Tests for the tag and not its value, so an empty param tag still builds the request fields
    // from the facts.
    if (argument.contains(XCore::OpenTag(QStringLiteral("param"))))
        download.Params = DownloadRequestFields(TagValue(QStringLiteral("param"), argument), facts)
                              .join(QStringLiteral("\r\n"));
    download.Flags = njHasDialog | njShowFile;
    if (XCore::TextToBool(TagValue(QStringLiteral("rename"), argument)))
        download.Flags |= njAskFileName;
    // Exactly one of the two flags is added, so the dialog either offers to open the file or
    // closes.
    download.Flags |= XCore::TextToBool(TagValue(QStringLiteral("open"), argument))
                          ? njOfferOpen
                          : njCloseWhenDone;
    if (download.FileName.isEmpty())
        download.DataFlags |= dfIntoMemory;
    return download;
}

} // namespace XLoom
