#pragma once
// Named skins over the styles of the style registry, and the process-wide skins engine that
// selects the application's style and finds skins by name. Observers of a skin hear of each
// change at once.
#include "appframe/styles/style_services.h"
#include "core/base/object.h"
#include "core/messaging/observable_component.h"

#include <QList>

namespace XLoom {

X_PLAIN_ASPECT(TXSkinAspect, XCore::TXChangedAspect)
X_PLAIN_ASPECT(TXSkinChangedAspect, TXSkinAspect)

// A new notification of a skin change.
host::Ref<XCore::IXNotification> MakeSkinChangedNotification(host::Object* sender = nullptr);

class TXSkin : public XCore::TXObservableComponent {
    X_OBJECT(TXSkin, XCore::TXObservableComponent)
public:
    explicit TXSkin(host::Component* owner = nullptr) : XCore::TXObservableComponent(owner) {}

    // The style the skin stands for.
    const QString& StyleName() const { return styleName_; }
    void SetStyleName(const QString& value);
    // The name under which controls ask for the skin.
    const QString& SkinName() const { return skinName_; }
    void SetSkinName(const QString& value);
    // Resolves the skin again, then tells its observers at once.
    void Changed();
    virtual void Resolve() {}

private:
    QString styleName_;
    QString skinName_;
};

class TXStyleSkin : public TXSkin {
    X_OBJECT(TXStyleSkin, TXSkin)
public:
    explicit TXStyleSkin(host::Component* owner = nullptr) : TXSkin(owner) {}
    // The services of the style; never nullptr once resolved.
    TXStyleServices* Services() const { return services_; }
    // The registered style of StyleName, else the application's active style.
    void Resolve() override;

private:
    TXStyleServices* services_ = nullptr;
};

using TXSkins = XCore::TXComponentList<TXStyleSkin>;

class TXKWSkinEngine : public XCore::TXInitializableObject {
    X_OBJECT(TXKWSkinEngine, XCore::TXInitializableObject)
public:
    ~TXKWSkinEngine() override;

    // Every skin that can be found by name; DefaultSkin first. Never shrinks.
    const TXSkins& Skins() const { return skins_; }
    TXStyleSkin* DefaultSkin() const { return defaultSkin_; }
    TXStyleSkin* CurrentSkin() const { return currentSkin_; }

    // Makes the skin of style Name current (made once per style) and switches the
    // application's style; the result of that switch.
    bool SelectSkin(const QString& name);
    // The skin whose SkinName is Name; the current skin for an empty or unknown name.
    TXSkin* FindSkin(const QString& name) const;
    // Lists Skin (once), resolves it and tells its observers.
    void AddSkin(TXStyleSkin* skin);

protected:
    TXKWSkinEngine() = default;
    void Initialize() override;

private:
    TXSkins skins_;
    QList<TXStyleSkin*> ownedSkins_;
    TXStyleSkin* defaultSkin_ = nullptr;
    TXStyleSkin* currentSkin_ = nullptr;
};

// The global engine; nullptr outside start-up and shut-down.
TXKWSkinEngine* SkinEngine();
void StartupSkinEngine();
// Changes whenever the global engine is made or freed, so that holders of its skins can
// tell a skin of a freed engine.
uint64_t SkinEngineGeneration();
void ShutdownSkinEngine();
bool SelectSkin(const QString& name);
// FindSkin of the global engine; nullptr when there is no engine.
TXSkin* FindSkin(const QString& name);

} // namespace XLoom
