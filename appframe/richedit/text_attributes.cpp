/*
 * Translates the formatting of a rich edit's text between plain values and Qt's character and
 * block formats. Character getters read through Format() and setters pass a format holding just
 * the changed properties to merge(); both pick default text, selection, word or caret by the
 * attribute type. Paragraph setters go through write(), which takes each touched paragraph's
 * layout from ParaLayoutOf, lets the setter change it and puts it back with ApplyParaLayout. Those
 * two must stay each other's inverse, because changing one field rewrites the rest as well. What
 * Qt cannot hold, a numbered paragraph's hang and empty tab slots, travels in user properties of
 * the block format.
 */
#include "appframe/richedit/text_attributes.h"

#include "appframe/richedit/rich_edit.h"
#include "host/rtf/rich_text_format.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace XLoom {

namespace {

constexpr int kTwipsPerPoint = 20;
constexpr int kMaxFaceNameLength = 31;

// The offset (twips) of a numbered paragraph's text from its number, kept on the block: Qt
// hangs list numbers left of the text and has no field for it.
constexpr int kParaHangProperty = QTextFormat::UserProperty + 0x5240;
// The tab slots (twips) as written through the attributes, empty slots included.
constexpr int kParaTabSlotsProperty = QTextFormat::UserProperty + 0x5241;
// A numbered paragraph without a kept offset hangs its number by this much at most.
constexpr int kDefaultHangTwips = 360;

// Integer division drops the fraction towards zero: 30 twips give 1 point and -30 give -1. Values
// the setters wrote are multiples of 20 and come back exactly.
int PointsFromTwips(int twips) {
    return twips / kTwipsPerPoint;
}

// A system colour carries its palette index in the low byte. Other values hold red in the lowest
// byte, then green, then blue, so 0x0000FF is pure red.
QColor RgbOf(host::TColor color, const QPalette& palette) {
    if (host::IsSystemColor(color))
        return host::PaletteColorOfIndex(palette, color & 0xFF);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Reverses the plain branch of RgbOf. Alpha is dropped, and a system colour that was resolved on
// writing comes back as its RGB value, not as its index.
host::TColor TColorOf(const QColor& color) {
    return host::TColor(color.red() | color.green() << 8 | color.blue() << 16);
}

QTextListFormat::Style ListStyleOf(TXNumbering numbering) {
    switch (numbering) {
    case nsArabic:
        return QTextListFormat::ListDecimal;
    case nsLowerLetter:
        return QTextListFormat::ListLowerAlpha;
    case nsUpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case nsLowerRoman:
        return QTextListFormat::ListLowerRoman;
    case nsUpperRoman:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDisc;
    }
}

// No list means no numbering. List styles without a value of their own, such as circles or
// squares, read as bullets.
TXNumbering NumberingOf(const QTextList* list) {
    if (!list)
        return nsNone;
    switch (list->format().style()) {
    case QTextListFormat::ListDecimal:
        return nsArabic;
    case QTextListFormat::ListLowerAlpha:
        return nsLowerLetter;
    case QTextListFormat::ListUpperAlpha:
        return nsUpperLetter;
    case QTextListFormat::ListLowerRoman:
        return nsLowerRoman;
    case QTextListFormat::ListUpperRoman:
        return nsUpperRoman;
    default:
        return nsBullet;
    }
}

// The selection's range, extended to the word at the caret for word attributes when the
// selection is empty.
QTextCursor RangeOf(const TXCustomRichEdit* edit, TXAttributeType type) {
    // textCursor() returns a copy, so selecting the word here leaves the user's caret and
    // selection alone. Where there is no word the range stays empty, and callers must handle that.
    QTextCursor cursor = edit->textCursor();
    if (type == atWord && !cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    return cursor;
}

} // namespace

// ---- character attributes ----

QTextCharFormat TXTextAttributes::Format() const {
    QTextCharFormat format;
    if (type_ == atDefaultText) {
        format = richEdit_->DefaultCharFormat();
    } else {
        const QTextCursor range = RangeOf(richEdit_, type_);
        if (range.hasSelection()) {
            // charFormat() describes the character before the cursor, so the position goes one
            // past the start: for a selection from 4 to 9, position 5 reads character 4. A mixed
            // selection thus reports its first character's format.
            QTextCursor first(richEdit_->document());
            first.setPosition(range.selectionStart() + 1);
            format = first.charFormat();
        } else {
            format = richEdit_->currentCharFormat();
        }
    }
    const QFont base = richEdit_->document()->defaultFont();
    if (format.fontFamilies().toStringList().isEmpty())
        format.setFontFamilies({base.family()});
    // An unset size reads as 0. The default font itself may be sized in pixels, in which case
    // pointSizeF() is -1 and 9 points are used, so callers get a positive size.
    if (format.fontPointSize() <= 0)
        format.setFontPointSize(base.pointSizeF() > 0 ? base.pointSizeF() : 9);
    return format;
}

// Writes to the place Format() reads from. A foreground brush of style NoBrush is a marker here:
// it asks for the colour property to be removed, which a plain merge cannot do because it just
// adds or replaces properties.
void TXTextAttributes::merge(const QTextCharFormat& change) const {
    if (type_ == atDefaultText) {
        QTextCharFormat format = richEdit_->DefaultCharFormat();
        format.merge(change);
        if (change.hasProperty(QTextFormat::ForegroundBrush) &&
            change.foreground().style() == Qt::NoBrush)
            format.clearForeground();
        richEdit_->SetDefaultCharFormat(format);
        return;
    }
    QTextCursor range = RangeOf(richEdit_, type_);
    if (!range.hasSelection()) {
        // With nothing selected there is no text to change, so the change goes to the format of
        // the text typed next at the caret.
        richEdit_->mergeCurrentCharFormat(change);
        return;
    }
    range.mergeCharFormat(change);
    if (change.hasProperty(QTextFormat::ForegroundBrush) &&
        change.foreground().style() == Qt::NoBrush) {
        // Automatic colour: the property goes, so the text follows the palette.
        QTextCursor each(richEdit_->document());
        // Each character is handled by itself because setCharFormat replaces the whole format; one
        // call over the range would give all of it the same font and styles. The text length does
        // not change, so the positions stay valid during the loop.
        for (int pos = range.selectionStart(); pos < range.selectionEnd(); ++pos) {
            each.setPosition(pos);
            each.setPosition(pos + 1, QTextCursor::KeepAnchor);
            QTextCharFormat format = each.charFormat();
            format.clearForeground();
            each.setCharFormat(format);
        }
    }
}

int TXTextAttributes::Charset() const {
    return Format().intProperty(host::kRichCharsetProperty);
}

void TXTextAttributes::SetCharset(int value) {
    QTextCharFormat change;
    change.setProperty(host::kRichCharsetProperty, value);
    merge(change);
}

host::TColor TXTextAttributes::Color() const {
    const QTextCharFormat format = Format();
    // A missing brush and a NoBrush one both mean the automatic colour.
    if (!format.hasProperty(QTextFormat::ForegroundBrush) ||
        format.foreground().style() == Qt::NoBrush)
        return clWindowText;
    return TColorOf(format.foreground().color());
}

void TXTextAttributes::SetColor(host::TColor value) {
    QTextCharFormat change;
    // An empty change would leave the old colour in place, so automatic is sent as a NoBrush brush
    // for merge() to act on. Other colours are resolved against the palette now and do not follow
    // it later.
    if (value == clWindowText || value == clDefault)
        change.setForeground(QBrush(Qt::NoBrush));
    else
        change.setForeground(RgbOf(value, richEdit_->palette()));
    merge(change);
}

QString TXTextAttributes::Name() const {
    const QStringList families = Format().fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

void TXTextAttributes::SetName(const QString& value) {
    QTextCharFormat change;
    change.setFontFamilies({value.left(kMaxFaceNameLength)});
    merge(change);
}

TXFontPitch TXTextAttributes::Pitch() const {
    // A pitch kept in the property wins; without one the font's own flag can tell just fixed from
    // default.
    const int pitch = Format().intProperty(host::kRichPitchProperty);
    if (pitch == 1)
        return fpFixed;
    if (pitch == 2)
        return fpVariable;
    return Format().fontFixedPitch() ? fpFixed : fpDefault;
}

void TXTextAttributes::SetPitch(TXFontPitch) {
    // The pitch travels without a change mask, so the control leaves its fonts alone.
}

int TXTextAttributes::Size() const {
    // Rounding to twips first keeps a size stored as 11.9999 at 12 points. The division then cuts
    // real fractions: 10.5 points are 210 twips and read as 10.
    return PointsFromTwips(int(std::lround(Format().fontPointSize() * kTwipsPerPoint)));
}

void TXTextAttributes::SetSize(int value) {
    QTextCharFormat change;
    change.setFontPointSize(value);
    merge(change);
}

TXFontStyles TXTextAttributes::Style() const {
    const QTextCharFormat format = Format();
    TXFontStyles styles = 0;
    // Any weight from 700 up counts as bold, so a demi-bold text (600) reads as not bold.
    if (format.fontWeight() >= QFont::Bold)
        styles |= fsBold;
    if (format.fontItalic())
        styles |= fsItalic;
    if (format.fontUnderline())
        styles |= fsUnderline;
    if (format.fontStrikeOut())
        styles |= fsStrikeOut;
    return styles;
}

void TXTextAttributes::SetStyle(TXFontStyles value) {
    QTextCharFormat change;
    // All four styles are written, the absent ones as off, because a merge leaves out-of-mind
    // properties untouched and a style could otherwise never be cleared.
    change.setFontWeight(value & fsBold ? QFont::Bold : QFont::Normal);
    change.setFontItalic(value & fsItalic);
    change.setFontUnderline(value & fsUnderline);
    change.setFontStrikeOut(value & fsStrikeOut);
    merge(change);
}

void TXTextAttributes::Assign(const QFont& font, host::TColor color) {
    QTextCharFormat change;
    // A font sized in pixels reports -1 here, and the text then keeps the size it has.
    if (font.pointSizeF() > 0)
        change.setFontPointSize(font.pointSize());
    if (color == clWindowText || color == clDefault)
        change.setForeground(QBrush(Qt::NoBrush));
    else
        change.setForeground(RgbOf(color, richEdit_->palette()));
    change.setFontItalic(font.italic());
    change.setFontUnderline(font.underline());
    change.setFontStrikeOut(font.strikeOut());
    change.setFontFamilies({font.family().left(kMaxFaceNameLength)});
    change.setFontWeight(font.weight());
    merge(change);
}

void TXTextAttributes::Assign(const TXTextAttributes& source) {
    QTextCharFormat whole = source.Format();
    // A source in the automatic colour has no brush to merge, so the marker is added; without it
    // the target would keep its own colour.
    if (!whole.hasProperty(QTextFormat::ForegroundBrush))
        whole.setForeground(QBrush(Qt::NoBrush));
    merge(whole);
}

void TXTextAttributes::AssignTo(QFont& font, host::TColor& color) const {
    color = Color();
    font.setFamily(Name());
    const TXFontStyles styles = Style();
    font.setBold(styles & fsBold);
    font.setItalic(styles & fsItalic);
    font.setUnderline(styles & fsUnderline);
    font.setStrikeOut(styles & fsStrikeOut);
    // Size() can be 0 for text smaller than one point, and QFont does not accept sizes of 0 or
    // less.
    font.setPointSize(std::max(1, Size()));
    font.setFixedPitch(Pitch() == fpFixed);
}

// ---- paragraph attributes ----

TXParaLayout ParaLayoutOf(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    TXParaLayout layout;
    // The absolute flag lies inside Qt's horizontal mask, so it is taken out; otherwise the left
    // and right values that ApplyParaLayout writes would match no case.
    switch (format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
    case Qt::AlignRight:
        layout.Alignment = taRightJustify;
        break;
    case Qt::AlignHCenter:
        layout.Alignment = taCenter;
        break;
    case Qt::AlignJustify:
        layout.Alignment = taJustify;
        break;
    default:
        layout.Alignment = taLeftJustify;
    }
    const QTextList* list = block.textList();
    int left = host::PixelsToTwips(format.leftMargin());
    // A list with an indent of its own pushes the text right by that many document indent widths.
    // ApplyParaLayout creates its lists with indent 0, so the distance has to be counted into the
    // left edge here.
    if (list && block.document())
        left += host::PixelsToTwips(list->format().indent() * block.document()->indentWidth());
    const int first = list ? 0 : host::PixelsToTwips(format.textIndent());
    if (list) {
        // The fallback never exceeds the left edge, so Start does not go below 0: a left edge of
        // 1440 gives Offset 360 and Start 1080, one of 200 gives Offset 200 and Start 0.
        layout.Offset = format.hasProperty(kParaHangProperty)
                            ? format.intProperty(kParaHangProperty)
                            : std::min(kDefaultHangTwips, left);
        layout.Start = left - layout.Offset;
    } else {
        // The text indent is relative to the left margin, Offset to the first line, hence the
        // changed sign: margin 720 with indent -360 gives Start 360 and Offset 360.
        layout.Start = left + first;
        layout.Offset = -first;
    }
    layout.Right = host::PixelsToTwips(format.rightMargin());
    layout.Numbering = NumberingOf(list);
    for (const QTextOption::Tab& tab : host::TwipTabs(format.tabPositions(), left, first))
        layout.Tabs.append(int(tab.position));
    // The slots as written keep their empty ones while the stops they make are still the ones
    // the paragraph has.
    const QList<QVariant> slotsKept = format.property(kParaTabSlotsProperty).toList();
    QList<int> kept;
    for (const QVariant& slot : slotsKept)
        kept.append(slot.toInt());
    // Slots of 720, 0, 1440 make the stops 720 and 1440; if the paragraph has just these, all
    // three slots are returned. If its tabs were changed by other means the lists differ and the
    // kept slots are ignored. Sorting is needed because slots may be written in any order.
    QList<int> stops;
    for (int slot : kept)
        if (slot > 0)
            stops.append(slot);
    std::sort(stops.begin(), stops.end());
    if (!kept.isEmpty() && stops == layout.Tabs)
        layout.Tabs = kept;
    return layout;
}

namespace {

// Writes the block format first and settles list membership afterwards. The cursor must stand in
// the paragraph to change and have no selection reaching into others.
void ApplyParaLayout(QTextCursor& cursor, const TXParaLayout& layout) {
    QTextBlock block = cursor.block();
    QTextBlockFormat format = block.blockFormat();
    // Indexed by TXAlignment, so the order must follow that enum. The absolute flag makes left and
    // right mean the real sides whatever the text direction.
    static const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignAbsolute,
                                               Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignHCenter,
                                               Qt::AlignJustify};
    format.setAlignment(alignments[layout.Alignment]);
    const bool numbered = layout.Numbering != nsNone;
    // Margin and first line are held so that neither starts left of the edge. Start 200 with
    // Offset 360 gives margin 560 and indent -360; Start -100 gives margin 260 and an indent
    // limited to -260. Numbered text gets no indent, since Qt hangs the number itself.
    const int left = std::max(0, layout.Start + layout.Offset);
    const int first = numbered ? 0 : std::max(-left, -layout.Offset);
    format.setLeftMargin(host::TwipsToPixels(left));
    format.setTextIndent(host::TwipsToPixels(first));
    format.setRightMargin(host::TwipsToPixels(std::max(0, layout.Right)));
    // With the indent at 0 a numbered paragraph's Offset cannot be worked out from its margins.
    // For other paragraphs the indent holds it, and a leftover hang would come back if a list were
    // applied later.
    if (numbered)
        format.setProperty(kParaHangProperty, layout.Offset);
    else
        format.clearProperty(kParaHangProperty);
    QList<QTextOption::Tab> stops;
    QList<QVariant> slotsKept;
    for (int slot : layout.Tabs) {
        slotsKept.append(slot);
        if (slot > 0)
            stops.append(QTextOption::Tab(slot, QTextOption::LeftTab));
    }
    std::sort(stops.begin(), stops.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    format.setTabPositions(host::BlockTabs(stops, left, first));
    format.setProperty(kParaTabSlotsProperty, slotsKept);
    cursor.setBlockFormat(format);

    QTextList* list = block.textList();
    if (!numbered) {
        if (list)
            list->remove(block);
        return;
    }
    // A paragraph already in a fitting list stays there, so changing its indent or tabs does not
    // split the list or restart its numbers.
    if (list && NumberingOf(list) == layout.Numbering && list->format().indent() == 0)
        return;
    if (list)
        list->remove(block);
    // Joins the list of the paragraph before when it numbers the same way.
    QTextList* before = block.previous().isValid() ? block.previous().textList() : nullptr;
    // write() goes from top to bottom, so the first paragraph of a selection may create a list and
    // the following ones join it here: three paragraphs become 1, 2, 3 rather than three lists
    // starting at 1.
    if (before && NumberingOf(before) == layout.Numbering) {
        before->add(block);
        return;
    }
    QTextListFormat listFormat;
    listFormat.setStyle(ListStyleOf(layout.Numbering));
    // The block's margin already holds the whole left distance; a list indent would be added on
    // top of it.
    listFormat.setIndent(0);
    if (layout.Numbering != nsBullet)
        listFormat.setNumberSuffix(QStringLiteral("."));
    cursor.createList(listFormat);
    // createList resets the block's margins; they stay ours (merged, so that the block keeps
    // its list).
    QTextBlockFormat margins;
    margins.setLeftMargin(format.leftMargin());
    margins.setTextIndent(format.textIndent());
    cursor.mergeBlockFormat(margins);
}

} // namespace

TXParaLayout TXParaAttributes::read() const {
    const QTextCursor cursor = richEdit_->textCursor();
    return ParaLayoutOf(richEdit_->document()->findBlock(cursor.selectionStart()));
}

// Runs Change on a freshly read layout per paragraph, so fields it does not touch keep each
// paragraph's own value. The edit block makes the whole write one undo step, and a separate cursor
// leaves the user's selection alone. An empty selection still covers the caret's paragraph, and
// the last one is compared after it is written so that it is included.
template <typename Change> void TXParaAttributes::write(Change change) const {
    QTextDocument* document = richEdit_->document();
    const QTextCursor selection = richEdit_->textCursor();
    QTextBlock block = document->findBlock(selection.selectionStart());
    const QTextBlock last = document->findBlock(selection.selectionEnd());
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    while (block.isValid()) {
        TXParaLayout layout = ParaLayoutOf(block);
        change(layout);
        cursor.setPosition(block.position());
        ApplyParaLayout(cursor, layout);
        if (block == last)
            break;
        block = block.next();
    }
    cursor.endEditBlock();
}

TXAlignment TXParaAttributes::Alignment() const {
    return read().Alignment;
}

void TXParaAttributes::SetAlignment(TXAlignment value) {
    // The exchange has to happen before writing, because ApplyParaLayout stores absolute sides
    // that Qt will not mirror.
    if (richEdit_->layoutDirection() == Qt::RightToLeft) {
        if (value == taLeftJustify)
            value = taRightJustify;
        else if (value == taRightJustify)
            value = taLeftJustify;
    }
    write([value](TXParaLayout& layout) { layout.Alignment = value; });
}

int TXParaAttributes::FirstIndent() const {
    return PointsFromTwips(read().Start);
}

void TXParaAttributes::SetFirstIndent(int points) {
    // Offset stays as it is, so the other lines move along with the first.
    write([points](TXParaLayout& layout) { layout.Start = points * kTwipsPerPoint; });
}

int TXParaAttributes::LeftIndent() const {
    return PointsFromTwips(read().Offset);
}

void TXParaAttributes::SetLeftIndent(int points) {
    write([points](TXParaLayout& layout) { layout.Offset = points * kTwipsPerPoint; });
}

int TXParaAttributes::RightIndent() const {
    return PointsFromTwips(read().Right);
}

void TXParaAttributes::SetRightIndent(int points) {
    write([points](TXParaLayout& layout) { layout.Right = points * kTwipsPerPoint; });
}

TXNumbering TXParaAttributes::Numbering() const {
    return read().Numbering;
}

void TXParaAttributes::SetNumbering(TXNumbering value) {
    write([value](TXParaLayout& layout) {
        layout.Numbering = value;
        if (value == nsNone)
            layout.Offset = 0;
        else
            layout.Offset = std::max(layout.Offset, 10 * kTwipsPerPoint);
    });
}

int TXParaAttributes::TabCount() const {
    return int(read().Tabs.size());
}

int TXParaAttributes::Tab(int index) const {
    const TXParaLayout layout = read();
    if (index < 0 || index >= layout.Tabs.size())
        return 0;
    return PointsFromTwips(layout.Tabs[index] & 0xFFFFFF);
}

void TXParaAttributes::SetTab(int index, int points) {
    if (index < 0 || index >= kMaxParaTabs)
        return;
    write([index, points](TXParaLayout& layout) {
        // Setting index 3 to 72 points on a paragraph with one slot appends three empty ones and
        // then writes 1440 into the last. Writing 0 points empties a slot, which then makes no tab
        // stop.
        while (layout.Tabs.size() <= index)
            layout.Tabs.append(0);
        layout.Tabs[index] = points * kTwipsPerPoint;
    });
}

void TXParaAttributes::Assign(const TXParaAttributes& source) {
    // The layout is read completely before anything is written, so the source may belong to the
    // same edit.
    const TXParaLayout whole = source.read();
    write([&whole](TXParaLayout& layout) { layout = whole; });
}

} // namespace XLoom
