/*
 * Turns a range of a QTextDocument into RTF in two passes over the same paragraphs. The first pass
 * fills the font and colour tables, because the header that lists them goes out before the text;
 * the second writes each paragraph's layout, then its runs, and looks the same fonts and colours
 * up again for their numbers. Character formatting is written as differences from the state last
 * written, so that state must match what a reader has at that point, also after a link's group
 * closes.
 */
#include "host/rtf/rtf_writer.h"
#include "host/rtf/code_pages.h"
#include "host/rtf/rich_text_format.h"
#include "host/windows_1252.h"

#include <QFont>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr int kDefaultHalfPoints = 24;
// A quarter of an inch, at 1440 twips to the inch. A left indent of 720 gives \fi-360, one of 200
// gives \fi-200, so the number does not start left of the margin.
constexpr int kListHangTwips = 360;

// The font table entry a run needs.
struct FontKey {
    QString family;
    int charset = -1;
    int pitch = 0;
    QFont::StyleHint hint = QFont::AnyStyle;
    // All four fields count: one family used with two character sets gets two table entries, since
    // RTF keeps the character set in the font entry, not in the run.
    bool operator==(const FontKey&) const = default;
};

// Character formatting as written, to emit only what changes from run to run.
struct WrittenCharacter {
    // The initial values are the state a reader has right after the header: font 0 through \deff0,
    // 12 pt, everything else off.
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false, italic = false, underline = false, strike = false, isProtected = false;
    int vertical = 0;
    int foreground = 0, background = 0; // colour table indices, 0 automatic
};

bool IsPlaceholder(const QTextCharFormat& format) {
    return format.objectType() != QTextFormat::NoObject;
}

QByteArray Number(int value) {
    return QByteArray::number(value);
}

class Writer {
public:
    // Clamps the range. characterCount() includes the end of the last paragraph, so
    // characterCount() - 1 is that end's position and the largest useful To.
    Writer(const QTextDocument& document, int from, int to)
        : document_(document), from_(std::max(from, 0)),
          to_(std::min(to, document.characterCount() - 1)) {}

    QByteArray Write();

private:
    void CollectTables();
    int FontIndex(const QTextCharFormat& format);
    int ColorIndex(const QColor& color);
    FontKey FontKeyOf(const QTextCharFormat& format) const;
    WrittenCharacter CharacterOf(const QTextCharFormat& format);

    void WriteHeader();
    void WriteParagraph(const QTextBlock& block);
    void WriteNumbering(const QTextBlock& block);
    void WriteRuns(const QTextBlock& block);
    void SwitchTo(const WrittenCharacter& wanted);
    void WriteText(const QString& text, int codePage);
    // Raw RTF; a control word at its end needs a space before text that follows.
    void Emit(QByteArrayView raw) {
        out_ += raw;
        const char last = raw.isEmpty() ? ' ' : raw.back();
        // A control word runs on through letters and digits: \b followed by the text "a" must
        // become "\b a", or it would read as \ba. After a brace or a symbol such as \~ no space is
        // needed, and one would show up as text.
        needsDelimiter_ = (last >= 'a' && last <= 'z') || (last >= '0' && last <= '9');
    }
    void WriteWord(const char* word) { Emit(word); }
    void WriteWord(const char* word, int value) {
        out_ += word;
        Emit(Number(value));
    }

    const QTextDocument& document_;
    const int from_, to_;
    QList<FontKey> fonts_;
    // Entry i has colour number i + 1, because number 0 is the automatic colour.
    QList<QColor> colors_;
    WrittenCharacter current_;
    bool needsDelimiter_ = false;
    QByteArray out_;
};

FontKey Writer::FontKeyOf(const QTextCharFormat& format) const {
    FontKey key;
    const QStringList families = format.fontFamilies().toStringList();
    key.family = families.isEmpty() ? document_.defaultFont().family() : families.first();
    // A semicolon ends an entry of the font table, so one inside the name would cut it short.
    key.family.remove(u';');
    if (format.hasProperty(kRichCharsetProperty))
        key.charset = format.intProperty(kRichCharsetProperty);
    key.pitch = format.intProperty(kRichPitchProperty);
    if (format.hasProperty(QTextFormat::FontStyleHint))
        key.hint = format.fontStyleHint();
    return key;
}

// Linear search, adding the key when it is new. During the second pass the key is found, since
// CollectTables has already visited the same paragraphs; an entry added after the header would be
// missing from the written table.
int Writer::FontIndex(const QTextCharFormat& format) {
    const FontKey key = FontKeyOf(format);
    const auto found = std::find(fonts_.cbegin(), fonts_.cend(), key);
    if (found != fonts_.cend())
        return int(found - fonts_.cbegin());
    fonts_.append(key);
    return int(fonts_.size()) - 1;
}

int Writer::ColorIndex(const QColor& color) {
    if (!color.isValid())
        return 0;
    const QColor rgb = color.toRgb();
    for (qsizetype i = 0; i < colors_.size(); ++i)
        if (colors_[i].rgb() == rgb.rgb())
            return int(i) + 1;
    colors_.append(rgb);
    return int(colors_.size());
}

WrittenCharacter Writer::CharacterOf(const QTextCharFormat& format) {
    WrittenCharacter c;
    c.font = FontIndex(format);
    qreal points = format.fontPointSize();
    if (points <= 0)
        points = document_.defaultFont().pointSizeF();
    // pointSizeF() is -1 for a default font sized in pixels, and then 12 pt is used. RTF counts
    // half points, so 10.5 pt becomes 21.
    c.halfPoints = points > 0 ? int(std::lround(points * 2)) : kDefaultHalfPoints;
    c.bold = format.fontWeight() > QFont::Medium;
    c.italic = format.fontItalic();
    c.underline = format.fontUnderline();
    c.strike = format.fontStrikeOut();
    c.isProtected = format.boolProperty(kRichProtectedProperty);
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        c.vertical = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        c.vertical = -1;
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        c.foreground = ColorIndex(format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush)
        c.background = ColorIndex(format.background().color());
    return c;
}

void Writer::CollectTables() {
    // Fonts and colours in the order the text first uses them; the default font first.
    fonts_.append(FontKeyOf(QTextCharFormat()));
    for (QTextBlock block = document_.findBlock(from_); block.isValid() && block.position() <= to_;
         block = block.next()) {
        // The block's own format is used for the paragraph mark in WriteRuns, so its font and
        // colours need entries too.
        CharacterOf(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            CharacterOf(it.fragment().charFormat());
    }
}

void Writer::WriteHeader() {
    Emit("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    const qreal tab = document_.defaultTextOption().tabStopDistance();
    if (tab > 0)
        WriteWord("\\deftab", PixelsToTwips(tab));
    Emit("{\\fonttbl");
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        const FontKey& font = fonts_[i];
        WriteWord("{\\f", int(i));
        switch (font.hint) {
        case QFont::Serif:
            WriteWord("\\froman");
            break;
        case QFont::SansSerif:
            WriteWord("\\fswiss");
            break;
        case QFont::TypeWriter:
        case QFont::Monospace:
            WriteWord("\\fmodern");
            break;
        case QFont::Cursive:
            WriteWord("\\fscript");
            break;
        case QFont::Decorative:
            WriteWord("\\fdecor");
            break;
        default:
            WriteWord("\\fnil");
            break;
        }
        if (font.charset >= 0)
            WriteWord("\\fcharset", font.charset);
        if (font.pitch > 0)
            WriteWord("\\fprq", font.pitch);
        WriteText(font.family, kCodePageWindows1252);
        Emit(";}");
    }
    // The empty entry before the first colour is number 0, the automatic colour that ColorIndex
    // reserves.
    Emit("}\n{\\colortbl ;");
    for (const QColor& color : colors_) {
        WriteWord("\\red", color.red());
        WriteWord("\\green", color.green());
        WriteWord("\\blue", color.blue());
        Emit(";");
    }
    Emit("}\n\\uc1");
}

// The block must be in a list, which WriteParagraph checks before the call. The item is written
// twice: \pntext holds the finished number as plain text for readers that do not know \pn, and the
// \pn group describes the numbering; its \* lets other readers skip it.
void Writer::WriteNumbering(const QTextBlock& block) {
    const QTextList* list = block.textList();
    const QTextListFormat format = list->format();
    const bool bullet = format.style() == QTextListFormat::ListDisc ||
                        format.style() == QTextListFormat::ListCircle ||
                        format.style() == QTextListFormat::ListSquare;
    Emit("{\\pntext ");
    if (bullet)
        Emit("\\bullet");
    else
        WriteText(list->itemText(block), kCodePageWindows1252);
    Emit("\\tab}{\\*\\pn");
    if (bullet) {
        Emit("\\pnlvlblt{\\pntxtb\\bullet}}");
        return;
    }
    Emit("\\pnlvlbody");
    switch (format.style()) {
    case QTextListFormat::ListLowerAlpha:
        Emit("\\pnlcltr");
        break;
    case QTextListFormat::ListUpperAlpha:
        Emit("\\pnucltr");
        break;
    case QTextListFormat::ListLowerRoman:
        Emit("\\pnlcrm");
        break;
    case QTextListFormat::ListUpperRoman:
        Emit("\\pnucrm");
        break;
    default:
        Emit("\\pndec");
        break;
    }
    for (const auto& [word, text] : {std::pair{"{\\pntxtb ", format.numberPrefix()},
                                     std::pair{"{\\pntxta ", format.numberSuffix()}}) {
        if (text.isEmpty())
            continue;
        Emit(word);
        WriteText(text, kCodePageWindows1252);
        Emit("}");
    }
    Emit("}");
}

void Writer::WriteParagraph(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    const bool numbered = block.textList() != nullptr;
    // Resets the paragraph layout, numbering included, which \par would otherwise carry on. So
    // only values that differ from the defaults are written, and nothing for left alignment.
    Emit("\\pard");
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignJustify)
        Emit("\\qj");
    else if (alignment & Qt::AlignHCenter)
        Emit("\\qc");
    else if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        Emit("\\qr");
    const int left = PixelsToTwips(format.leftMargin());
    const int first = PixelsToTwips(format.textIndent());
    if (left != 0)
        WriteWord("\\li", left);
    if (const int right = PixelsToTwips(format.rightMargin()); right != 0)
        WriteWord("\\ri", right);
    // A numbered paragraph hangs its number; readers that number for themselves ignore it.
    if (const int written = numbered ? -std::min(left, kListHangTwips) : first; written != 0)
        WriteWord("\\fi", written);
    if (const int before = PixelsToTwips(format.topMargin()); before != 0)
        WriteWord("\\sb", before);
    if (const int after = PixelsToTwips(format.bottomMargin()); after != 0)
        WriteWord("\\sa", after);
    // The \tq word sets the kind of the next \tx, so it must come first; a left tab has none.
    for (const QTextOption::Tab& stop : TwipTabs(format.tabPositions(), left, first)) {
        if (stop.type == QTextOption::RightTab)
            Emit("\\tqr");
        else if (stop.type == QTextOption::CenterTab)
            Emit("\\tqc");
        else if (stop.type == QTextOption::DelimiterTab)
            Emit("\\tqdec");
        WriteWord("\\tx", int(std::lround(stop.position)));
    }
    if (numbered)
        WriteNumbering(block);
    WriteRuns(block);
}

void Writer::WriteRuns(const QTextBlock& block) {
    const int blockEnd = block.position() + block.length() - 1;
    const int start = std::max(from_, block.position());
    const int end = std::min(to_, blockEnd);
    QString openLink;
    WrittenCharacter outside;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Cuts the fragment to the range: one at 10 with 5 characters in a range from 12 to 14
        // gives first 12 and last 14, hence mid(2, 2) below.
        const int first = std::max(start, fragment.position());
        const int last = std::min(end, fragment.position() + fragment.length());
        if (first >= last)
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (IsPlaceholder(format))
            continue;
        const QString href = format.isAnchor() ? format.anchorHref() : QString();
        if (href != openLink) {
            if (!openLink.isEmpty()) {
                Emit("}}}");
                current_ = outside; // the field's group restores the formatting around it
            }
            if (!href.isEmpty()) {
                outside = current_;
                QString target = href;
                target.replace(u'"', QStringLiteral("%22"));
                Emit("{\\field{\\*\\fldinst{HYPERLINK \"");
                WriteText(target, kCodePageWindows1252);
                Emit("\"}}{\\fldrslt{");
            }
            openLink = href;
        }
        // Done after the field is opened, so that changes for link text stay inside its group and
        // end with it.
        SwitchTo(CharacterOf(format));
        const int charset =
            format.hasProperty(kRichCharsetProperty) ? format.intProperty(kRichCharsetProperty) : 0;
        const int codePage = CodePageOfCharset(charset);
        WriteText(fragment.text().mid(first - fragment.position(), last - first),
                  codePage > 0 ? codePage : kCodePageWindows1252);
    }
    // A field never spans paragraphs: it is closed before \par, and a link going on in the next
    // paragraph opens a new one.
    if (!openLink.isEmpty()) {
        Emit("}}}");
        current_ = outside;
    }
    // For the paragraphs "ab" and "cd" the ends are at 2 and 5 and To is 5, so only the first gets
    // a \par; a second one would add an empty paragraph.
    if (blockEnd >= from_ && blockEnd < to_) {
        // The paragraph mark carries the block's own format, which sizes an empty line.
        SwitchTo(CharacterOf(block.charFormat()));
        Emit("\\par\n");
    }
}

// Writes only the words for fields that differ. \pard leaves character formatting alone, so the
// state carries over from paragraph to paragraph.
void Writer::SwitchTo(const WrittenCharacter& wanted) {
    WrittenCharacter& c = current_;
    if (wanted.font != c.font)
        WriteWord("\\f", wanted.font);
    if (wanted.halfPoints != c.halfPoints)
        WriteWord("\\fs", wanted.halfPoints);
    const auto toggle = [&](bool want, bool have, const char* on, const char* off) {
        if (want != have)
            Emit(want ? on : off);
    };
    toggle(wanted.bold, c.bold, "\\b", "\\b0");
    toggle(wanted.italic, c.italic, "\\i", "\\i0");
    toggle(wanted.underline, c.underline, "\\ul", "\\ulnone");
    toggle(wanted.strike, c.strike, "\\strike", "\\strike0");
    toggle(wanted.isProtected, c.isProtected, "\\protect", "\\protect0");
    if (wanted.vertical != c.vertical)
        Emit(wanted.vertical > 0 ? "\\super" : wanted.vertical < 0 ? "\\sub" : "\\nosupersub");
    if (wanted.foreground != c.foreground)
        WriteWord("\\cf", wanted.foreground);
    if (wanted.background != c.background)
        WriteWord("\\highlight", wanted.background);
    c = wanted;
}

void Writer::WriteText(const QString& text, int codePage) {
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const char* word = nullptr;
        switch (c) {
        case u'\t':
            word = "\\tab";
            break;
        case QChar::LineSeparator:
            word = "\\line";
            break;
        default:
            break;
        }
        if (word) {
            Emit(word);
            // Skips the reset at the end of the loop, so that text after \tab still gets its
            // space.
            continue;
        }
        if (c < 0x20)
            continue;
        if (needsDelimiter_) {
            out_ += ' ';
            needsDelimiter_ = false;
        }
        if (c == u'\\' || c == u'{' || c == u'}') {
            out_ += '\\';
            out_ += char(c);
        } else if (c < 0x80) {
            out_ += char(c);
        } else if (c == 0x00A0) {
            Emit("\\~");
        } else if (c == 0x00AD) {
            Emit("\\-");
        } else if (c == 0x2011) {
            Emit("\\_");
        } else if (unsigned char byte = 0;
                   codePage == kCodePageWindows1252 && Windows1252Byte(c, byte)) {
            out_ += "\\'";
            out_ += QByteArray(1, char(byte)).toHex();
        } else {
            WriteWord("\\u", c > 0x7FFF ? int(c) - 0x10000 : int(c));
            out_ += '?';
        }
        needsDelimiter_ = false;
    }
}

QByteArray Writer::Write() {
    // Must precede WriteHeader, which prints the tables as they stand.
    CollectTables();
    WriteHeader();
    for (QTextBlock block = document_.findBlock(from_); block.isValid() && block.position() <= to_;
         block = block.next()) {
        if (block.position() + block.length() - 1 < from_)
            continue;
        WriteParagraph(block);
        if (block.position() + block.length() - 1 >= to_)
            break;
    }
    Emit("}\n");
    return out_;
}

} // namespace

QByteArray WriteRtf(const QTextDocument& document) {
    return WriteRtf(document, 0, document.characterCount() - 1);
}

QByteArray WriteRtf(const QTextDocument& document, int from, int to) {
    return Writer(document, from, to).Write();
}

} // namespace host
