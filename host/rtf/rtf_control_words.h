#pragma once
// The RTF control words the reader acts on. Words not listed are read and passed over.
#include <string_view>

namespace host::rtf_detail {

enum class Word {
    Unknown,
    // document
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    DefaultTab,
    UnicodeSkip,
    Unicode,
    // destinations
    FontTable,
    ColorTable,
    SkippedDestination,
    Field,
    FieldInstruction,
    FieldResult,
    FallbackNumber,
    Numbering,
    NumberingAfter,
    NumberingBefore,
    Picture,
    Object,
    ObjectResult,
    UnicodePair,
    UnicodeText,
    // numbering
    NumberBullet,
    NumberBody,
    NumberLevel,
    NumberContinue,
    NumberDecimal,
    NumberLowerLetter,
    NumberUpperLetter,
    NumberLowerRoman,
    NumberUpperRoman,
    // pictures and objects
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    ObjectWidth,
    ObjectHeight,
    ObjectScaleX,
    ObjectScaleY,
    // font and colour tables
    FontFamilyNil,
    FontFamilyRoman,
    FontFamilySwiss,
    FontFamilyModern,
    FontFamilyScript,
    FontFamilyDecor,
    FontFamilyTech,
    FontFamilyBidi,
    FontCharset,
    FontCodePage,
    FontPitch,
    Red,
    Green,
    Blue,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Protect,
    Superscript,
    Subscript,
    NoSuperSub,
    Font,
    FontSize,
    Foreground,
    Background,
    // paragraphs
    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    TabStop,
    TabRight,
    TabCenter,
    TabDecimal,
    // text
    Paragraph,
    Cell,
    Row,
    RowDefaults,
    CellEdge,
    Character,
};

struct WordInfo {
    Word word = Word::Unknown;
    // A destination the reader understands even when marked \* as optional.
    bool knownDestination = false;
    char16_t character = 0; // Character: the character the word stands for
};

WordInfo LookUpWord(std::string_view name);

} // namespace host::rtf_detail
