#pragma once
// The skin object that every skinned control, form and frame owns: through it the control
// finds its skin, and subscribers of the control hear when that skin changes.
#include "appframe/skin/skins_engine.h"

#include <QPointer>
#include <QWidget>

namespace XLoom {

// The observable part of a control: subscribers see the control (when it is one of the
// system's objects) as the source.
class TXControlObservable : public XCore::TXContainedObservable {
    X_OBJECT(TXControlObservable, XCore::TXContainedObservable)
public:
    QWidget* Control() const { return control_; }

protected:
    TXControlObservable(XCore::IXEngine* engine, QWidget* control);

private:
    QPointer<QWidget> control_;
};

class TXControlSkin : public TXControlObservable {
    X_OBJECT(TXControlSkin, TXControlObservable)
public:
    // The skin in use; nullptr once the engine it came from is gone.
    TXSkin* Skin() const;
    // The style services of the skin; the system style when the skin has none.
    TXStyleServices* Services() const;
    const QString& SkinName() const { return skinName_; }
    // Takes the skin of that name, tells the subscribers, restyles a form with its
    // children (the frame is told first) and repaints the control.
    void SetSkinName(const QString& name);
    // Gives the control, and for a form everything inside it, the style of its skin.
    void ApplyStyle();

protected:
    // Bound to the engine of the control's owner when the owner is one, else to the
    // application engine; holds the current skin.
    explicit TXControlSkin(QWidget* control);

private:
    TXSkin* skin_ = nullptr;
    uint64_t generation_ = 0;
    QString skinName_;
};

// Implemented by every widget that owns a control skin.
class IXSkinnedControl {
public:
    virtual TXControlSkin* ControlSkin() const = 0;

protected:
    ~IXSkinnedControl() = default;
};

// The control skin of Widget, nullptr when it has none.
TXControlSkin* ControlSkinOf(const QWidget* widget);
// The style services by which Widget paints: those of its own skin, else of the nearest
// skinned widget around it, else the system style.
TXStyleServices* StyleServicesOf(const QWidget* widget);
// Gives Form and every widget inside it its style: a skinned widget that of its own skin,
// any other widget that of the nearest skinned widget around it.
void RestyleWidgetTree(QWidget* root);

} // namespace XLoom
