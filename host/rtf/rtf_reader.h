#pragma once
// Our RTF reader: builds rich text in a QTextDocument through QTextCursor, never through
// HTML. It reads what the program's documents and the rich edit control use: paragraphs and
// their layout (alignment, indents, spacing, tab stops), character formats with the font and
// colour tables, code pages and Unicode characters, lists, hyperlink fields and line breaks.
// Pictures and embedded objects become inert placeholders (rich_text_format.h); their data
// is skipped, never decoded or run.
//
// Outside input: the reader works without recursion, bounds group depth (deeper groups are
// read as part of the deepest kept one), table sizes, collected texts, binary data and the
// whole input, and reads a truncated document as far as it goes.
#include <QByteArrayView>

class QTextCursor;
class QTextDocument;

namespace host {

// Larger input is refused whole.
constexpr qsizetype kMaxRtfBytes = qsizetype(64) * 1024 * 1024;

struct RtfReadOptions {
    // Embedded objects are left out altogether (no placeholder, no result text).
    bool skipObjects = false;
};

enum class RtfReadStatus { Read, NotRtf, TooLarge };

struct RtfReadResult {
    RtfReadStatus status = RtfReadStatus::NotRtf;
    bool truncated = false; // the input ended before the document's last group closed
    int placeholders = 0;   // pictures and objects kept as placeholders
    bool ok() const { return status == RtfReadStatus::Read; }
};

// Whether the bytes start (after blanks) as an RTF document does: "{\rtf".
bool LooksLikeRtf(QByteArrayView bytes);

// Inserts the document at the cursor, in place of its selection, as one undo step. The
// layout of the paragraph the cursor is in is changed only when a paragraph of the RTF ends
// there. Nothing changes unless the status is Read.
RtfReadResult ReadRtf(QByteArrayView rtf, QTextCursor& cursor, const RtfReadOptions& options = {});

// Replaces the whole content of the document, including its default tab width. The
// document is left as it was unless the status is Read.
RtfReadResult ReadRtfDocument(QByteArrayView rtf, QTextDocument& document,
                              const RtfReadOptions& options = {});

} // namespace host
