/*
 * Draws a text caption on a widget, fits the widget to that text, and builds a clickable link and
 * a shadowed caption on the same base. Setters that change the text's extent call AdjustBounds,
 * which measures the caption, adds ExtraExtent and sets new bounds; setters that change only the
 * look just ask for a repaint. Painting runs from paintEvent through the virtual DoDrawText to
 * DrawCaption, so descendants can swap the colour or add a pass without touching the text layout.
 * TextFlags serves both measuring and drawing, which keeps the two in agreement. A left press and
 * release inside the label end in the virtual Click, which the link label extends.
 */
#include "appframe/controls/labels.h"

#include "appframe/skin/interface_fonts.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "core/app/core_app.h"
#include "core/files/kw_system.h"
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "host/property_info.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace XLoom {

// The _PROPS form goes with the classes that have a DescribeProperties of their own; TXLabel adds
// no properties and takes the plain form.
X_DEFINE_CLASS_PROPS(TXCustomLabel)
X_DEFINE_CLASS(TXLabel)
X_DEFINE_CLASS_PROPS(TXLinkLabel)
X_DEFINE_CLASS_PROPS(TXEffectLabel)

namespace {

// Limit for measuring: 1 << 20 is 1048576 pixels, wide enough not to cut an ordinary line and
// still far from int overflow when Qt adds offsets to it.
constexpr int kUnbounded = 1 << 20;

// The link font is interface font 7: the link colour, not underlined (hovering underlines).
constexpr int kLinkFontNumber = 7;

} // namespace

void TXCustomLabel::DescribeProperties(host::PropertyList& list) {
    list.Add("Caption", &TXCustomLabel::Caption, &TXCustomLabel::SetCaption);
    list.Add("WordWrap", &TXCustomLabel::WordWrap, &TXCustomLabel::SetWordWrap);
    list.Add("ShowAccelChar", &TXCustomLabel::ShowAccelChar, &TXCustomLabel::SetShowAccelChar);
    list.AddEnum("Ellipsis", &TXCustomLabel::ellipsisProp, &TXCustomLabel::setEllipsisProp,
                 {"xepNone", "xepPathEllipsis", "xepEndEllipsis", "xepWordEllipsis"});
    list.Add("VerticalAutoSize", &TXCustomLabel::VerticalAutoSize,
             &TXCustomLabel::SetVerticalAutoSize);
}

TXCustomLabel::TXCustomLabel(host::Component* owner, QWidget* parent)
    : TXGraphicControl(owner, parent) {
    // The destructor removes this same pair of aspect class and handler, so the two calls must
    // change together.
    Skin()->AddObserver(TXSkinChangedAspect::StaticClass(),
                        XCore::TXNotifyEvent(this, &TXCustomLabel::skinChanged));
    // Labels start out following their text, so an ellipsis has no effect until AutoSize is turned
    // off (see TextToDraw).
    SetAutoSize(true);
}

TXCustomLabel::~TXCustomLabel() {
    if (TXControlSkin* skin = Skin())
        skin->RemoveObserver(TXSkinChangedAspect::StaticClass(),
                             XCore::TXNotifyEvent(this, &TXCustomLabel::skinChanged));
}

void TXCustomLabel::skinChanged(XCore::IXNotification*) {
    update();
}

// The repaint is asked for even after AdjustBounds: a new text of the same size leaves the bounds
// as they were, and the old text would stay on screen.
void TXCustomLabel::SetCaption(const QString& value) {
    if (caption_ == value)
        return;
    caption_ = value;
    AdjustBounds();
    update();
}

// Vertical bits are dropped because layout_ alone decides the vertical place: AlignRight |
// AlignTop is stored as AlignRight. The extent of the text does not depend on alignment, so
// nothing is measured again.
void TXCustomLabel::SetAlignment(Qt::Alignment value) {
    alignment_ = value & Qt::AlignHorizontal_Mask;
    update();
}

void TXCustomLabel::SetLayout(TXTextLayout value) {
    layout_ = value;
    update();
}

void TXCustomLabel::SetWordWrap(bool value) {
    if (wordWrap_ == value)
        return;
    wordWrap_ = value;
    AdjustBounds();
    update();
}

void TXCustomLabel::SetShowAccelChar(bool value) {
    if (showAccelChar_ == value)
        return;
    showAccelChar_ = value;
    AdjustBounds();
    update();
}

// No resizing here: MeasureText works on the full caption, and with AutoSize on the ellipsis is
// ignored.
void TXCustomLabel::SetEllipsis(TXEllipsis value) {
    ellipsis_ = value;
    update();
}

void TXCustomLabel::SetVerticalAutoSize(bool value) {
    if (verticalAutoSize_ == value)
        return;
    verticalAutoSize_ = value;
    AdjustBounds();
}

// An unset colour is looked up at call time, so a later palette change shows without anything
// being stored.
QColor TXCustomLabel::FontColor() const {
    return fontColor_.isValid() ? fontColor_ : palette().color(QPalette::WindowText);
}

void TXCustomLabel::SetFontColor(const QColor& value) {
    fontColor_ = value;
    update();
}

int TXCustomLabel::TextFlags() const {
    // In a right-to-left layout visualAlignment turns left into right and the reverse, unless
    // AlignAbsolute is set, which the mask in SetAlignment lets through.
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment_)) | Qt::TextExpandTabs;
    flags |= layout_ == tlTop      ? Qt::AlignTop
             : layout_ == tlBottom ? Qt::AlignBottom
                                   : Qt::AlignVCenter;
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    if (showAccelChar_)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

QRect TXCustomLabel::MeasureText() const {
    // An empty caption (or a lone mnemonic mark) measures as one blank: one line high.
    QString text = caption_;
    if (text.isEmpty() || (showAccelChar_ && text == QStringLiteral("&")))
        text += u' ';
    // Wrapping measures at the present width, so that width must be set before the height can be
    // right. A label of width 0 is measured at 1 pixel, which keeps the rectangle from being
    // empty.
    const QRect within(0, 0, wordWrap_ ? std::max(width(), 1) : kUnbounded, kUnbounded);
    // Without its vertical flags the text is measured from the top of the tall box instead of
    // being centred in it or pushed to its bottom.
    return fontMetrics().boundingRect(within, TextFlags() & ~Qt::AlignVertical_Mask, text);
}

QSize TXCustomLabel::AutoSizeExtent() const {
    return MeasureText().size() + ExtraExtent();
}

// Does nothing unless one of the two auto-size modes is on. When both are on, the vertical one
// wins and the width stays. adjusting_ stops re-entry: SetBounds can lead to resizeEvent, which
// calls this method again.
void TXCustomLabel::AdjustBounds() {
    if ((!AutoSize() && !verticalAutoSize_) || adjusting_)
        return;
    adjusting_ = true;
    const QSize measured = AutoSizeExtent();
    // The size the label takes is also the one its anchors keep from now on.
    if (verticalAutoSize_) {
        SetBounds(QRect(x(), y(), width(), measured.height()));
    } else {
        int left = x();
        // Right-aligned text keeps its right edge. At x 100 and width 50 a text measured 80 wide
        // gives left = 100 - (80 - 50) = 70, and the right edge stays at 150. The test uses the
        // visual alignment, so a left-aligned label in a right-to-left layout grows leftwards too.
        if (QStyle::visualAlignment(layoutDirection(), alignment_) & Qt::AlignRight)
            left -= measured.width() - width();
        SetBounds(QRect(left, y(), measured.width(), measured.height()));
    }
    adjusting_ = false;
}

QString TXCustomLabel::TextToDraw(const QFontMetrics& metrics, const QRect& bounds) const {
    // With AutoSize on the box is fitted to the text, so there is nothing to shorten.
    if (ellipsis_ == xepNone || AutoSize())
        return caption_;
    if (wordWrap_ && (ellipsis_ == xepEndEllipsis || ellipsis_ == xepWordEllipsis)) {
        // Words are never broken: a single line that is still too wide is shortened.
        const QString text = ShortenWrappedText(metrics, caption_, bounds, TextFlags());
        // A text no taller than one font line stands on a single line, and only then can it be
        // elided by width; a taller one is returned as ShortenWrappedText left it.
        const int height = WrappedTextHeight(metrics, text, bounds.width(), TextFlags());
        return height <= metrics.height() ? ElideLine(metrics, text, bounds.width(), ellipsis_)
                                          : text;
    }
    // Reached for a wrapped path ellipsis, which leaves the caption whole.
    if (wordWrap_)
        return caption_;
    return ElideLines(metrics, caption_, bounds.width(), ellipsis_);
}

// The font is set before fontMetrics is read, so the shortening measures with the same font that
// then draws.
void TXCustomLabel::DrawCaption(QPainter& painter, const QRect& bounds, const QColor& color) const {
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(bounds, TextFlags(), TextToDraw(painter.fontMetrics(), bounds));
}

QColor TXCustomLabel::TextColor() const {
    return FontColor();
}

// A disabled label bypasses the virtual TextColor, so a disabled link takes the disabled palette
// colour and not its link colour.
void TXCustomLabel::DoDrawText(QPainter& painter, const QRect& bounds) {
    DrawCaption(painter, bounds,
                isEnabled() ? TextColor()
                            : palette().color(QPalette::Disabled, QPalette::WindowText));
}

void TXCustomLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!ParentColor())
        painter.fillRect(rect(), Color());
    DoDrawText(painter, rect());
}

// The font feeds MeasureText, so a new one calls for a new size. The link label relies on this:
// its setFont calls, hovering included, come back here.
void TXCustomLabel::changeEvent(QEvent* event) {
    TXGraphicControl::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

void TXCustomLabel::resizeEvent(QResizeEvent* event) {
    // Changes of height alone are left out, so the height AdjustBounds sets does not call for
    // another measuring.
    const bool widthChanged = event->size().width() != event->oldSize().width();
    TXGraphicControl::resizeEvent(event);
    // Wrapped text takes a new height when the width changes.
    if (widthChanged && verticalAutoSize_ && wordWrap_)
        AdjustBounds();
}

void TXCustomLabel::mousePressEvent(QMouseEvent* event) {
    // Remembers that the press was made with the left button. Pressing another button before the
    // release clears it, and no click follows.
    pressed_ = event->button() == Qt::LeftButton;
    TXGraphicControl::mousePressEvent(event);
}

void TXCustomLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The click is decided first and Click runs last, so a handler finds the press already cleared
    // and the base class done with the event.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    TXGraphicControl::mouseReleaseEvent(event);
    if (click)
        Click();
}

void TXCustomLabel::Click() {
    Fire(OnClick, this);
}

// Link label

namespace {

bool HasScheme(const QString& text, QLatin1String scheme) {
    return text.startsWith(scheme, Qt::CaseInsensitive);
}

} // namespace

// Spaces around the link are ignored. "user@host" becomes "mailto:user@host", while a bare host
// name with no "@" gives an empty string.
QString LinkLabelTarget(const QString& link) {
    const QString text = link.trimmed();
    if (HasScheme(text, QLatin1String("mailto:")) || HasScheme(text, QLatin1String("http://")) ||
        HasScheme(text, QLatin1String("https://")))
        return text;
    // A text with a scheme of another kind ("file:", "ftp://") is never opened.
    const qsizetype colon = text.indexOf(u':');
    // A colon counts as the end of a scheme only when something stands before it and that part has
    // no "@": "x:a@b" is refused, while "a@b:c" still passes as a mail address.
    const bool schemeLike = colon > 0 && !text.left(colon).contains(u'@');
    if (text.contains(u'@') && !schemeLike && !text.contains(u'/') && !text.contains(u'\\'))
        return QStringLiteral("mailto:") + text;
    return QString();
}

QColor PickLinkColor(bool systemStyle, const QColor& hotText, const QColor& normalText,
                     const QColor& highlight, const QColor& linkFont) {
    if (systemStyle)
        return linkFont;
    // Grey means three equal channels: 128,128,128 falls through to the highlight colour, while
    // 0,0,238 is returned if it differs from the normal text.
    const bool grey = hotText.red() == hotText.green() && hotText.green() == hotText.blue();
    if (hotText != normalText && !grey)
        return hotText;
    return highlight;
}

void TXLinkLabel::DescribeProperties(host::PropertyList& list) {
    list.Add("ActionCode", &TXLinkLabel::ActionCode, &TXLinkLabel::SetActionCode);
    list.Add("Link", &TXLinkLabel::Link, &TXLinkLabel::SetLink);
}

TXLinkLabel::TXLinkLabel(host::Component* owner, QWidget* parent) : TXCustomLabel(owner, parent) {
    takeLinkFont();
}

// Runs at construction, after loading and after scaling. The underline follows underMouse, so
// taking the font again while the pointer is over the label keeps the hover look.
void TXLinkLabel::takeLinkFont() {
    const TXInterfaceFont& link = InterfaceFont(kLinkFontNumber);
    QFont f = link.Font;
    f.setUnderline(underMouse());
    setFont(f);
    linkFontColor_ = StyleServicesOf(this)->SystemColor(link.Color);
}

void TXLinkLabel::Loaded() {
    takeLinkFont();
}

void TXLinkLabel::ChangeScale(int m, int d) {
    TXCustomLabel::ChangeScale(m, d);
    // Comes after the base scaling, so the interface font replaces whatever font that step leaves.
    takeLinkFont();
}

QColor TXLinkLabel::LinkColor() const {
    const TXStyleServices* services = StyleServicesOf(this);
    const QPalette& p = services->Palette();
    // A palette has no text colours per control state: the hot-tracking colour (the link
    // role) stands for the hot text, the window text for the normal one.
    return PickLinkColor(services->IsSystemStyle(), p.color(QPalette::Active, QPalette::Link),
                         p.color(QPalette::Active, QPalette::WindowText),
                         services->SystemColor(clHighlight), linkFontColor_);
}

QColor TXLinkLabel::TextColor() const {
    return LinkColor();
}

void TXLinkLabel::enterEvent(QEnterEvent* event) {
    TXCustomLabel::enterEvent(event);
    // Changes a copy of the current font, so only the underline differs and its size and family
    // stay.
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void TXLinkLabel::leaveEvent(QEvent* event) {
    TXCustomLabel::leaveEvent(event);
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
}

void TXLinkLabel::Click() {
    // Link takes precedence over ActionCode even when it yields no target: Link "file:x" with
    // ActionCode 5 opens nothing and posts nothing. OnClick still runs after either branch.
    if (!link_.isEmpty()) {
        const QString target = LinkLabelTarget(link_);
        if (XCore::TXKWSystem* system = XCore::KWSystem(); system && !target.isEmpty()) {
            if (HasScheme(target, QLatin1String("mailto:")))
                system->SendMail(target);
            else
                system->OpenDocument(target);
        }
    } else if (actionCode_ != 0) {
        // Posted: the subscribers hear of the action later, on the main thread.
        if (XCore::TXKWCoreApp* app = XCore::KWCoreApp(); app && app->Engine())
            app->Engine()->PostNotification(
                XCore::CreateNotification(new XCore::TXActionAspect(actionCode_)));
    }
    TXCustomLabel::Click();
}

// Effect label

void TXEffectLabel::DescribeProperties(host::PropertyList& list) {
    list.Add("ShadowColor", &TXEffectLabel::ShadowColor, &TXEffectLabel::SetShadowColor);
    list.Add("ShadowDistance", &TXEffectLabel::ShadowDistance, &TXEffectLabel::SetShadowDistance);
}

void TXEffectLabel::SetShadowColor(host::TColor value) {
    shadowColor_ = value;
    update();
}

void TXEffectLabel::SetShadowDistance(int value) {
    if (shadowDistance_ == value)
        return;
    shadowDistance_ = value;
    AdjustBounds();
    update();
}

// A text measured 60 by 13 with distance 2 makes the label 62 by 15, which leaves room for the
// offset copy.
QSize TXEffectLabel::ExtraExtent() const {
    return QSize(shadowDistance_, shadowDistance_);
}

void TXEffectLabel::DoDrawText(QPainter& painter, const QRect& bounds) {
    // A disabled label loses its shadow and is drawn once, in the disabled colour.
    if (shadowDistance_ == 0 || !isEnabled()) {
        TXLabel::DoDrawText(painter, bounds);
        return;
    }
    const QColor shadow = StyleServicesOf(this)->SystemColor(shadowColor_);
    // The shadow goes first so that the text covers it. Both passes use bounds of the same size,
    // so they wrap and shorten alike and differ only in offset and colour.
    DrawCaption(painter, bounds.translated(shadowDistance_, shadowDistance_), shadow);
    DrawCaption(painter, bounds, TextColor());
}

} // namespace XLoom
