#pragma once
// The formatting state that RTF groups save and restore, as the reader keeps it.
#include <QColor>
#include <QList>
#include <QString>
#include <QTextOption>

namespace host::rtf_detail {

// Character formatting of text. Colours are indices into the document's colour table.
struct CharacterState {
    int font = -1; // font number, -1 before any \f and without a default font
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    bool hidden = false, isProtected = false;
    int vertical = 0;                     // -1 subscript, 1 superscript
    int foreground = -1, background = -1; // -1: automatic
    QString href;                         // the target of the link the text belongs to

    bool operator==(const CharacterState&) const = default;
};

enum class NumberLevel { None, Bullet, Numbered };
enum class NumberStyle { Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman };

struct Numbering {
    NumberLevel level = NumberLevel::None;
    NumberStyle style = NumberStyle::Decimal;
    QString before, after; // text around the number

    bool operator==(const Numbering&) const = default;
};

// Paragraph formatting, lengths in twips.
struct ParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0;
    int spaceBefore = 0, spaceAfter = 0;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    Numbering numbering;
};

// Where the text of a group goes.
enum class Destination {
    Text,   // the document
    Skip,   // nowhere; nested groups are counted, not entered
    Ignore, // nowhere, but nested groups may lead back to text (\result, \ud)
    FontTable,
    ColorTable,
    FieldInstruction,
    Numbering,       // \pn: numbering of the paragraph
    NumberingBefore, // \pntxtb
    NumberingAfter,  // \pntxta
    Picture,
};

// What a group that opened a construct finishes when it closes.
enum class GroupRole {
    None,
    Field,
    FieldInstruction,
    FallbackNumber,
    Numbering,
    NumberingText,
    Picture,
    Object
};

struct PictureState {
    int width = 0, height = 0;         // \picw, \pich
    int goalWidth = 0, goalHeight = 0; // twips
    int scaleX = 100, scaleY = 100;
};

struct GroupState {
    Destination destination = Destination::Text;
    GroupRole role = GroupRole::None;
    CharacterState character;
    ParagraphState paragraph;
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
    // The text a FieldInstruction or NumberingText group collects, or a Field's instruction.
    QString collected;
    int fallbackStart = -1; // FallbackNumber: document position where its text began
    bool objectHasResult = false;
    PictureState picture; // Picture, and Object for its own size (\objw, \objh)
};

} // namespace host::rtf_detail
