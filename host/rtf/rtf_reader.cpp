/*
 * Decides whether bytes are RTF and, if so, runs a parser over them, either at a cursor or in
 * place of a whole document. Size and signature are checked before anything changes, so refused
 * input leaves the target as it was. The insertions of one read share an edit block, which makes
 * them a single undo step.
 */
#include "host/rtf/rtf_reader.h"
#include "host/rtf/rich_text_format.h"
#include "host/rtf/rtf_parser.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace host {

namespace {

bool LooksLikeRtfData(QByteArrayView bytes, qsizetype& start) {
    start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' ||
                                    bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    return bytes.sliced(start).startsWith("{\\rtf");
}

RtfReadResult Refused(RtfReadStatus status) {
    RtfReadResult result;
    result.status = status;
    return result;
}

} // namespace

bool LooksLikeRtf(QByteArrayView bytes) {
    qsizetype start = 0;
    return LooksLikeRtfData(bytes, start);
}

RtfReadResult ReadRtf(QByteArrayView rtf, QTextCursor& cursor, const RtfReadOptions& options) {
    if (rtf.size() > kMaxRtfBytes)
        return Refused(RtfReadStatus::TooLarge);
    qsizetype start = 0;
    if (!LooksLikeRtfData(rtf, start) || cursor.isNull())
        return Refused(RtfReadStatus::NotRtf);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // A block's length counts its separator, so an empty block has length 1. Measured after the
    // selection is removed, since that may have emptied it.
    const bool emptyBlock = cursor.block().length() <= 1;
    rtf_detail::RtfParser reader(rtf.sliced(start), cursor, emptyBlock, options);
    const RtfReadResult result = reader.Read();
    cursor.endEditBlock();
    return result;
}

RtfReadResult ReadRtfDocument(QByteArrayView rtf, QTextDocument& document,
                              const RtfReadOptions& options) {
    if (rtf.size() > kMaxRtfBytes)
        return Refused(RtfReadStatus::TooLarge);
    qsizetype start = 0;
    if (!LooksLikeRtfData(rtf, start))
        return Refused(RtfReadStatus::NotRtf);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    rtf_detail::RtfParser reader(rtf.sliced(start), cursor, true, options);
    const RtfReadResult result = reader.Read();
    cursor.endEditBlock();
    QTextOption option = document.defaultTextOption();
    // Only a whole document takes over the default tab distance; an insertion at a cursor leaves
    // the document's own.
    option.setTabStopDistance(TwipsToPixels(reader.defaultTab()));
    document.setDefaultTextOption(option);
    return result;
}

} // namespace host
