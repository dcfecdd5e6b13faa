/*
 * Turns a stream of lexer tokens into formatted text, paragraph ends and placeholders on a
 * document builder. Read passes tokens to handlers that act on the top of a stack of group states,
 * so formatting set inside a group ends with it. Bytes wait in pendingBytes_ to be decoded as a
 * run, and the decoded text waits in pendingText_ until its format changes. FlushAll must
 * therefore run before a paragraph end or a placeholder is added, or the order would be wrong.
 * Some groups hand a result to a group below them when they close.
 */
#include "host/rtf/rtf_parser.h"

#include <QTextCursor>
#include <algorithm>
#include <utility>

namespace host::rtf_detail {

QString SanitizedText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t')
            continue;
        // A valid pair is copied in one step, since the test further down would replace either
        // half on its own.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            clean += text[i];
            clean += text[++i];
            continue;
        }
        // QTextCursor starts a new block at a paragraph separator, which would split the paragraph
        // without the builder knowing.
        if (c == 0x2029) {
            clean += QChar(QChar::LineSeparator);
            continue;
        }
        const bool reserved = QChar::isSurrogate(c) || c == QChar::ObjectReplacementCharacter ||
                              (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFE || c == 0xFFFF;
        clean += reserved ? QChar(QChar::ReplacementCharacter) : text[i];
    }
    return clean;
}

RtfReadResult RtfParser::Read() {
    bool closed = false;
    for (;;) {
        const RtfToken token = lexer_.Next();
        if (token.kind == RtfToken::Kind::End)
            break;
        // The run is decoded while the group and font it was read under are still on top; the
        // token at hand may change both.
        if (token.kind != RtfToken::Kind::Byte)
            FlushBytes();
        if (token.kind == RtfToken::Kind::GroupStart) {
            fallbackToSkip_ = 0;
            OnGroupStart();
            continue;
        }
        if (token.kind == RtfToken::Kind::GroupEnd) {
            fallbackToSkip_ = 0;
            if (!OnGroupEnd()) {
                closed = true;
                break;
            }
            continue;
        }
        if (stack_.empty() || top().destination == Destination::Skip)
            continue;
        if (fallbackToSkip_ > 0) {
            // The stand-in characters after a \u character: each token counts as one.
            --fallbackToSkip_;
            continue;
        }
        switch (token.kind) {
        case RtfToken::Kind::ControlWord:
            OnWord(token);
            break;
        case RtfToken::Kind::ControlSymbol:
            OnSymbol(token.byte);
            break;
        case RtfToken::Kind::Byte:
            OnByte(token.byte);
            break;
        default:
            break;
        }
    }
    FlushAll();
    // OnGroupEnd leaves the outermost group on the stack, so its paragraph state is still here. If
    // the input ended early, the innermost open group supplies it.
    if (!stack_.empty())
        builder_.Finish(top().paragraph);
    RtfReadResult result;
    result.status = RtfReadStatus::Read;
    result.truncated = !closed || lexer_.cutShort();
    result.placeholders = builder_.placeholders();
    return result;
}

// Searches from the innermost group outward, so that a nested field finds its own group first.
// Returns -1 when no open group has the role.
int RtfParser::FindOwner(GroupRole role) const {
    for (int i = int(stack_.size()) - 1; i >= 0; --i)
        if (stack_[size_t(i)].role == role)
            return i;
    return -1;
}

// A new group starts as a copy of its parent, which is how formatting is inherited. Groups inside
// a skipped destination or beyond kMaxGroupDepth are only counted: with 512 states stacked, one
// more group raises overflowDepth_ and its words act on the 512th state.
void RtfParser::OnGroupStart() {
    optionalNext_ = false;
    if (stack_.empty()) {
        stack_.emplace_back();
        return;
    }
    if (top().destination == Destination::Skip) {
        ++skipNesting_;
        return;
    }
    if (int(stack_.size()) >= kMaxGroupDepth) {
        ++overflowDepth_;
        return;
    }
    GroupState child = top();
    // Role and results stay with the group that opened them. If they were inherited, every nested
    // group would repeat the work of FinishGroup on closing.
    child.role = GroupRole::None;
    child.collected.clear();
    child.fallbackStart = -1;
    child.objectHasResult = false;
    stack_.push_back(std::move(child));
}

bool RtfParser::OnGroupEnd() {
    optionalNext_ = false;
    if (stack_.empty())
        return false;
    // Skipped groups can open inside overflowing ones but not the other way round, because
    // OnGroupStart tests for skipping first. Closing has to undo the counters in this order.
    if (top().destination == Destination::Skip && skipNesting_ > 0) {
        --skipNesting_;
        return true;
    }
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return true;
    }
    if (stack_.size() == 1)
        return false;
    const GroupState closed = std::move(stack_.back());
    // Popped before FinishGroup, which expects the parent as top().
    stack_.pop_back();
    FinishGroup(closed);
    return true;
}

void RtfParser::FinishGroup(const GroupState& closed) {
    if (closed.destination == Destination::FontTable)
        FinishFontEntry();
    switch (closed.role) {
    // The result group is a sibling of the instruction and cannot see it, so the text is left with
    // the field that holds both.
    case GroupRole::FieldInstruction:
        if (const int owner = FindOwner(GroupRole::Field); owner >= 0)
            stack_[size_t(owner)].collected = closed.collected;
        break;
    case GroupRole::FallbackNumber:
        // The number's text may still be pending and has to be in the builder before it is marked.
        FlushAll();
        builder_.MarkFallbackNumber(closed.fallbackStart);
        break;
    // The numbering was gathered in the closed group's copy of the paragraph; the parent's
    // paragraph is the one it applies to.
    case GroupRole::Numbering:
        top().paragraph.numbering = closed.paragraph.numbering;
        break;
    case GroupRole::NumberingText:
        if (const int owner = FindOwner(GroupRole::Numbering); owner >= 0) {
            Numbering& numbering = stack_[size_t(owner)].paragraph.numbering;
            (closed.destination == Destination::NumberingBefore ? numbering.before
                                                                : numbering.after) =
                SanitizedText(closed.collected);
        }
        break;
    case GroupRole::Picture:
        if (top().destination == Destination::Text)
            AddPlaceholder(RichPlaceholderKind::Picture, closed.picture);
        break;
    case GroupRole::Object:
        if (!closed.objectHasResult && top().destination == Destination::Text)
            AddPlaceholder(RichPlaceholderKind::EmbeddedObject, closed.picture);
        break;
    case GroupRole::None:
    case GroupRole::Field:
        break;
    }
}

void RtfParser::OnSymbol(unsigned char symbol) {
    switch (symbol) {
    case '*':
        optionalNext_ = true;
        return;
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes are plain text. Going through OnByte keeps them in font
        // names and field instructions too.
        OnByte(symbol);
        return;
    case '~':
        PutChar(0x00A0);
        return;
    case '_':
        PutChar(0x2011);
        return;
    case '-':
        PutChar(0x00AD);
        return;
    case '\t':
        PutChar(u'\t');
        return;
    default:
        return; // \: \| and unknown symbols carry no text
    }
}

void RtfParser::OnByte(unsigned char byte) {
    GroupState& state = top();
    switch (state.destination) {
    case Destination::FontTable:
        if (byte == ';') {
            FinishFontEntry();
        } else if (buildingFont_ && fontNameBytes_.size() < kMaxFontNameLength) {
            fontNameBytes_.append(char(byte));
        }
        return;
    case Destination::ColorTable:
        if (byte == ';')
            FinishColorEntry();
        return;
    case Destination::Text:
    case Destination::FieldInstruction:
    case Destination::NumberingBefore:
    case Destination::NumberingAfter: {
        if (byte == '\t') {
            PutChar(u'\t');
            return;
        }
        if (byte < 0x20)
            return;
        const int codePage = CurrentCodePage();
        // Bytes are gathered instead of decoded singly because a double-byte code page spreads one
        // character over two of them. A run holds one code page only.
        if (!pendingBytes_.isEmpty() && codePage != pendingCodePage_)
            FlushBytes();
        pendingCodePage_ = codePage;
        pendingBytes_.append(char(byte));
        return;
    }
    default:
        return;
    }
}

// A negative number means that no font was chosen and selects the default font. The pointer leads
// into fonts_ and must not be kept across a change to the table.
const FontEntry* RtfParser::FontOf(int number) const {
    const auto found = fonts_.constFind(number >= 0 ? number : defaultFont_);
    return found == fonts_.cend() ? nullptr : &found.value();
}

int RtfParser::CurrentCodePage() const {
    const FontEntry* font = FontOf(stack_.back().character.font);
    return font && font->codePage > 0 ? font->codePage : documentCodePage_;
}

QTextCharFormat RtfParser::FormatOf(const CharacterState& character) const {
    QTextCharFormat format;
    if (const FontEntry* font = FontOf(character.font)) {
        if (!font->name.isEmpty())
            format.setFontFamilies(QStringList{font->name});
        if (font->hint != QFont::AnyStyle)
            format.setFontStyleHint(font->hint);
        if (font->charset >= 0)
            format.setProperty(kRichCharsetProperty, font->charset);
        if (font->pitch > 0)
            format.setProperty(kRichPitchProperty, font->pitch);
        if (font->pitch == 1)
            format.setFontFixedPitch(true);
    }
    format.setFontPointSize(character.halfPoints / 2.0);
    if (character.bold)
        format.setFontWeight(QFont::Bold);
    if (character.italic)
        format.setFontItalic(true);
    if (character.underline)
        format.setFontUnderline(true);
    if (character.strike)
        format.setFontStrikeOut(true);
    if (character.vertical != 0)
        format.setVerticalAlignment(character.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                           : QTextCharFormat::AlignSubScript);
    // An index outside the table and an entry without components both give an invalid colour, and
    // the format's colour is then left unset.
    const auto color = [&](int index) {
        return index >= 0 && index < colors_.size() ? colors_[index] : QColor();
    };
    if (const QColor foreground = color(character.foreground); foreground.isValid())
        format.setForeground(foreground);
    if (const QColor background = color(character.background); background.isValid())
        format.setBackground(background);
    if (character.isProtected)
        format.setProperty(kRichProtectedProperty, true);
    if (!character.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(character.href);
    }
    return format;
}

void RtfParser::PutChar(char16_t c) {
    FlushBytes();
    if (top().destination == Destination::FontTable) {
        DecodeFontName();
        if (buildingFont_ && fontDraft_.name.size() < kMaxFontNameLength)
            fontDraft_.name += QChar(c);
        return;
    }
    PutText(QString(QChar(c)));
}

void RtfParser::PutText(const QString& text) {
    GroupState& state = top();
    switch (state.destination) {
    case Destination::Text:
        // Leaves cellEnded_ as it is, so the tab waits for the next visible text.
        if (state.character.hidden)
            return;
        if (!pendingText_.isEmpty() && !(pendingCharacter_ == state.character))
            FlushAll();
        pendingCharacter_ = state.character;
        // The tab is written when text follows the cell, not when the cell ends. For cells a and b
        // the text is a, tab, b: the end of b is still waiting when ParagraphMark clears it.
        if (cellEnded_) {
            cellEnded_ = false;
            pendingText_ += u'\t';
        }
        pendingText_ += text;
        return;
    case Destination::FieldInstruction:
    case Destination::NumberingBefore:
    case Destination::NumberingAfter: {
        // Text of nested groups belongs to the group that opened the destination.
        const int owner = FindOwner(state.destination == Destination::FieldInstruction
                                        ? GroupRole::FieldInstruction
                                        : GroupRole::NumberingText);
        QString& collected = owner >= 0 ? stack_[size_t(owner)].collected : state.collected;
        if (collected.size() < kMaxCollectedLength)
            collected += text.left(kMaxCollectedLength - collected.size());
        return;
    }
    default:
        return;
    }
}

void RtfParser::FlushBytes() {
    if (pendingBytes_.isEmpty())
        return;
    const QString text = decoder_.Decode(pendingCodePage_, pendingBytes_);
    // Cleared before PutText, which may call FlushAll and so come back here; it must then find
    // nothing left.
    pendingBytes_.clear();
    PutText(text);
}

void RtfParser::FlushAll() {
    FlushBytes();
    if (!pendingText_.isEmpty()) {
        builder_.AppendText(SanitizedText(pendingText_), FormatOf(pendingCharacter_));
        pendingText_.clear();
    }
}

void RtfParser::ParagraphMark() {
    if (top().destination != Destination::Text)
        return;
    cellEnded_ = false;
    FlushAll();
    // The exchange stands first so that the flag is reset even when there are too few edges for a
    // tab stop.
    if (!std::exchange(rowHasCells_, false) || rowEdges_.size() < 2) {
        builder_.EndParagraph(top().paragraph, FormatOf(top().character));
        return;
    }
    ParagraphState row = top().paragraph;
    row.tabs.clear();
    // The last edge starts no cell: edges 1000, 2000 and 3000 give tab stops at 1000 and 2000.
    for (qsizetype i = 0; i + 1 < rowEdges_.size(); ++i)
        row.tabs.append(QTextOption::Tab(rowEdges_[i], QTextOption::LeftTab));
    builder_.EndParagraph(row, FormatOf(top().character));
}

void RtfParser::AddPlaceholder(RichPlaceholderKind kind, const PictureState& picture) {
    // The size the picture or object would have had; kept only as a hint for the caller.
    const auto length = [](int goal, int natural, int scale) {
        // A goal size, in twips, wins over the natural size, which counts 15 twips a unit. A goal
        // of 1440 at scale 50 gives 720 twips; a natural 100 at scale 100 gives 1500.
        const qreal twips = goal > 0 ? goal : std::max(natural, 0) * 15.0;
        const qreal pixels = TwipsToPixels(1) * twips * std::clamp(scale, 1, 1000) / 100.0;
        return std::min(pixels, kMaxPlaceholderPixels);
    };
    FlushAll();
    builder_.AppendPlaceholder(kind,
                               QSizeF(length(picture.goalWidth, picture.width, picture.scaleX),
                                      length(picture.goalHeight, picture.height, picture.scaleY)),
                               FormatOf(top().character));
}

void RtfParser::StartFontEntry(int number) {
    // Files the previous entry in case no semicolon ended it.
    FinishFontEntry();
    buildingFont_ = true;
    fontNumber_ = number;
    fontDraft_ = FontEntry();
    fontNameBytes_.clear();
}

void RtfParser::DecodeFontName() {
    if (fontNameBytes_.isEmpty())
        return;
    int codePage = fontDraft_.codePage;
    if (codePage == 0)
        codePage = CodePageOfCharset(std::max(fontDraft_.charset, 0));
    fontDraft_.name += decoder_.Decode(codePage > 0 ? codePage : documentCodePage_, fontNameBytes_);
    fontNameBytes_.clear();
}

void RtfParser::FinishFontEntry() {
    // A semicolon and the end of the group can both finish the same entry; the second call must do
    // nothing.
    if (!buildingFont_)
        return;
    DecodeFontName();
    buildingFont_ = false;
    FontEntry font = fontDraft_;
    if (font.codePage == 0)
        font.codePage = CodePageOfCharset(std::max(font.charset, 0));
    font.name = SanitizedText(font.name).trimmed();
    // A later entry replaces an earlier one with the same number, even when the table is full.
    if (fonts_.size() < kMaxFonts || fonts_.contains(fontNumber_))
        fonts_.insert(fontNumber_, font);
}

void RtfParser::FinishColorEntry() {
    // An entry without components is stored as an invalid colour, not dropped, so later indexes
    // keep their place. After a bare semicolon at the start, the first real colour has index 1.
    if (colors_.size() < kMaxColors)
        colors_.append(colorGiven_ ? QColor(red_, green_, blue_) : QColor());
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
}

} // namespace host::rtf_detail
