#pragma once
// How rich text from RTF is held in a QTextDocument, shared by the RTF reader, the RTF writer
// and the rich edit control:
// - lengths: RTF measures in twips (1/1440 inch); the document in pixels of 1/96 inch;
// - tab stops: RTF measures them from the paragraph's left edge before any indent, Qt from
//   the start of the paragraph's first line (left indent plus first-line indent);
// - character set, pitch and protection travel as user properties of the character format;
// - pictures and embedded objects are inert placeholders: one object replacement character
//   whose format marks what it stands for. Nothing is kept of their data and nothing is
//   instantiated; they take no room when the document is drawn;
// - links are anchors with the link's target as href.
#include <QList>
#include <QString>
#include <QTextFormat>
#include <QTextOption>

class QTextDocument;

namespace host {

constexpr int kTwipsPerInch = 1440;
constexpr int kDocumentPixelsPerInch = 96;

constexpr qreal TwipsToPixels(int twips) {
    return qreal(twips) * kDocumentPixelsPerInch / kTwipsPerInch;
}
int PixelsToTwips(qreal pixels);

// Character format properties that Qt has no field for.
enum RichTextProperty {
    kRichCharsetProperty = QTextFormat::UserProperty + 0x5200, // int: font character set
    kRichPitchProperty,             // int: 0 default, 1 fixed, 2 variable
    kRichProtectedProperty,         // bool: protected text
    kRichPlaceholderProperty,       // int: RichPlaceholderKind of a placeholder character
    kRichPlaceholderWidthProperty,  // qreal: the size it would have had, in pixels
    kRichPlaceholderHeightProperty, // qreal
};

// The object type of placeholder characters. No handler is ever registered for it.
constexpr int kRichPlaceholderObjectType = QTextFormat::UserObject + 0x52;

enum class RichPlaceholderKind { Picture = 1, EmbeddedObject = 2 };

// Tab stops in twips from the paragraph's left edge and their kinds, to and from the form a
// block format holds. Stops at or before the first line's start are left out.
QList<QTextOption::Tab> BlockTabs(const QList<QTextOption::Tab>& twipStops, int leftIndentTwips,
                                  int firstIndentTwips);
QList<QTextOption::Tab> TwipTabs(const QList<QTextOption::Tab>& blockTabs, int leftIndentTwips,
                                 int firstIndentTwips);

// The link around a position: its character range and target.
struct RichLink {
    int start = -1;
    int end = -1;
    QString href;
    bool valid() const { return start >= 0; }
};
// The link whose text holds the character at Position; invalid when there is none. A link
// is the longest stretch of one paragraph whose characters carry the same target.
RichLink RichLinkAt(const QTextDocument& document, int position);

} // namespace host
