/*
 * Dresses widgets in one style and lays out and paints the frame of a form that draws its own.
 * Widgets share one QStyle, made on first use, and get the palette with it. Frame geometry is
 * worked out anew from the window rectangle and the look's sizes; the hit test and DrawFrame both
 * ask CaptionButtonRect, so a click meets the button that was painted as long as both are given
 * the same rectangle and state.
 */
#include "appframe/styles/style_services.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWidget>

namespace XLoom {

TXStyleServices::TXStyleServices(const QString& name, bool systemStyle, StyleFactory factory,
                                 const QPalette& palette, const TXFrameLook& look)
    : name_(name), system_(systemStyle), factory_(std::move(factory)), palette_(palette),
      look_(look) {
    // Every colour counts as set, so that a widget given this palette keeps it whatever the
    // application's palette is (a palette taken from the application has none set).
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            palette_.setBrush(group, role, palette.brush(group, role));
        }
}

// Defined here, where QStyle is complete, because the header only declares it and unique_ptr needs
// the full type to delete it.
TXStyleServices::~TXStyleServices() = default;

QStyle* TXStyleServices::Style() const {
    // A factory that gives nullptr leaves style_ empty, so the next call tries again.
    if (!style_)
        style_.reset(factory_());
    return style_.get();
}

QColor TXStyleServices::SystemColor(host::TColor color) const {
    if (host::IsSystemColor(color))
        return host::PaletteColorOfIndex(palette_, int(color & 0xFF));
    // Red sits in the lowest byte: 0x1C2BC4 gives red 0xC4, green 0x2B and blue 0x1C.
    const auto c = uint32_t(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void TXStyleServices::ApplyTo(QWidget* widget) const {
    if (!widget)
        return;
    // QWidget::setStyle takes no ownership, so these services must outlive the widget; an equal
    // style is skipped to spare a needless restyling.
    if (widget->style() != Style())
        widget->setStyle(Style());
    widget->setPalette(palette_);
}

QRect TXStyleServices::CaptionRect(const QRect& window) const {
    const int b = look_.BorderWidth;
    return QRect(window.left() + b, window.top() + b, window.width() - 2 * b, look_.CaptionHeight);
}

// With the default sizes, a 400 by 300 window at (0, 0) has its caption at (4, 4), 392 by 30, and
// its client area at (4, 34), 392 by 262.
QRect TXStyleServices::ClientRect(const QRect& window) const {
    const int b = look_.BorderWidth;
    return window.adjusted(b, b + look_.CaptionHeight, -b, -b);
}

QRect TXStyleServices::CaptionButtonRect(const QRect& window, TXCaptionButton button,
                                         const TXCaptionState& state) const {
    const QRect caption = CaptionRect(window);
    // From the right: close, maximize, minimize; a button the form lacks takes no place.
    int right = caption.right() + 1;
    for (TXCaptionButton b :
         {TXCaptionButton::Close, TXCaptionButton::Maximize, TXCaptionButton::Minimize}) {
        const bool present = b == TXCaptionButton::Close ||
                             (b == TXCaptionButton::Maximize && state.CanMaximize) ||
                             (b == TXCaptionButton::Minimize && state.CanMinimize);
        if (!present)
            continue;
        // In a 400-wide window at 0 with the default sizes, right starts at 396: close begins at
        // 356, maximize at 316 and minimize at 276, or at 316 when maximize is absent.
        const QRect r(right - look_.ButtonWidth, caption.top(), look_.ButtonWidth,
                      caption.height());
        if (b == button)
            return r;
        right = r.left();
    }
    return QRect();
}

TXCaptionButton TXStyleServices::CaptionButtonAt(const QRect& window, const QPoint& point,
                                                 const TXCaptionState& state) const {
    for (TXCaptionButton b :
         {TXCaptionButton::Close, TXCaptionButton::Maximize, TXCaptionButton::Minimize})
        if (CaptionButtonRect(window, b, state).contains(point))
            return b;
    return TXCaptionButton::None;
}

void TXStyleServices::DrawFrame(QPainter& painter, const QRect& window,
                                const TXCaptionState& state) const {
    painter.save();
    const QColor caption = state.Active ? look_.CaptionActive : look_.CaptionInactive;
    const QColor border = state.Active ? look_.BorderActive : look_.BorderInactive;
    // The border band in the caption's colour, with a one-pixel line around the window.
    const QRect client = ClientRect(window);
    QRegion band = QRegion(window) - QRegion(client);
    // The client area is clipped out and stays untouched by the fill; the caption is part of the
    // band.
    painter.setClipRegion(band);
    painter.fillRect(window, caption);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen reaches one pixel past the rectangle's width and height, hence the -1.
    painter.drawRect(window.adjusted(0, 0, -1, -1));
    painter.setClipping(false);

    const QRect bar = CaptionRect(window);
    int x = bar.left() + 8;
    if (!state.Icon.isNull()) {
        const int s = look_.IconSize;
        const QRect iconRect(x, bar.top() + (bar.height() - s) / 2, s, s);
        state.Icon.paint(&painter, iconRect);
        x = iconRect.right() + 1 + 8;
    }
    int textRight = bar.right();
    for (TXCaptionButton b :
         {TXCaptionButton::Minimize, TXCaptionButton::Maximize, TXCaptionButton::Close}) {
        const QRect r = CaptionButtonRect(window, b, state);
        if (r.isNull())
            continue;
        // The leftmost present button sets the limit: with its left edge at 276 the title ends at
        // 268.
        textRight = std::min(textRight, r.left() - 8);
        drawButton(painter, r, b, state);
    }
    // Bold is set before the title is measured, or it would be elided to the width of another
    // font.
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(state.Active ? look_.CaptionTextActive : look_.CaptionTextInactive);
    // In a narrow window the buttons can reach past the icon; the width then stops at 0 instead of
    // going negative.
    const QRect textRect(x, bar.top(), std::max(0, textRight - x), bar.height());
    const QString title =
        painter.fontMetrics().elidedText(state.Title, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, title);
    painter.restore();
}

void TXStyleServices::drawButton(QPainter& painter, const QRect& r, TXCaptionButton button,
                                 const TXCaptionState& state) const {
    const bool close = button == TXCaptionButton::Close;
    // Pressed wins over hot; with neither, the caption colour painted before shows through.
    if (state.Pressed == button)
        painter.fillRect(r, close ? look_.ClosePressed : look_.ButtonPressed);
    else if (state.Hot == button)
        painter.fillRect(r, close ? look_.CloseHot : look_.ButtonHot);
    const QColor glyph = (state.Active || state.Hot == button || state.Pressed == button)
                             ? look_.CaptionTextActive
                             : look_.CaptionTextInactive;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, close);
    painter.setPen(QPen(glyph, 1.2));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = QRectF(r).center();
    const qreal h = 5; // half the glyph's side
    switch (button) {
    case TXCaptionButton::Minimize:
        painter.drawLine(QPointF(c.x() - h, c.y() + 0.5), QPointF(c.x() + h, c.y() + 0.5));
        break;
    case TXCaptionButton::Maximize:
        if (state.Maximized) {
            // With h at 5, the front square spans -5 to 3 across and -3 to 5 down from the centre.
            // The open path then draws just the edges of a second square, 2 to the right and 2 up,
            // that the front one would not cover.
            painter.drawRect(QRectF(c.x() - h, c.y() - h + 2, 2 * h - 2, 2 * h - 2));
            QPainterPath back;
            back.moveTo(c.x() - h + 2, c.y() - h + 2);
            back.lineTo(c.x() - h + 2, c.y() - h);
            back.lineTo(c.x() + h, c.y() - h);
            back.lineTo(c.x() + h, c.y() + h - 2);
            back.lineTo(c.x() + h - 2, c.y() + h - 2);
            painter.drawPath(back);
        } else {
            painter.drawRect(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h));
        }
        break;
    case TXCaptionButton::Close:
        painter.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
        painter.drawLine(QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() - h));
        break;
    case TXCaptionButton::None:
        break;
    }
    painter.restore();
}

} // namespace XLoom
