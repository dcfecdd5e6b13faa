/*
 * Gives a form its look from skin data and keeps that look in step with its state. TXFormStyle
 * stores the options and hands changes to its form, or to the form of the dialog that owns it.
 * TXForm finds skin data by name in ResolveSkin and applies it in ApplySkin, which either lets the
 * data paint the frame of a borderless window or restores the ordinary frame. TXCustomFormSkinData
 * supplies the borders, colours and hit codes for that. An optional second form, the shadow,
 * follows the first in position, visibility and colour.
 */
#include "appframe/forms/skinned_form.h"

#include "appframe/controls/control_regions.h"
#include "appframe/forms/form_frame.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/event_path.h"
#include "appframe/window/message_event.h"
#include "core/files/screen_metrics.h"
#include "host/meta_class.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXCustomFormSkinData)
X_DEFINE_CLASS_PROPS(TXFormStyle)
X_DEFINE_CLASS(TXForm)

using XCore::ScaleDPI;

// The skin data

void TXCustomFormSkinData::DescribeProperties(host::PropertyList& list) {
    list.Add("CaptionClassName", &TXCustomFormSkinData::CaptionClassName,
             &TXCustomFormSkinData::SetCaptionClassName);
    list.Add("AlphaStyle", &TXCustomFormSkinData::AlphaStyle, &TXCustomFormSkinData::SetAlphaStyle)
        .defaultValue = false;
    list.Add("AlphaColor", &TXCustomFormSkinData::AlphaColor);
    list.Add("Color", &TXCustomFormSkinData::Color);
    list.Add("CaptionColor", &TXCustomFormSkinData::CaptionColor);
    list.Add("Border", &TXCustomFormSkinData::Border);
}

void TXCustomFormSkinData::AfterConstruction() {
    TXSkinData::AfterConstruction();
    alphaColor_ = host::Construct<TXFormColorData>();
    color_ = host::Construct<TXFormColorData>();
    captionColor_ = host::Construct<TXActiveColorData>();
    border_ = host::Construct<TXBorders>();
}

TXCustomFormSkinData::~TXCustomFormSkinData() {
    for (host::Object* part :
         std::initializer_list<host::Object*>{alphaColor_, color_, captionColor_, border_})
        if (part)
            part->Free();
}

// Turns the designed border widths into screen pixels, in place. A second call would scale them
// again: at 150 percent 8 becomes 12, then 18.
void TXCustomFormSkinData::Loaded() {
    border_->BeginUpdate();
    border_->SetLeft(ScaleDPI(border_->Left()));
    border_->SetTop(ScaleDPI(border_->Top()));
    border_->SetRight(ScaleDPI(border_->Right()));
    border_->SetBottom(ScaleDPI(border_->Bottom()));
    border_->EndUpdate();
}

void TXCustomFormSkinData::AdjustClientRect(QWidget*, QRect& rect) {
    rect.adjust(border_->Left(), border_->Top(), -border_->Right(), -border_->Bottom());
}

void TXCustomFormSkinData::PaintFrame(QWidget* form, QPainter& painter) {
    // A TXForm reports its own flag, which its event handler sets before it recolours the form;
    // any other widget is asked through Qt.
    const auto* skinned = dynamic_cast<const TXForm*>(form);
    const bool active = skinned ? skinned->Active() : form->isActiveWindow();
    const TXStyleServices* services = StyleServicesOf(form);
    painter.fillRect(form->rect(),
                     services->SystemColor(active ? color_->ColOn() : color_->ColOff()));
    // The title in the caption band above the client area.
    if (border_->Top() <= 0)
        return;
    painter.setFont(form->font());
    painter.setPen(
        services->SystemColor(active ? captionColor_->ColOn() : captionColor_->ColOff()));
    // Leaves 6 scaled pixels free at both ends. Unscaled, a form 300 wide with side borders of 4
    // gets a band that starts at 10 and is 300 - 8 - 12 = 280 wide.
    const QRect caption(border_->Left() + ScaleDPI(6), 0,
                        form->width() - border_->Left() - border_->Right() - ScaleDPI(12),
                        border_->Top());
    painter.drawText(
        caption, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(form->windowTitle(), Qt::ElideRight, caption.width()));
}

TXHitCode TXCustomFormSkinData::HitTest(QWidget* form, const QPoint& point) {
    const auto* skinned = dynamic_cast<const TXForm*>(form);
    // The style's border is asked, not the window's, because the window itself is borderless while
    // skin data is in use. A widget that is not a TXForm counts as not sizeable.
    const bool sizeable = skinned && skinned->XStyle()->BorderStyle() == bsSizeable;
    const int frame = XCore::ScreenMetrics().System.Frame;
    return FormSkinHitTest(sizeable, form->size(), point, QSize(frame, frame), border_->Top());
}

TXHitCode FormSkinHitTest(bool sizeable, QSize size, QPoint point, QSize frame, int borderTop) {
    const int x = point.x(), y = point.y(), w = size.width(), h = size.height();
    // The sides are tested before top and bottom so that the corners win. On a form 200 by 150
    // with a frame of 8 and a top border of 30, (3, 5) is htTopLeft, (50, 5) is htTop and (50, 20)
    // is htCaption; when the form is not sizeable, (50, 5) is htCaption too.
    if (sizeable) {
        const bool top = y < frame.height(), bottom = h - y < frame.height();
        if (x < frame.width())
            return top ? htTopLeft : bottom ? htBottomLeft : htLeft;
        if (w - x < frame.width())
            return top ? htTopRight : bottom ? htBottomRight : htRight;
        if (top)
            return htTop;
        if (bottom)
            return htBottom;
    }
    // A form that cannot be sized still moves by its caption.
    return y < borderTop ? htCaption : htClient;
}

// The options

void TXFormStyle::DescribeProperties(host::PropertyList& list) {
    list.Add("SkinData", &TXFormStyle::SkinData, &TXFormStyle::SetSkinData);
    list.Add("SkinDataName", &TXFormStyle::SkinDataName, &TXFormStyle::SetSkinDataName);
    list.Add("SkinStyle", &TXFormStyle::SkinStyle, &TXFormStyle::SetSkinStyle);
    list.AddEnum("BorderStyle", &TXFormStyle::BorderStyle, &TXFormStyle::SetBorderStyle,
                 {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})
        .defaultValue = qint64(bsSizeable);
    list.AddEnum("Position", &TXFormStyle::Position, &TXFormStyle::SetPosition,
                 {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                  "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"})
        .defaultValue = qint64(poDesigned);
    list.AddEnum("DefaultMonitor", &TXFormStyle::DefaultMonitor, &TXFormStyle::SetDefaultMonitor,
                 {"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"})
        .defaultValue = qint64(dmActiveForm);
    list.Add("optShowTaskBar", &TXFormStyle::OptShowTaskBar, &TXFormStyle::SetOptShowTaskBar)
        .defaultValue = true;
}

// Null while the dialog has no form or its form is not a TXForm; a change is then just stored.
TXFormStyle* TXFormStyle::dialogFormStyle() const {
    if (auto* dialog = dynamic_cast<IXStyledDialog*>(dialog_))
        if (auto* form = dynamic_cast<TXForm*>(dialog->DialogForm()))
            return form->XStyle();
    return nullptr;
}

// Stores a changed value, then applies it to the owning form or repeats it on the options of
// the owning dialog's form.
template <typename V, typename Apply, typename Repeat>
void TXFormStyle::store(V& field, const V& value, Apply apply, Repeat repeat) {
    // Also ends the round trip between form and options: TXForm::SetBorderStyle stores here, apply
    // calls the form's setter again, and that second call finds the value equal and stops. The
    // field therefore has to be written before apply runs.
    if (field == value)
        return;
    field = value;
    if (form_)
        apply(*form_);
    else if (TXFormStyle* style = dialogFormStyle())
        repeat(*style);
}

void TXFormStyle::SetSkinData(TXCustomFormSkinData* value) {
    if (skinData_ == value)
        return;
    skinData_ = value;
    if (form_)
        form_->SkinDataChanged();
    else if (TXFormStyle* style = dialogFormStyle())
        style->SetSkinData(value);
}

void TXFormStyle::skinDataGone() {
    if (form_)
        form_->SkinDataChanged();
}

void TXFormStyle::SetSkinDataName(const QString& value) {
    store(
        skinDataName_, value, [](TXForm& f) { f.ResolveSkin(); },
        [&value](TXFormStyle& s) { s.SetSkinDataName(value); });
}

void TXFormStyle::SetSkinStyle(const QString& value) {
    store(
        skinStyle_, value, [](TXForm& f) { f.ResolveSkin(); },
        [&value](TXFormStyle& s) { s.SetSkinStyle(value); });
}

void TXFormStyle::SetBorderStyle(TFormBorderStyle value) {
    store(
        borderStyle_, value, [value](TXForm& f) { f.SetBorderStyle(value); },
        [value](TXFormStyle& s) { s.SetBorderStyle(value); });
}

void TXFormStyle::SetPosition(TPosition value) {
    store(
        position_, value, [value](TXForm& f) { f.SetPosition(value); },
        [value](TXFormStyle& s) { s.SetPosition(value); });
}

void TXFormStyle::SetDefaultMonitor(TXDefaultMonitor value) {
    store(
        defaultMonitor_, value, [value](TXForm& f) { f.SetDefaultMonitor(value); },
        [value](TXFormStyle& s) { s.SetDefaultMonitor(value); });
}

void TXFormStyle::SetOptShowTaskBar(bool value) {
    store(
        optShowTaskBar_, value, [value](TXForm& f) { f.SetShowTaskBar(value); },
        [value](TXFormStyle& s) { s.SetOptShowTaskBar(value); });
}

// Just stored: the class takes effect the next time ApplySkin runs.
void TXFormStyle::SetCaptionFrameClass(const host::MetaClass* value) {
    captionFrameClass_ = value;
}

void TXFormStyle::Assign(host::Persistent* source) {
    auto* other = dynamic_cast<TXFormStyle*>(source);
    if (!other) {
        XCore::TXPersistent::Assign(source);
        return;
    }
    SetBorderStyle(other->BorderStyle());
    SetPosition(other->Position());
    SetDefaultMonitor(other->DefaultMonitor());
    SetOptShowTaskBar(other->OptShowTaskBar());
    // Comes before the skin data, whose change makes the form build its caption frame from this
    // class.
    SetCaptionFrameClass(other->CaptionFrameClass());
    SetSkin(other->Skin());
    SetSkinData(other->SkinData());
    // The names come last: with an owning form a changed one resolves skin and data again, which
    // may replace the two pointers copied above.
    SetSkinDataName(other->SkinDataName());
    SetSkinStyle(other->SkinStyle());
}

void TXFormStyle::AssignTo(host::Persistent* dest) {
    auto* form = dynamic_cast<TXWinForm*>(dest);
    if (!form) {
        XCore::TXPersistent::AssignTo(dest);
        return;
    }
    form->SetBorderStyle(borderStyle_);
    form->SetPosition(position_);
    form->SetDefaultMonitor(defaultMonitor_);
    form->SetShowTaskBar(optShowTaskBar_);
}

// The form

TXForm::TXForm(host::Component* owner, QWidget* parent) : TXWinForm(owner, parent) {
    xStyle_ = host::Construct<TXFormStyle>();
    xStyle_->SetOwnerForm(this);
    fadeTimer_.setInterval(10);
    QObject::connect(&fadeTimer_, &QTimer::timeout, this, [this] { fadeStep(); });
}

TXForm::~TXForm() {
    fadeTimer_.stop();
    // Unlinked before it is freed, so that the options no longer reach a form that is being
    // destroyed.
    xStyle_->SetOwnerForm(nullptr);
    xStyle_->Free();
}

void TXForm::AfterConstruction() {
    TXWinForm::AfterConstruction();
    ResolveSkin();
}

void TXForm::SetNoActivate(bool value) {
    noActivate_ = value;
    setAttribute(Qt::WA_ShowWithoutActivating, value);
    // Changing a window flag hides a visible window in Qt, so the state is read first and the form
    // shown again after.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, value);
    if (visible)
        show();
}

// Looks up the skin by style name and the data by its own name; an empty data name or a missing
// skin leaves the form without data and so with the ordinary frame.
void TXForm::ResolveSkin() {
    XSkin::TXSkin* skin = FindFormSkin(xStyle_->SkinStyle());
    xStyle_->SetSkin(skin);
    TXCustomFormSkinData* data = nullptr;
    if (skin && !xStyle_->SkinDataName().isEmpty())
        data = static_cast<TXCustomFormSkinData*>(
            skin->FindSkinData(xStyle_->SkinDataName(), TXCustomFormSkinData::StaticClass()));
    // SetSkinData reaches ApplySkin through SkinDataChanged when the data differs. With the same
    // data it would return early, so ApplySkin is called directly, as the skin itself may have
    // changed.
    if (data != xStyle_->SkinData())
        xStyle_->SetSkinData(data);
    else
        ApplySkin();
}

void TXForm::SkinDataChanged() {
    if (!IsDestroying())
        ApplySkin();
}

void TXForm::SetBorderStyle(TFormBorderStyle value) {
    if (!xStyle_)
        return TXWinForm::SetBorderStyle(value);
    xStyle_->SetBorderStyle(value);
    // Skin data that paints the frame keeps the window without one.
    TXWinForm::SetBorderStyle(xStyle_->SkinData() ? bsNone : xStyle_->BorderStyle());
}

void TXForm::SetPosition(TPosition value) {
    if (xStyle_)
        xStyle_->SetPosition(value);
    TXWinForm::SetPosition(value);
    if (shadow_)
        shadow_->SetPosition(value);
}

void TXForm::SetDefaultMonitor(TXDefaultMonitor value) {
    if (xStyle_)
        xStyle_->SetDefaultMonitor(value);
    TXWinForm::SetDefaultMonitor(value);
    if (shadow_)
        shadow_->SetDefaultMonitor(value);
}

// Replaces the caption control. A class set on the style wins over the class name in the skin
// data; with neither, or with a class that makes no widget, the form has none.
void TXForm::recreateCaptionFrame() {
    delete captionFrame_.data();
    TXCustomFormSkinData* data = xStyle_->SkinData();
    const host::MetaClass* cls = xStyle_->CaptionFrameClass();
    if (!cls && data && !data->CaptionClassName().isEmpty())
        cls = host::FindRegisteredClass(data->CaptionClassName());
    if (!cls)
        return;
    // NewInstance gives an object whose construction is still to be completed; its type is checked
    // first, so a wrong one is dropped before it joins the form.
    host::Object* made = cls->NewInstance();
    auto* frame = dynamic_cast<QWidget*>(made);
    if (!frame) {
        delete made;
        return;
    }
    host::CompleteConstruction(made);
    if (auto* component = dynamic_cast<host::Component*>(made))
        InsertComponent(component);
    frame->setParent(this);
    if (auto* props = dynamic_cast<TXControlProps*>(made))
        props->SetAlign(alTop);
    if (auto* caption = dynamic_cast<IXCaptionFrame*>(made))
        caption->SetStandalone(data == nullptr);
    frame->show();
    captionFrame_ = frame;
}

// Reads active_, so event sets that flag before it calls this. Without data the palette is left to
// ApplySkin, which resets it.
void TXForm::applyColor() {
    TXCustomFormSkinData* data = xStyle_->SkinData();
    if (!data)
        return;
    const TXStyleServices* services = StyleServicesOf(this);
    QPalette p = palette();
    p.setColor(QPalette::Window,
               services->SystemColor(active_ ? data->Color()->ColOn() : data->Color()->ColOff()));
    setPalette(p);
    if (shadow_) {
        QPalette s = shadow_->palette();
        s.setColor(QPalette::Window, services->SystemColor(active_ ? data->AlphaColor()->ColOn()
                                                                   : data->AlphaColor()->ColOff()));
        shadow_->setPalette(s);
    }
}

void TXForm::ApplySkin() {
    const int oldCaption = captionFrame_ ? captionFrame_->height() : 0;
    const QSize client = ClientSize();
    TXCustomFormSkinData* data = xStyle_->SkinData();
    if (data) {
        SetSkinFrame(false);
        TXWinForm::SetBorderStyle(bsNone);
        setContentsMargins(data->Border()->Left(), data->Border()->Top(), data->Border()->Right(),
                           data->Border()->Bottom());
        recreateCaptionFrame();
        applyColor();
        updateShadow();
        UpdateRegion();
    } else {
        // Takes back what earlier skin data may have left behind: shadow, palette, mask, margins
        // and opacity.
        if (xStyle_->CaptionFrameClass())
            recreateCaptionFrame();
        else
            delete captionFrame_.data();
        releaseShadow();
        setPalette(QPalette());
        clearMask();
        if (!Frame()) {
            setContentsMargins(0, 0, 0, 0);
            SetSkinFrame(true);
        }
        TXWinForm::SetBorderStyle(xStyle_->BorderStyle());
        setWindowOpacity(1.0);
    }
    const int newCaption = captionFrame_ ? captionFrame_->height() : 0;
    // Grows or shrinks the client by the change in caption height, so the room for the other
    // controls stays the same: 400 by 300 with a new caption of 24 becomes 400 by 324.
    SetClientSize(QSize(client.width(), client.height() + newCaption - oldCaption));
    ApplyFormSkins(this);
}

void TXForm::updateShadow() {
    TXCustomFormSkinData* data = xStyle_->SkinData();
    // No shadow is made without AlphaStyle, nor for a form that must not take the focus.
    if (!data || !data->AlphaStyle() || noActivate_)
        return;
    if (!shadow_)
        shadow_ = host::Construct<TXAlphaForm>(static_cast<host::Component*>(this), nullptr);
    shadow_->setWindowOpacity(data->AlphaColor()->Alpha() / 255.0);
    shadow_->SetPosition(Position());
    shadow_->SetDefaultMonitor(DefaultMonitor());
    // Needed again: ApplySkin coloured the form before a new shadow existed.
    applyColor();
    DoResize();
    if (isVisible()) {
        shadow_->setGeometry(frameGeometry());
        shadow_->show();
    }
    setWindowOpacity(data->Color()->Alpha() / 255.0);
}

void TXForm::releaseShadow() {
    if (TXAlphaForm* shadow = shadow_.data()) {
        // Cleared before the free, so that a handler running meanwhile finds no shadow.
        shadow_ = nullptr;
        shadow->Free();
    }
}

void TXForm::UpdateRegion() {
    TXCustomFormSkinData* data = xStyle_->SkinData();
    if (!data || !data->AlphaStyle())
        return;
    // Cuts the window down to its borders and the controls, so the ground between them is not
    // drawn and whatever lies behind, such as the shadow form, shows through.
    setMask(BorderRegion(*data->Border(), width(), height()) |
            BuildControlRegion(this, false, false));
}

void TXForm::DoResize() {
    if (shadow_)
        shadow_->setGeometry(frameGeometry());
    if (isVisible())
        UpdateRegion();
}

void TXForm::DoMove() {
    if (shadow_)
        shadow_->setGeometry(frameGeometry());
    Fire(OnMove, this);
}

void TXForm::moveEvent(QMoveEvent* event) {
    TXWinForm::moveEvent(event);
    DoMove();
}

void TXForm::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (fadeEffect_) {
            // Shown almost transparent first, so that it does not flash at full strength; the
            // timer starts 20 ms later. Hiding the form in between clears fadingIn_, which makes
            // the delayed call do nothing.
            setWindowOpacity(1.0 / 255.0);
            fadingIn_ = true;
            QTimer::singleShot(20, this, [this] {
                if (!fadingIn_)
                    return;
                setWindowOpacity(fadeStep_ / 255.0);
                fadeTimer_.start();
            });
        }
        TXWinForm::setVisible(true);
        // The shadow is shown after the form, so raise is needed to put the form back on top of
        // it.
        if (shadow_) {
            shadow_->setGeometry(frameGeometry());
            shadow_->show();
            raise();
        }
        return;
    }
    if (!visible && isVisible()) {
        // A hide always hides, also while the form is still fading in.
        fadingIn_ = false;
        fadeTimer_.stop();
        if (shadow_)
            shadow_->hide();
    }
    TXWinForm::setVisible(visible);
}

void TXForm::fadeStep() {
    // Integer division: a target of 255 rises by 10 a tick, about 26 ticks of 10 ms when it starts
    // near zero, while a target of 20 gives 0 and max lifts it to 1 so that the fade still ends.
    const double step = std::max(1, fadeTarget_ / 25) / 255.0;
    const double target = fadeTarget_ / 255.0;
    const double next = windowOpacity() + step;
    if (next >= target) {
        setWindowOpacity(target);
        fadeTimer_.stop();
        fadingIn_ = false;
        return;
    }
    setWindowOpacity(next);
}

bool TXForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ActivationChange: {
        const bool active = isActiveWindow();
        if (active)
            ActivateHook();
        else
            DeactivateHook();
        // Set after the hooks have run, so code they call still sees the old value, and before
        // applyColor, which reads it.
        active_ = active;
        if (xStyle_->SkinData()) {
            applyColor();
            update();
            BroadcastMessageEvent(this, kFormActiveChangedMessage, active ? 1 : 0);
        }
        // The shadow goes up first and the form after it; the other way round the shadow would
        // cover the form.
        if (active && shadow_ && shadow_->isVisible()) {
            shadow_->raise();
            raise();
        }
        break;
    }
    case QEvent::WindowTitleChange:
        BroadcastMessageEvent(this, kFormCaptionChangedMessage);
        break;
    // A child added later may have missed the ApplyFormSkins call, so it is told once Qt has
    // polished it.
    case QEvent::ChildPolished:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            SendMessageEvent(child, kSkinSchemeChangedMessage);
        break;
    default:
        break;
    }
    return TXWinForm::event(event);
}

void TXForm::paintEvent(QPaintEvent* event) {
    TXCustomFormSkinData* data = xStyle_->SkinData();
    if (!data) {
        TXWinForm::paintEvent(event);
        return;
    }
    QPainter painter(this);
    PaintSkinFrame(data, this, painter);
}

void TXForm::mousePressEvent(QMouseEvent* event) {
    TXCustomFormSkinData* data = xStyle_->SkinData();
    if (!data || event->button() != Qt::LeftButton) {
        TXWinForm::mousePressEvent(event);
        return;
    }
    // The hit code decides: the caption hands the drag to the window system as a move, edges and
    // corners as a resize. A hit that is neither, or a form without a window handle, gets the base
    // treatment.
    const TXHitCode hit = data->HitTest(this, event->position().toPoint());
    QWindow* window = windowHandle();
    if (hit == htCaption && window)
        window->startSystemMove();
    else if (const Qt::Edges edges = HitEdges(hit); edges && window)
        window->startSystemResize(edges);
    else
        TXWinForm::mousePressEvent(event);
}

} // namespace XLoom
