/*
 * Paints the container widgets: a bevelled panel, a group box whose caption is set into its frame,
 * and a scroll area over a page of its own. Changes to a panel's bevels or a box's frame go
 * through updateMargins or frameChanged, which turn the geometry into contents margins and ask for
 * a repaint. The paint code draws the same bands separately, so margins and painting must be
 * changed together. SkinPaintingServices picks the source of the colours: a style's palette when
 * it returns services, the plain system and widget colours when it returns null.
 */
#include "appframe/controls/panels.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/vcl_helpers.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/event_path.h"
#include "core/files/screen_metrics.h"
#include "host/property_info.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>

namespace XLoom {

X_DEFINE_CLASS(TXSkinnedContainer)
X_DEFINE_CLASS_PROPS(TXCustomPanel)
X_DEFINE_CLASS(TXPanel)
X_DEFINE_CLASS(TXBarePanel)
X_DEFINE_CLASS_PROPS(TXCustomGroupBox)
X_DEFINE_CLASS(TXGroupBox)
X_DEFINE_CLASS(TXScrollBox)

QColor SystemColorIn(const TXStyleServices* services, int index) {
    // Services expect a colour value marked as a system colour, so the flag is joined to the plain
    // index. Without services the index is looked up in the application palette, so a palette set
    // on one widget has no effect here.
    if (services)
        return services->SystemColor(host::TColor(uint32_t(host::SystemColorFlag) | index));
    return host::PaletteColorOfIndex(QApplication::palette(), index);
}

// Null stands both for no services and for services that do not handle messages, so callers need a
// single test to choose plain painting.
const TXStyleServices* SkinPaintingServices(const QWidget* control) {
    const TXStyleServices* services = StyleServicesOf(control);
    return services && services->HandlesMessages() ? services : nullptr;
}

// Draws one-pixel rings and shrinks rect past each, so the caller gets back the area still free:
// 10 by 10 with width 2 comes back as 6 by 6 at offset 2,2. The loop ends early once rect is used
// up; 3 by 3 holds two rings whatever the width.
void DrawFrame3D(QPainter& painter, QRect& rect, const QColor& light, const QColor& dark,
                 int width) {
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), light);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), light);
        // Dark edges come after the light ones, so the top right and bottom left corners, which
        // the two share, end up dark.
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dark);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dark);
        rect.adjust(1, 1, -1, -1);
    }
}

// Skinned container

TXSkinnedContainer::TXSkinnedContainer(host::Component* owner, QWidget* parent)
    : QWidget(parent), XCore::TXComponent(owner), TXControlProps(this) {
    // Held by a plain pointer, which the destructor must release through Free.
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
    new TXAlignLayout(this);
}

TXSkinnedContainer::~TXSkinnedContainer() {
    // The pointer is cleared before Free runs, so anything called during the freeing finds no skin
    // in skin_.
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

void TXSkinnedContainer::SetCaption(const QString& value) {
    if (caption_ == value)
        return;
    // The new text must be stored before CaptionChanged runs, as the group box reads it there for
    // its shortcut.
    caption_ = value;
    CaptionChanged();
}

// Panel

void TXCustomPanel::DescribeProperties(host::PropertyList& list) {
    list.Add("Caption", &TXCustomPanel::Caption, &TXCustomPanel::SetCaption);
    list.Add("BevelOuter", &TXCustomPanel::bevelOuterProp, &TXCustomPanel::setBevelOuterProp);
    list.Add("BevelInner", &TXCustomPanel::bevelInnerProp, &TXCustomPanel::setBevelInnerProp);
    list.Add("BevelWidth", &TXCustomPanel::BevelWidth, &TXCustomPanel::SetBevelWidth);
    list.Add("BorderWidth", &TXCustomPanel::BorderWidth, &TXCustomPanel::SetBorderWidth);
    list.Add("ShowCaption", &TXCustomPanel::ShowCaption, &TXCustomPanel::SetShowCaption);
}

TXCustomPanel::TXCustomPanel(host::Component* owner, QWidget* parent)
    : TXSkinnedContainer(owner, parent) {
    resize(185, 41);
    // No setter has run yet, so the margins for the initial bevels are worked out here.
    updateMargins();
}

TXBarePanel::TXBarePanel(host::Component* owner, QWidget* parent) : TXPanel(owner, parent) {
    // Goes through the setter so that the margins shrink along with the bevel.
    SetBevelOuter(bvNone);
    SetShowCaption(false);
}

void TXCustomPanel::SetBevelOuter(TXBevelCut value) {
    bevelOuter_ = value;
    updateMargins();
}

void TXCustomPanel::SetBevelInner(TXBevelCut value) {
    bevelInner_ = value;
    updateMargins();
}

void TXCustomPanel::SetBevelWidth(int value) {
    // Zero and negative widths become 1; a bevel is taken away by setting its cut to bvNone, not
    // by its width.
    bevelWidth_ = std::max(1, value);
    updateMargins();
}

void TXCustomPanel::SetBorderWidth(int value) {
    borderWidth_ = std::max(0, value);
    updateMargins();
}

void TXCustomPanel::SetShowCaption(bool value) {
    showCaption_ = value;
    update();
}

void TXCustomPanel::SetAlignment(Qt::Alignment value) {
    alignment_ = value;
    update();
}

void TXCustomPanel::SetParentBackground(bool value) {
    parentBackground_ = value;
    update();
}

// Adds up the bands paintEvent draws, so children stay clear of them: two bevels of width 2 around
// a border of 3 give 2 + 3 + 2 = 7 on each side. The repaint is needed even when the sum stays the
// same, as when a raised bevel becomes a lowered one.
void TXCustomPanel::updateMargins() {
    const int inset = (bevelOuter_ != bvNone ? bevelWidth_ : 0) + borderWidth_ +
                      (bevelInner_ != bvNone ? bevelWidth_ : 0);
    setContentsMargins(inset, inset, inset, inset);
    update();
}

TXCustomPanel::Colors TXCustomPanel::PanelColors() const {
    const TXStyleServices* services = SkinPaintingServices(this);
    // Colours for plain painting, in the order fill, light, dark; the style's palette replaces the
    // three below when there are services.
    Colors colors{Color(), SystemColorIn(services, kColorBtnHighlight),
                  SystemColorIn(services, kColorBtnShadow)};
    if (services) {
        // The style's panel element: its fill, and the edges of its bevel.
        const QPalette& palette = services->Palette();
        colors.Fill = palette.color(QPalette::Window);
        colors.Light = palette.color(QPalette::Light);
        colors.Dark = palette.color(QPalette::Dark);
        // With both edges in one colour the bevel becomes a flat line. Only the outer cut is
        // tested, and the inner bevel then uses the same colour.
        if (bevelOuter_ == bvSpace)
            colors.Light = colors.Dark = SystemColorIn(services, kColorWindowFrame);
    }
    return colors;
}

void TXCustomPanel::resizeEvent(QResizeEvent* event) {
    TXSkinnedContainer::resizeEvent(event);
    Fire(OnResize, this);
}

void TXCustomPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TXStyleServices* services = SkinPaintingServices(this);
    const Colors colors = PanelColors();
    // The parent background counts only while a style paints; otherwise the panel fills itself
    // whatever parentBackground_ says.
    const bool seeThrough = services && parentBackground_;
    QRect rect = this->rect();
    // Shares rect with the steps below. Each band takes its part off rect, so the order outer
    // bevel, border, inner bevel, fill must stay. With bevels of 1 and a border of 2, a 100 by 40
    // panel goes to 98 by 38, 94 by 34 and 92 by 32.
    auto bevel = [&](TXBevelCut cut) {
        if (cut == bvNone)
            return;
        if (cut == bvLowered)
            DrawFrame3D(painter, rect, colors.Dark, colors.Light, bevelWidth_);
        else
            DrawFrame3D(painter, rect, colors.Light, colors.Dark, bevelWidth_);
    };
    bevel(bevelOuter_);
    // When the parent shows through, the border is not painted but still taken off, so the inner
    // bevel and the caption stand in the same place either way.
    if (!seeThrough)
        DrawFrame3D(painter, rect, colors.Fill, colors.Fill, borderWidth_);
    else
        rect.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    bevel(bevelInner_);
    if (!seeThrough)
        painter.fillRect(rect, colors.Fill);
    if (showCaption_ && !Caption().isEmpty()) {
        painter.setFont(font());
        QColor text = palette().color(QPalette::WindowText);
        if (services && services->Palette().color(QPalette::WindowText).isValid())
            text = services->Palette().color(QPalette::WindowText);
        painter.setPen(text);
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment_);
        // No mnemonic flag is given, so "&" in a panel caption shows as it stands, unlike in the
        // group box.
        painter.drawText(rect, int(align) | Qt::TextSingleLine | Qt::TextExpandTabs, Caption());
    }
}

// Group box

void TXCustomGroupBox::DescribeProperties(host::PropertyList& list) {
    list.Add("Caption", &TXCustomGroupBox::Caption, &TXCustomGroupBox::SetCaption);
    list.Add("FrameStyle", &TXCustomGroupBox::frameStyleProp, &TXCustomGroupBox::setFrameStyleProp);
    list.Add("Transparent", &TXCustomGroupBox::Transparent, &TXCustomGroupBox::SetTransparent);
    list.Add("Ctl3D", &TXCustomGroupBox::Ctl3D, &TXCustomGroupBox::SetCtl3D);
}

TXCustomGroupBox::TXCustomGroupBox(host::Component* owner, QWidget* parent)
    : TXSkinnedContainer(owner, parent) {
    resize(185, 105);
    // Called for its side effect: the setter brings the widget's opaque-paint attribute in line
    // with transparent_.
    SetTransparent(false);
    frameChanged();
}

void TXCustomGroupBox::SetFrameStyle(TXFrameStyle value) {
    if (frameStyle_ == value)
        return;
    frameStyle_ = value;
    frameChanged();
}

void TXCustomGroupBox::SetTransparent(bool value) {
    transparent_ = value;
    // The attribute promises Qt that paintEvent covers every pixel. A transparent box skips its
    // fill, so the promise must be withdrawn or old pixels could remain behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

void TXCustomGroupBox::SetCtl3D(bool value) {
    if (ctl3D_ == value)
        return;
    ctl3D_ = value;
    frameChanged();
}

// Takes the caption line and the frame off rect. With a font height of 13 a 3D box loses 15 at the
// top and 2 on the other sides, a divider loses 14 at the top only, and an unframed box nothing.
// The caption line is taken off even when the caption is empty.
QRect TXCustomGroupBox::AdjustClientRect(const QRect& rect) const {
    QRect r = rect;
    const int h = QFontMetrics(font()).height();
    if (frameStyle_ == xfsGroupBox) {
        const int edge = ctl3D_ ? 2 : 1;
        r.setTop(r.top() + h);
        r.adjust(edge, edge, -edge, -edge);
    } else if (frameStyle_ == xfsDivider) {
        r.setTop(r.top() + h + 1);
    }
    return r;
}

QRect TXCustomGroupBox::CaptionRect() const {
    if (Caption().isEmpty())
        return QRect();
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(Caption());
    // The caption starts 8 pixels from the leading edge: in a right-to-left box 200 wide, a text
    // of 50 begins at 200 - 50 - 8 = 142.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - w - 8 : 8;
    return QRect(x, 0, w, metrics.height());
}

// Runs AdjustClientRect on a trial square to read its insets as margins. The square's last pixel
// is 999, so an inner right edge of 997 gives a margin of 2. The insets do not depend on the box's
// size, so resizing needs no new call. RequestAlign comes after the margins are set, so the
// children are placed by the new ones.
void TXCustomGroupBox::frameChanged() {
    const QRect inner = AdjustClientRect(QRect(0, 0, 1000, 1000));
    setContentsMargins(inner.left(), inner.top(), 999 - inner.right(), 999 - inner.bottom());
    update();
    RequestAlign();
}

// Runs for a changed caption. The old shortcut goes first: two shortcuts on the same key in one
// window are ambiguous to Qt, and neither would be activated.
void TXCustomGroupBox::CaptionChanged() {
    // The caption's accelerator selects the first control inside the box.
    delete std::exchange(accelerator_, nullptr);
    // "&Name" gives Alt+N; a caption without a mark gives an empty sequence, and the box is left
    // with no shortcut.
    const QKeySequence key = QKeySequence::mnemonic(Caption());
    if (!key.isEmpty()) {
        accelerator_ = new QShortcut(key, this);
        accelerator_->setContext(Qt::WindowShortcut);
        // Passing this as the context object ends the connection together with the box.
        QObject::connect(accelerator_, &QShortcut::activated, this, [this] {
            if (!isEnabled() || !isVisible())
                return;
            // Direct children are tried in the order Qt holds them, which need not be the tab
            // order, and controls nested deeper are not searched. If none can take the focus, the
            // key does nothing.
            for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible() && child->isEnabled() &&
                    child->focusPolicy() != Qt::NoFocus) {
                    child->setFocus(Qt::ShortcutFocusReason);
                    return;
                }
        });
    }
    frameChanged();
}

// The font height enters the top margin, and the layout direction moves the caption to the other
// side, so both call for a new frame.
void TXCustomGroupBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        frameChanged();
}

void TXCustomGroupBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The frame and the divider run to the far edges, so a new size needs the whole box redrawn
    // and not just the strip it gained.
    update();
}

void TXCustomGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    const TXStyleServices* services = SkinPaintingServices(this);
    const QRect caption = CaptionRect();
    // Taken from the font and not from the caption rectangle, so the frame keeps its place when
    // the caption is empty.
    const int h = QFontMetrics(font()).height();
    // Strips a copy, because remove edits in place and the stored caption must keep its mark for
    // the shortcut.
    const QString text = QString(Caption()).remove(QLatin1Char('&'));
    auto drawCaption = [&](const QColor& color) {
        if (caption.isEmpty())
            return;
        painter.setPen(color);
        painter.drawText(caption, Qt::AlignLeft | Qt::TextSingleLine, text);
    };
    if (!transparent_)
        painter.fillRect(rect(), services ? services->Palette().color(QPalette::Window)
                                          : palette().color(QPalette::Window));
    if (services) {
        const QPalette& pal = services->Palette();
        if (frameStyle_ == xfsDivider) {
            // An empty caption has right() = -1 and bottom() = -1: the line then starts at the
            // scaled gap from the left edge, and std::max keeps the area one text line high.
            DrawThemedDivider(painter, services,
                              QRect(QPoint(caption.right() + 1 + XCore::ScaleDPI(6), caption.top()),
                                    QPoint(width() - 1, std::max(caption.bottom(), h - 1))));
        } else if (frameStyle_ == xfsGroupBox) {
            QStyleOptionFrame option;
            option.initFrom(this);
            option.palette = pal;
            // The frame begins at half the font height, so its top line runs through the middle of
            // the caption: at height 13 it starts at 6.
            option.rect = QRect(0, h / 2, width(), height() - h / 2);
            option.lineWidth = 1;
            option.features = QStyleOptionFrame::None;
            painter.save();
            // Cuts the caption, with 2 pixels on either side, out of the frame so that the line
            // does not run through the text. The clip has to be undone before drawCaption, which
            // draws in that very area.
            QRegion clip(rect());
            if (!caption.isEmpty())
                clip -= caption.adjusted(-2, 0, 2, 0);
            painter.setClipRegion(clip);
            services->Style()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, this);
            painter.restore();
        }
        if (frameStyle_ != xfsNone)
            drawCaption(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                  QPalette::WindowText));
        return;
    }
    if (frameStyle_ == xfsNone) {
        painter.fillRect(rect(), SystemColorIn(nullptr, kColorWindow));
        return;
    }
    if (frameStyle_ == xfsGroupBox) {
        painter.save();
        QRegion clip(rect());
        if (!caption.isEmpty())
            clip -= caption;
        painter.setClipRegion(clip);
        // With a one-pixel pen drawRect covers one pixel more than the given width and height,
        // hence the -1: a rectangle 10 wide is drawn 10 wide.
        auto frame = [&](const QRect& r, const QColor& c) {
            painter.setPen(c);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        };
        // Two outlines one pixel apart make an etched line. The shadow is drawn second and wins
        // where they cross. Together they are 2 pixels thick and the flat frame is 1, matching the
        // edge in AdjustClientRect.
        if (ctl3D_) {
            frame(QRect(QPoint(1, h / 2 + 1), QPoint(width() - 1, height() - 1)),
                  SystemColorIn(nullptr, kColorBtnHighlight));
            frame(QRect(QPoint(0, h / 2), QPoint(width() - 2, height() - 2)),
                  SystemColorIn(nullptr, kColorBtnShadow));
        } else {
            frame(QRect(0, h / 2, width(), height() - h / 2),
                  SystemColorIn(nullptr, kColorWindowFrame));
        }
        painter.restore();
    } else {
        const QColor base = Color();
        // Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 255 + 128
        // * 256 = 33023.
        DrawColorDivider(painter, host::TColor(base.red() | base.green() << 8 | base.blue() << 16),
                         QRect(QPoint(caption.right() + 1 + XCore::ScaleDPI(6), caption.top()),
                               QPoint(width() - 1, std::max(caption.bottom(), h - 1))));
    }
    // Comes after the painter is restored, as the frame's clip leaves out the caption's area.
    drawCaption(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
}

// Scroll box

TXScrollBox::TXScrollBox(host::Component* owner, QWidget* parent)
    : QScrollArea(parent), XCore::TXComponent(owner), TXControlProps(this) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
    auto* page = new QWidget;
    new TXAlignLayout(page);
    // The scroll area takes ownership of the page, so the destructor frees only the skin.
    setWidget(page);
    // The page keeps its own size, and scrolling begins when it outgrows the viewport; a page
    // resized to the viewport would have nothing to scroll.
    setWidgetResizable(false);
    // The page and the viewport are stock widgets with no paint code of their own here, so their
    // background is painted from eventFilter.
    page->installEventFilter(this);
    viewport()->installEventFilter(this);
    // Both bars follow the thumb while it is dragged.
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
}

TXScrollBox::~TXScrollBox() {
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

QColor TXScrollBox::BackgroundColor() const {
    if (const TXStyleServices* services = SkinPaintingServices(this))
        return services->Palette().color(QPalette::Window);
    return palette().color(QPalette::Window);
}

void TXScrollBox::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    // Fired after the base has moved the contents, so a handler sees the new position.
    Fire(OnScroll, this);
}

// A new size changes which part of the page shows, so OnScroll fires here too; handlers must
// expect it without the position having changed.
void TXScrollBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    Fire(OnScroll, this);
}

bool TXScrollBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && (watched == widget() || watched == viewport())) {
        auto* target = static_cast<QWidget*>(watched);
        // The painter ends with this block, before the target's own paint handling opens another
        // one on the same widget.
        QPainter painter(target);
        painter.fillRect(target->rect(), BackgroundColor());
        // False lets the paint event go on to the target, which then draws over the background.
        return false;
    }
    // Other events must reach the base class, which watches the page for size changes to keep the
    // scroll bars right.
    return QScrollArea::eventFilter(watched, event);
}

} // namespace XLoom
