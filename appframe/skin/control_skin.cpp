/*
 * Binds a control to a skin found by name and spreads the resulting style and palette through
 * widget trees. SetSkinName stores the skin, notifies the observers and then restyles.
 * RestyleWidgetTree finds the services in force at its root and walks down, switching services at
 * each child that has a control skin of its own.
 */
#include "appframe/skin/control_skin.h"

#include "appframe/styles/style_registry.h"
#include "appframe/window/form_lookup.h"
#include "appframe/window/message_event.h"
#include "core/app/core_app.h"
#include "core/engine/engine_interfaces.h"

namespace XLoom {

X_DEFINE_CLASS(TXControlObservable)
X_DEFINE_CLASS(TXControlSkin)

namespace {

// Only a control that is also a host component can have an owner to ask; a plain widget goes
// straight to the application, and without one the result is null.
XCore::IXEngine* EngineForControl(QWidget* control) {
    if (auto* component = dynamic_cast<host::Component*>(control))
        if (auto* engine = dynamic_cast<XCore::IXEngine*>(component->Owner()))
            return engine;
    if (XCore::TXKWCoreApp* app = XCore::KWCoreApp())
        return app->Engine();
    return nullptr;
}

} // namespace

TXControlObservable::TXControlObservable(XCore::IXEngine* engine, QWidget* control)
    : XCore::TXContainedObservable(engine, dynamic_cast<host::Component*>(control)),
      control_(control) {}

TXControlSkin::TXControlSkin(QWidget* control)
    : TXControlObservable(EngineForControl(control), control), skin_(FindSkin(QString())),
      generation_(SkinEngineGeneration()) {}

TXSkin* TXControlSkin::Skin() const {
    // The generation is compared before the pointer is handed out, as the skin may have gone with
    // its engine; Services then falls back to the system style.
    return generation_ == SkinEngineGeneration() ? skin_ : nullptr;
}

TXStyleServices* TXControlSkin::Services() const {
    if (auto* styleSkin = dynamic_cast<TXStyleSkin*>(Skin()))
        if (styleSkin->Services())
            return styleSkin->Services();
    return StyleRegistry().SystemStyle();
}

void TXControlSkin::SetSkinName(const QString& name) {
    skinName_ = name;
    skin_ = FindSkin(name);
    generation_ = SkinEngineGeneration();
    // Sent after the skin and its generation are stored, so an observer that asks for Skin() gets
    // the new one.
    NotifyObservers(MakeSkinChangedNotification(GetObservedObject()));
    QWidget* control = Control();
    if (!control)
        return;
    if (IsForm(control)) {
        SendMessageEvent(control, kFormStyleChangedMessage);
        RestyleWidgetTree(control);
    } else {
        ApplyStyle();
    }
    control->update();
}

void TXControlSkin::ApplyStyle() {
    if (QWidget* control = Control()) {
        if (control->isWindow())
            RestyleWidgetTree(control);
        else
            RestyleWidgetTree(control);
    }
}

TXControlSkin* ControlSkinOf(const QWidget* widget) {
    const auto* skinned = dynamic_cast<const IXSkinnedControl*>(widget);
    return skinned ? skinned->ControlSkin() : nullptr;
}

TXStyleServices* StyleServicesOf(const QWidget* widget) {
    // The walk ends at the widget's own window: an unskinned dialog gets the system style even
    // when its parent form is skinned.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (TXControlSkin* skin = ControlSkinOf(w))
            return skin->Services();
    return StyleRegistry().SystemStyle();
}

namespace {

// The palette of a style is set on the top of each part of the tree that uses that style;
// the widgets inside inherit it. A palette set here is marked, so that a later restyle
// can hand the widget back to its parent's palette.
constexpr char kSkinPaletteMark[] = "xSkinPalette";

void RestyleBelow(QWidget* widget, TXStyleServices* inherited, bool top) {
    TXControlSkin* own = ControlSkinOf(widget);
    TXStyleServices* services = own ? own->Services() : inherited;
    if (widget->style() != services->Style())
        widget->setStyle(services->Style());
    // At the root the services equal the inherited ones, so only the top flag makes it take the
    // palette; its parent lies outside this walk and may hold another.
    if (top || services != inherited) {
        widget->setPalette(services->Palette());
        widget->setProperty(kSkinPaletteMark, true);
    } else if (widget->property(kSkinPaletteMark).toBool()) {
        // An empty palette lets the parent's show through again; a palette without the mark was
        // set elsewhere and is kept.
        widget->setPalette(QPalette());
        widget->setProperty(kSkinPaletteMark, false);
    }
    // Child windows are left out, since each is the top of a tree of its own.
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            RestyleBelow(w, services, false);
}

} // namespace

void RestyleWidgetTree(QWidget* root) {
    if (root)
        RestyleBelow(root, StyleServicesOf(root), true);
}

} // namespace XLoom
