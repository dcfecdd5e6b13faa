/*
 * Paints push buttons, command links, check boxes and radio buttons, leaving the surfaces to the
 * Qt style and laying out icons and text itself. The control's flags are first reduced to an
 * element by PushButtonElement or CheckButtonElement; PaintPushButton and PaintCheckButton then
 * translate that element into Qt state bits. Measuring and painting share fixed offsets, such as
 * the 15 pixels above a command link's title, so a change in CommandLinkSizeHint or
 * CheckCaptionRect has to agree with the painting code.
 */
#include "appframe/controls/button_painting.h"

#include "appframe/styles/style_services.h"
#include "appframe/window/form_metrics.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace XLoom {

TXPushElement PushButtonElement(bool enabled, bool pressed, bool hot, bool focused) {
    // The order of the tests is the precedence: a focused button under the mouse is Hot, not
    // Defaulted. Disabled is the result when all four flags are false.
    if (pressed)
        return TXPushElement::Pressed;
    if (hot)
        return TXPushElement::Hot;
    if (focused)
        return TXPushElement::Defaulted;
    if (enabled)
        return TXPushElement::Normal;
    return TXPushElement::Disabled;
}

TXCheckElement CheckButtonElement(TXCheckKind kind, Qt::CheckState state, bool enabled,
                                  bool pressed, bool mouseInside) {
    TXCheckElement e;
    // A button held down with the mouse dragged off it falls back to Normal, which shows that
    // letting go there will not click.
    e.Phase = !enabled                 ? TXCheckPhase::Disabled
              : pressed && mouseInside ? TXCheckPhase::Pressed
              : mouseInside            ? TXCheckPhase::Hot
                                       : TXCheckPhase::Normal;
    switch (state) {
    case Qt::Unchecked:
        e.Mark = TXCheckMark::Unchecked;
        break;
    case Qt::Checked:
        e.Mark = TXCheckMark::Checked;
        break;
    default:
        // A partially checked radio button has no look of its own, so it becomes DontCare, for
        // which PaintCheckButton draws no indicator. Its phase is then Normal even for a disabled
        // control, and the caption gets the active colour.
        e.Mark = kind == TXCheckKind::RadioButton ? TXCheckMark::DontCare : TXCheckMark::Mixed;
        if (e.Mark == TXCheckMark::DontCare)
            e.Phase = TXCheckPhase::Normal;
        break;
    }
    return e;
}

namespace {

QPalette::ColorGroup GroupOf(bool enabled) {
    return enabled ? QPalette::Active : QPalette::Disabled;
}

QStyleOptionButton PushOption(const QWidget* button, TXPushElement element, const QRect& rect) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = rect;
    option.palette = button->palette();
    // initFrom has filled in the widget's live state, such as hover and focus. It is wiped so that
    // the element decides the look, while the direction and font metrics from initFrom remain.
    option.state = QStyle::State_None;
    switch (element) {
    case TXPushElement::Pressed:
        option.state |= QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_MouseOver;
        break;
    case TXPushElement::Hot:
        option.state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver;
        break;
    case TXPushElement::Defaulted:
        option.state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_HasFocus;
        option.features |= QStyleOptionButton::DefaultButton;
        break;
    case TXPushElement::Normal:
        option.state |= QStyle::State_Enabled | QStyle::State_Raised;
        break;
    case TXPushElement::Disabled:
        option.state |= QStyle::State_Raised;
        break;
    }
    // The button with the keyboard keeps the style's focus mark under the mouse too.
    if (button->hasFocus() && element != TXPushElement::Disabled)
        option.state |= QStyle::State_HasFocus;
    // Styles read colours through the current group, so without this a disabled button would be
    // drawn with the group initFrom took from the widget.
    option.palette.setCurrentColorGroup(GroupOf(element != TXPushElement::Disabled));
    return option;
}

// The drop-down zone: the pressed element while the menu is open, two separator lines and
// a downward arrow of four strokes (7, 5, 3 and 1 pixels wide).
void PaintSplitZone(QPainter& painter, const QWidget* button, const TXStyleServices& services,
                    bool enabled, bool open, const QColor& fontColor) {
    const int w = button->width(), h = button->height();
    if (open) {
        painter.save();
        painter.setClipRect(QRect(w - kSplitZoneWidth, 0, kSplitZoneWidth, h));
        // The pressed bevel is made twice as wide as the zone and clipped to its right half. Its
        // left border falls outside the clip, so the zone joins the rest of the button without a
        // rounded or framed edge in the middle.
        const QStyleOptionButton pressed =
            PushOption(button, TXPushElement::Pressed,
                       QRect(w - 2 * kSplitZoneWidth, 0, 2 * kSplitZoneWidth, h));
        services.Style()->drawControl(QStyle::CE_PushButtonBevel, &pressed, &painter, button);
        painter.restore();
    }
    // On a disabled button both separator lines take the caption's colour, which replaces the
    // shadow and highlight pair.
    const QColor shadow = enabled ? services.SystemColor(clBtnShadow) : fontColor;
    const QColor light = enabled ? services.SystemColor(clBtnHighlight) : fontColor;
    painter.fillRect(QRect(w - kSplitZoneWidth, 3, 1, h - 6), shadow);
    painter.fillRect(QRect(w - kSplitZoneWidth + 1, 3, 1, h - 6), light);
    // The strokes run from the widest at the top to the tip. On a button 100 wide and 24 high, n =
    // 3 draws 7 pixels from x = 89 at y = 10, and n = 0 draws one pixel at x = 92, y = 13.
    for (int n = 3; n >= 0; --n)
        painter.fillRect(QRect(w - 8 - n, h / 2 + 1 - n, 2 * n + 1, 1), fontColor);
}

QFont PointFont(const QFont& base, int points) {
    QFont font = base;
    // Setting a point size also overrides a base font given in pixels. Measuring and painting both
    // go through this function, so the hint fits the text that is drawn.
    font.setPointSize(points);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

// The arrow of a command link without an icon, in the colour of its state.
void PaintCommandLinkGlyph(QPainter& painter, const QPalette& palette, TXPushElement element) {
    QColor color = palette.color(QPalette::Active, QPalette::Link);
    if (element == TXPushElement::Hot)
        color = color.lighter(130);
    else if (element == TXPushElement::Pressed)
        color = color.darker(130);
    else if (element == TXPushElement::Disabled)
        color = palette.color(QPalette::Disabled, QPalette::ButtonText);
    const QRectF r = kCommandLinkGlyphRect;
    const qreal midY = r.center().y(), tipX = r.left() + r.width() * 0.75;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft runs from 20% to 75% of the glyph's width. The head starts a quarter of the width
    // behind the tip and a quarter of the height above and below it, so the arrow scales with the
    // rectangle.
    painter.drawLine(QPointF(r.left() + r.width() * 0.2, midY), QPointF(tipX, midY));
    painter.drawPolyline(
        QPolygonF({QPointF(tipX - r.width() * 0.25, midY - r.height() * 0.25), QPointF(tipX, midY),
                   QPointF(tipX - r.width() * 0.25, midY + r.height() * 0.25)}));
    painter.restore();
}

// A command link's content: its title large at the top left of the text area, the note
// small and wrapped under it, and the arrow glyph when there is no icon.
void PaintCommandLinkText(QPainter& painter, const QWidget* button, TXPushElement element,
                          QRect textRect, bool hasIcon, const QString& title, const QString& note,
                          const QColor& fontColor) {
    if (!hasIcon) {
        // With an icon, PaintPushButton has already moved the left edge past it; the glyph needs
        // its room taken here.
        textRect.setLeft(textRect.left() + 35);
        PaintCommandLinkGlyph(painter, button->palette(), element);
    }
    textRect.adjust(5, 15, 0, 0);
    const QFont titleFont = PointFont(button->font(), kCommandLinkTitlePoints);
    painter.setPen(fontColor);
    painter.setFont(titleFont);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, title);
    if (note.isEmpty())
        return;
    // The note starts two pixels under the title's line, the same gap that CommandLinkSizeHint
    // adds.
    textRect.setTop(textRect.top() + QFontMetrics(titleFont).height() + 2);
    painter.setFont(PointFont(button->font(), kCommandLinkNotePoints));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
}

} // namespace

QSize CommandLinkSizeHint(const QFont& font, const QString& title, const QString& note,
                          QSize iconSize) {
    const QFontMetrics titleMetrics(PointFont(font, kCommandLinkTitlePoints));
    const QFontMetrics noteMetrics(PointFont(font, kCommandLinkNotePoints));
    // An icon 32 pixels wide puts the text at 3 + 32 + 3 + 5 = 43; without one it starts at 35 + 5
    // = 40. An invalid icon size stands for no icon.
    const int textLeft = (iconSize.isValid() ? 3 + iconSize.width() + 3 : 35) + 5;
    int width = titleMetrics.horizontalAdvance(title);
    int height = 15 + titleMetrics.height();
    if (!note.isEmpty()) {
        // The note is measured as one unwrapped line, so the hint is wide enough to show it in a
        // single row. A narrower button wraps it into rows the hint's height does not count.
        width = std::max(width, noteMetrics.horizontalAdvance(note));
        height += 2 + noteMetrics.height();
    }
    const int glyphBottom =
        iconSize.isValid() ? 15 + iconSize.height() : kCommandLinkGlyphRect.bottom() + 1;
    // The taller of text and picture decides the height. A 20-pixel title without a note ends at
    // 35 and a 32-pixel icon at 47, so the height is 47 + 10 = 57.
    return {textLeft + width + 10, std::max(height, glyphBottom) + 10};
}

void PaintPushButton(QPainter& painter, const QWidget* button, const TXStyleServices& services,
                     TXPushElement element, const TXPushButtonLook& look) {
    QStyle* style = services.Style();
    const bool enabled = element != TXPushElement::Disabled;
    const QStyleOptionButton option = PushOption(button, element, button->rect());
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, button);

    QRect textRect = button->rect();
    // A missing icon or an empty size counts as no icon, so no room is kept for it and a command
    // link draws its arrow.
    const bool hasIcon = !look.Icon.isNull() && look.IconSize.isValid() && !look.IconSize.isEmpty();
    if (hasIcon) {
        const QPixmap pixmap =
            look.Icon.pixmap(look.IconSize, enabled ? QIcon::Normal : QIcon::Disabled);
        // Centred, or level with the title on a command link.
        const int top = look.CommandLink ? 15 : (button->height() - look.IconSize.height()) / 2;
        painter.drawPixmap(QRect(QPoint(3, top), look.IconSize), pixmap);
        // A 16-pixel icon covers x = 3 to 18 and the text area starts at 19. A centred caption is
        // therefore centred in what remains, not in the whole button.
        textRect.setLeft(textRect.left() + look.IconSize.width() + 3);
    }
    const QColor fontColor = option.palette.color(GroupOf(enabled), QPalette::ButtonText);
    if (look.CommandLink) {
        // Command links end here, so Split, DropDownOpen and WordWrap have no effect on them.
        PaintCommandLinkText(painter, button, element, textRect, hasIcon, look.Text, look.Note,
                             fontColor);
        return;
    }
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (look.Split) {
        // The caption is centred in the part left of the drop-down zone, and WordWrap is not
        // consulted for a split button.
        textRect.setRight(textRect.right() - kSplitZoneWidth);
    } else {
        flags |= look.WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    }
    painter.setPen(fontColor);
    painter.setFont(button->font());
    painter.drawText(textRect, flags, look.Text);
    // The zone is painted last because its pressed bevel has to cover the button's own.
    if (look.Split)
        PaintSplitZone(painter, button, services, enabled, look.DropDownOpen, fontColor);
}

QRect CheckCaptionRect(const QFontMetrics& metrics, const QString& text, QSize control,
                       bool boxOnRight, bool rightToLeft) {
    const int w = control.width(), h = control.height();
    // The width is held at 1 or more, so a control narrower than its box still gives a usable
    // rectangle to measure in.
    QRect r = metrics.boundingRect(QRect(0, 0, std::max(w - kCheckBoxSide - 10, 1), h),
                                   Qt::TextExpandTabs | Qt::TextShowMnemonic, text);
    if (!boxOnRight)
        r.moveLeft(kCheckBoxSide + kCheckBoxGap);
    else if (rightToLeft)
        r.moveRight(w - kCheckBoxSide - kCheckBoxGap - 1);
    else
        r.moveLeft(3);
    // A caption taller than the control gets a negative top and is cut at both ends about equally.
    r.moveTop((h - r.height()) / 2);
    return r;
}

void PaintCheckButton(QPainter& painter, const QWidget* control, const TXStyleServices& services,
                      TXCheckKind kind, const TXCheckElement& element,
                      const TXCheckButtonLook& look) {
    QStyle* style = services.Style();
    const int w = control->width(), h = control->height();
    const bool rightToLeft = control->layoutDirection() == Qt::RightToLeft;
    // A right-to-left control has its box on the right whatever RightButton says; the setting
    // matters for left-to-right ones.
    const bool boxOnRight = rightToLeft || look.RightButton;
    const bool enabled = element.Phase != TXCheckPhase::Disabled;

    if (element.Mark != TXCheckMark::DontCare) {
        QStyleOptionButton box;
        box.initFrom(control);
        box.palette = control->palette();
        box.palette.setCurrentColorGroup(GroupOf(enabled));
        // The state is assigned, not added to, which drops the hover and focus bits that initFrom
        // took from the widget. The phase then decides which of them return.
        box.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        if (element.Phase == TXCheckPhase::Hot || element.Phase == TXCheckPhase::Pressed)
            box.state |= QStyle::State_MouseOver;
        if (element.Phase == TXCheckPhase::Pressed)
            box.state |= QStyle::State_Sunken;
        // The mark becomes one of On, NoChange and Off, the bits by which a style chooses the
        // tick, the partial mark or the empty box.
        box.state |= element.Mark == TXCheckMark::Checked ? QStyle::State_On
                     : element.Mark == TXCheckMark::Mixed ? QStyle::State_NoChange
                                                          : QStyle::State_Off;
        // A right box is drawn centred in the full-height strip at the right edge.
        const int left = boxOnRight ? w - kCheckBoxSide - 1 : 0;
        box.rect = QRect(left, (h - kCheckBoxSide) / 2, kCheckBoxSide, kCheckBoxSide);
        style->drawPrimitive(kind == TXCheckKind::RadioButton ? QStyle::PE_IndicatorRadioButton
                                                              : QStyle::PE_IndicatorCheckBox,
                             &box, &painter, control);
    }

    painter.setFont(control->font());
    // The caption's rectangle also places the focus frame below, so the two stay together when the
    // box changes sides.
    const QRect text = CheckCaptionRect(QFontMetrics(control->font()), look.Text, control->size(),
                                        boxOnRight, rightToLeft);
    painter.setPen(control->palette().color(GroupOf(enabled), QPalette::WindowText));
    const int align = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(text, align | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextShowMnemonic,
                     look.Text);

    if (look.Focused) {
        // Clear of the caption by a pixel on every side it has room.
        const QRect frame = text.adjusted(-4, -3, 4, 3) & QRect(0, 0, w, h);
        QStyleOptionFocusRect focus;
        focus.initFrom(control);
        focus.rect = frame;
        // Drawn whenever the control has the focus, not only after a key moved it.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = services.SystemColor(clBtnFace);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, control);
    }
}

} // namespace XLoom
