// What the RTF parser does with each control word it knows.
#include "host/rtf/rtf_field_instruction.h"
#include "host/rtf/rtf_parser.h"

#include <algorithm>

namespace host::rtf_detail {

namespace {

int Clamp(int value, int low, int high) {
    return std::clamp(value, low, high);
}

// A toggle is on unless its parameter is 0: \b and \b1 switch bold on, \b0 switches it off.
bool SwitchValue(const RtfToken& token) {
    return !token.hasParameter || token.parameter != 0;
}

} // namespace

// Offers the word to the handlers in turn. The first three report whether they took it, so a word
// is acted on once and OnFormatWord gets what is left.
void RtfParser::OnWord(const RtfToken& token) {
    const WordInfo info = LookUpWord(token.word);
    if (optionalNext_) {
        // The mark holds for one word only, whether or not that word is a known destination.
        optionalNext_ = false;
        if (!info.knownDestination) {
            // An optional destination the reader does not know: passed over whole.
            top().destination = Destination::Skip;
            return;
        }
    }
    if (info.word == Word::Unknown)
        return;
    if (OnDocumentWord(info, token) || OnDestinationWord(info.word) ||
        OnTableWord(info.word, token.parameter))
        return;
    OnFormatWord(info.word, token);
}

// Returns false only for words without a case here. A word whose parameter is refused still counts
// as handled and goes no further.
bool RtfParser::OnDocumentWord(const WordInfo& info, const RtfToken& token) {
    switch (info.word) {
    // The document's code page serves bytes whose font names none. CurrentCodePage looks it up for
    // each byte, so a change affects only the text that follows.
    case Word::Ansi:
        documentCodePage_ = kCodePageWindows1252;
        break;
    case Word::Mac:
        documentCodePage_ = 10000;
        break;
    case Word::Pc:
        documentCodePage_ = 437;
        break;
    case Word::Pca:
        documentCodePage_ = 850;
        break;
    case Word::AnsiCodePage:
        // A missing or zero parameter keeps the page set before.
        if (token.hasParameter && token.parameter > 0)
            documentCodePage_ = token.parameter;
        break;
    case Word::DefaultFont:
        // Only the number is stored, and FontOf looks it up on use, so this word may come before
        // the font table.
        defaultFont_ = token.parameter;
        break;
    case Word::DefaultTab:
        if (token.hasParameter && token.parameter > 0)
            defaultTab_ = Clamp(token.parameter, 1, kMaxLengthTwips);
        break;
    case Word::UnicodeSkip:
        // Part of the group state: nested groups inherit the count, and the old one returns when
        // the group closes.
        top().unicodeSkip = Clamp(token.parameter, 0, kMaxUnicodeSkip);
        break;
    case Word::Unicode:
        if (token.hasParameter) {
            // A signed 16-bit number; the characters that follow stand in for it.
            const int value = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
            PutChar(char16_t(Clamp(value, 0, 0xFFFF)));
            // With a count of 1, Read drops the next token, such as a question mark given for
            // readers without Unicode. The count is set after PutChar, so the character itself is
            // not affected.
            fallbackToSkip_ = top().unicodeSkip;
        }
        break;
    case Word::Character:
        PutChar(info.character);
        break;
    case Word::Paragraph:
    case Word::Row:
        // A table row becomes one paragraph. ParagraphMark tells it from an ordinary one by
        // rowHasCells_, not by which of the two words came.
        ParagraphMark();
        break;
    case Word::Cell:
        // Cells of a table row are read as tab-separated text, with a tab stop where each
        // cell starts; the last cell adds no tab.
        cellEnded_ = true;
        rowHasCells_ = true;
        break;
    case Word::RowDefaults:
        // Edges stay in force for later rows until this word clears them; without it a new row's
        // edges would be added to the old ones.
        rowEdges_.clear();
        break;
    case Word::CellEdge:
        if (rowEdges_.size() < kMaxTabStops)
            rowEdges_.append(Clamp(token.parameter, 0, kMaxLengthTwips));
        break;
    case Word::Rtf:
        break;
    default:
        return false;
    }
    return true;
}

// Sets what the open group is for. The destination decides where its text goes, and the role what
// FinishGroup does when it closes. Child groups inherit the destination but not the role.
bool RtfParser::OnDestinationWord(Word word) {
    GroupState& state = top();
    switch (word) {
    case Word::SkippedDestination:
        // From here on Read only counts braces until this group closes.
        state.destination = Destination::Skip;
        break;
    case Word::FontTable:
        state.destination = Destination::FontTable;
        break;
    case Word::ColorTable:
        state.destination = Destination::ColorTable;
        break;
    case Word::Field:
        // The field keeps the destination around it, which its result takes over later. The
        // collected text is emptied to receive the instruction.
        state.role = GroupRole::Field;
        state.collected.clear();
        break;
    case Word::FieldInstruction:
        state.role = GroupRole::FieldInstruction;
        state.destination = Destination::FieldInstruction;
        state.collected.clear();
        break;
    case Word::FieldResult:
        // The result shows where the field stands; a hyperlink's result is the link.
        if (const int owner = FindOwner(GroupRole::Field); owner >= 0) {
            const GroupState& field = stack_[size_t(owner)];
            state.destination = field.destination;
            // The instruction's text reaches the field only when its group closes, so it has to
            // come before the result. A field that is not a hyperlink keeps a link inherited from
            // outside.
            if (const QString target = HyperlinkTarget(field.collected); !target.isEmpty())
                state.character.href = target;
        }
        break;
    case Word::FallbackNumber:
        if (state.destination == Destination::Text) {
            // Text before the number has to reach the builder first, or the recorded position
            // would lie too early.
            FlushAll();
            state.role = GroupRole::FallbackNumber;
            state.fallbackStart = builder_.Position();
        }
        break;
    case Word::Numbering:
        state.role = GroupRole::Numbering;
        state.destination = Destination::Numbering;
        // Starts blank so that the numbering of the surrounding paragraph does not mix in.
        // FinishGroup copies the outcome back to that paragraph.
        state.paragraph.numbering = Numbering();
        break;
    case Word::NumberingBefore:
    case Word::NumberingAfter:
        state.role = GroupRole::NumberingText;
        // Both words share one role, so FinishGroup tells the two texts apart by the destination.
        state.destination = word == Word::NumberingBefore ? Destination::NumberingBefore
                                                          : Destination::NumberingAfter;
        state.collected.clear();
        break;
    case Word::Picture:
        state.role = GroupRole::Picture;
        // The bytes of the picture are dropped by OnByte in this destination; only the size words
        // are kept, for the placeholder added when the group closes.
        state.destination = Destination::Picture;
        state.picture = PictureState();
        break;
    case Word::Object:
        if (options_.skipObjects) {
            state.destination = Destination::Skip;
            break;
        }
        state.role = GroupRole::Object;
        // Ignore drops text but, unlike Skip, still reads words and nested groups, so that a
        // result inside the object can be found.
        state.destination = Destination::Ignore;
        state.picture = PictureState();
        break;
    case Word::ObjectResult:
        // The result of an object (its last look, usually a picture) shows in its place.
        if (const int owner = FindOwner(GroupRole::Object); owner >= 0) {
            stack_[size_t(owner)].objectHasResult = true;
            // The object's own destination is Ignore, which would hide the result, so the one just
            // outside the object is used. In body text that is Text.
            state.destination =
                owner > 0 ? stack_[size_t(owner) - 1].destination : Destination::Text;
        }
        break;
    case Word::UnicodePair:
        // The first version of the text is dropped, yet nested groups are still read so that one
        // of them can switch back to text.
        state.destination = Destination::Ignore;
        break;
    case Word::UnicodeText:
        // Only an ignored group turns into text; inside a field instruction, for example, the
        // destination stays.
        if (state.destination == Destination::Ignore)
            state.destination = Destination::Text;
        break;
    default:
        return false;
    }
    return true;
}

// Takes its words wherever they appear. A true result means that the word belongs here, not that
// it changed anything.
bool RtfParser::OnTableWord(Word word, int value) {
    GroupState& state = top();
    Numbering& numbering = state.paragraph.numbering;
    PictureState& picture = state.picture;
    // The level changes only directly in the numbering destination; elsewhere those words are
    // consumed without effect.
    const bool inNumbering = state.destination == Destination::Numbering;
    switch (word) {
    // numbering, inside \pn
    case Word::NumberBullet:
        if (inNumbering)
            numbering.level = NumberLevel::Bullet;
        break;
    case Word::NumberBody:
    case Word::NumberLevel:
        if (inNumbering)
            numbering.level = NumberLevel::Numbered;
        break;
    case Word::NumberContinue:
        if (inNumbering)
            numbering.level = NumberLevel::None;
        break;
    case Word::NumberDecimal:
        numbering.style = NumberStyle::Decimal;
        break;
    case Word::NumberLowerLetter:
        numbering.style = NumberStyle::LowerLetter;
        break;
    case Word::NumberUpperLetter:
        numbering.style = NumberStyle::UpperLetter;
        break;
    case Word::NumberLowerRoman:
        numbering.style = NumberStyle::LowerRoman;
        break;
    case Word::NumberUpperRoman:
        numbering.style = NumberStyle::UpperRoman;
        break;
    // pictures and objects: their sizes only
    case Word::PictureWidth:
        picture.width = value;
        break;
    case Word::PictureHeight:
        picture.height = value;
        break;
    case Word::PictureGoalWidth:
    case Word::ObjectWidth:
        picture.goalWidth = value;
        break;
    case Word::PictureGoalHeight:
    case Word::ObjectHeight:
        picture.goalHeight = value;
        break;
    case Word::PictureScaleX:
    case Word::ObjectScaleX:
        picture.scaleX = value;
        break;
    case Word::PictureScaleY:
    case Word::ObjectScaleY:
        picture.scaleY = value;
        break;
    // font table
    case Word::FontFamilyNil:
    // Font words fill the draft that StartFontEntry began. FinishFontEntry copies it into the
    // table.
    case Word::FontFamilyTech:
    case Word::FontFamilyBidi:
        fontDraft_.hint = QFont::AnyStyle;
        break;
    case Word::FontFamilyRoman:
        fontDraft_.hint = QFont::Serif;
        break;
    case Word::FontFamilySwiss:
        fontDraft_.hint = QFont::SansSerif;
        break;
    case Word::FontFamilyModern:
        fontDraft_.hint = QFont::TypeWriter;
        break;
    case Word::FontFamilyScript:
        fontDraft_.hint = QFont::Cursive;
        break;
    case Word::FontFamilyDecor:
        fontDraft_.hint = QFont::Decorative;
        break;
    case Word::FontCharset:
        fontDraft_.charset = Clamp(value, 0, 255);
        break;
    case Word::FontCodePage:
        // Zero leaves the choice of code page to the charset.
        fontDraft_.codePage = std::max(value, 0);
        break;
    case Word::FontPitch:
        fontDraft_.pitch = Clamp(value, 0, 2);
        break;
    // colour table
    case Word::Red:
        red_ = Clamp(value, 0, 255);
        // Tells black, given as three zeros, from an entry without components, which stays unset.
        colorGiven_ = true;
        break;
    case Word::Green:
        green_ = Clamp(value, 0, 255);
        colorGiven_ = true;
        break;
    case Word::Blue:
        blue_ = Clamp(value, 0, 255);
        colorGiven_ = true;
        break;
    default:
        return false;
    }
    return true;
}

// Changes the top state only. Pending text keeps its own copy of the format in pendingCharacter_,
// and PutText compares the two when the next text arrives.
void RtfParser::OnFormatWord(Word word, const RtfToken& token) {
    GroupState& state = top();
    CharacterState& character = state.character;
    ParagraphState& paragraph = state.paragraph;
    const int value = token.parameter;
    switch (word) {
    // characters
    case Word::Plain: {
        const QString href = character.href;
        character = CharacterState();
        character.href = href; // a link goes on through \plain
        break;
    }
    case Word::Bold:
        character.bold = SwitchValue(token);
        break;
    case Word::Italic:
        character.italic = SwitchValue(token);
        break;
    case Word::Underline:
        character.underline = SwitchValue(token);
        break;
    case Word::UnderlineNone:
        character.underline = false;
        break;
    case Word::Strike:
        character.strike = SwitchValue(token);
        break;
    case Word::Hidden:
        character.hidden = SwitchValue(token);
        break;
    case Word::Protect:
        character.isProtected = SwitchValue(token);
        break;
    case Word::Superscript:
        // FormatOf reads only the sign: above zero raises the text, below zero lowers it.
        character.vertical = 1;
        break;
    case Word::Subscript:
        character.vertical = -1;
        break;
    case Word::NoSuperSub:
        character.vertical = 0;
        break;
    case Word::Font:
        // The same word opens an entry inside the font table and selects a font everywhere else.
        if (state.destination == Destination::FontTable)
            StartFontEntry(value);
        else
            character.font = value;
        break;
    case Word::FontSize:
        // Sizes are in half points. Zero and negative values give 24, which is 12 points; others
        // are held between 1 and 1638 points, so \fs1 becomes 2.
        character.halfPoints = value > 0 ? Clamp(value, 2, kMaxHalfPoints) : 24;
        break;
    case Word::Foreground:
        // Every negative index becomes -1, which FormatOf treats as no colour.
        character.foreground = std::max(value, -1);
        break;
    case Word::Background:
        character.background = std::max(value, -1);
        break;
    // paragraphs
    case Word::ParagraphDefault:
        // Numbering and tab stops go back to their defaults as well, so a paragraph that wants
        // them has to state them again after this word.
        paragraph = ParagraphState();
        break;
    case Word::AlignLeft:
        paragraph.alignment = Qt::AlignLeft;
        break;
    case Word::AlignCenter:
        paragraph.alignment = Qt::AlignHCenter;
        break;
    case Word::AlignRight:
        paragraph.alignment = Qt::AlignRight;
        break;
    case Word::AlignJustify:
        paragraph.alignment = Qt::AlignJustify;
        break;
    case Word::LeftIndent:
        paragraph.leftIndent = Clamp(value, 0, kMaxLengthTwips);
        break;
    case Word::RightIndent:
        paragraph.rightIndent = Clamp(value, 0, kMaxLengthTwips);
        break;
    case Word::FirstIndent:
        // Negative values are kept, since a hanging first line starts to the left of the indent.
        paragraph.firstIndent = Clamp(value, -kMaxLengthTwips, kMaxLengthTwips);
        break;
    case Word::SpaceBefore:
        paragraph.spaceBefore = Clamp(value, 0, kMaxLengthTwips);
        break;
    case Word::SpaceAfter:
        paragraph.spaceAfter = Clamp(value, 0, kMaxLengthTwips);
        break;
    case Word::TabRight:
        // The kind of a tab comes before its position, so it is held until the next tab stop.
        paragraph.nextTabType = QTextOption::RightTab;
        break;
    case Word::TabCenter:
        paragraph.nextTabType = QTextOption::CenterTab;
        break;
    case Word::TabDecimal:
        paragraph.nextTabType = QTextOption::DelimiterTab;
        break;
    case Word::TabStop:
        if (paragraph.tabs.size() < kMaxTabStops) {
            QTextOption::Tab tab(Clamp(value, 0, kMaxLengthTwips), paragraph.nextTabType);
            if (tab.type == QTextOption::DelimiterTab)
                tab.delimiter = u'.';
            paragraph.tabs.append(tab);
        }
        // A kind serves one stop only. It is reset even when the list is full, or it would pass to
        // a later stop.
        paragraph.nextTabType = QTextOption::LeftTab;
        break;
    default:
        break;
    }
}

} // namespace host::rtf_detail
