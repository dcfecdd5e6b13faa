/*
 * Ties named skins to registered styles and keeps the one engine that knows which skin is current.
 * A change to a skin's names runs through Changed, which looks up the style services and then
 * notifies observers. The engine starts with a skin for the system style, adds others as styles
 * are selected, and answers lookups with the current skin when nothing matches. The free functions
 * forward to the engine and give false or nullptr while there is none.
 */
#include "appframe/skin/skins_engine.h"

#include "appframe/styles/style_registry.h"

namespace XLoom {

X_DEFINE_CLASS(TXSkinAspect)
X_DEFINE_CLASS(TXSkinChangedAspect)
X_DEFINE_CLASS(TXSkin)
X_DEFINE_CLASS(TXStyleSkin)
X_DEFINE_CLASS(TXKWSkinEngine)

namespace {

TXKWSkinEngine* g_engine = nullptr;
uint64_t g_generation = 1;

} // namespace

host::Ref<XCore::IXNotification> MakeSkinChangedNotification(host::Object* sender) {
    return XCore::CreateNotification(new TXSkinChangedAspect, sender);
}

void TXSkin::SetStyleName(const QString& value) {
    styleName_ = value;
    Changed();
}

void TXSkin::SetSkinName(const QString& value) {
    skinName_ = value;
    Changed();
}

// Resolving comes first so that observers, which are called at once, already read the new
// services.
void TXSkin::Changed() {
    Resolve();
    Observable()->NotifyObservers(MakeSkinChangedNotification(this));
}

void TXStyleSkin::Resolve() {
    TXStyleRegistry& registry = StyleRegistry();
    services_ = registry.Find(StyleName());
    if (!services_)
        services_ = registry.ActiveStyle();
}

void TXKWSkinEngine::Initialize() {
    TXInitializableObject::Initialize();
    defaultSkin_ = XCore::Construct<TXStyleSkin>(nullptr);
    defaultSkin_->SetStyleName(SystemStyleName());
    defaultSkin_->SetSkinName(SystemStyleName());
    skins_.Add(defaultSkin_);
    currentSkin_ = defaultSkin_;
}

// The list is emptied before the skins in it are freed. The default skin is not in ownedSkins_, so
// it is freed on its own; each exchange clears the member before Free runs.
TXKWSkinEngine::~TXKWSkinEngine() {
    skins_.Clear();
    for (TXStyleSkin* skin : std::exchange(ownedSkins_, {}))
        skin->Free();
    if (defaultSkin_)
        std::exchange(defaultSkin_, nullptr)->Free();
    currentSkin_ = nullptr;
}

// The current skin is set before the style is switched, so code that runs during the switch
// already finds the new one. A name with neither a skin nor a registered style leaves the current
// skin as it was.
bool TXKWSkinEngine::SelectSkin(const QString& name) {
    if (name == SystemStyleName()) {
        currentSkin_ = defaultSkin_;
    } else {
        TXStyleSkin* found = nullptr;
        for (int i = 0; i < skins_.Count() && !found; ++i)
            if (skins_.GetItem(i)->StyleName() == name)
                found = skins_.GetItem(i);
        if (found) {
            currentSkin_ = found;
        } else if (StyleRegistry().Find(name)) {
            auto* skin = XCore::Construct<TXStyleSkin>(nullptr);
            ownedSkins_.append(skin);
            skin->SetStyleName(name);
            currentSkin_ = skin;
            AddSkin(skin);
        }
    }
    return StyleRegistry().TrySetStyle(name, true);
}

TXSkin* TXKWSkinEngine::FindSkin(const QString& name) const {
    if (name.isEmpty())
        return currentSkin_;
    for (int i = 0; i < skins_.Count(); ++i)
        if (skins_.GetItem(i)->SkinName() == name)
            return skins_.GetItem(i);
    return currentSkin_;
}

void TXKWSkinEngine::AddSkin(TXStyleSkin* skin) {
    if (!skin)
        return;
    skins_.AddUnique(skin);
    skin->Changed();
}

TXKWSkinEngine* SkinEngine() {
    return g_engine;
}

void StartupSkinEngine() {
    if (!g_engine) {
        g_engine = XCore::Construct<TXKWSkinEngine>();
        // The count goes from 1 to 2 at the first start, to 3 at shut-down and to 4 at a restart,
        // so a number kept with a skin pointer matches only during the life of one engine.
        ++g_generation;
    }
}

uint64_t SkinEngineGeneration() {
    return g_generation;
}

void ShutdownSkinEngine() {
    if (g_engine) {
        ++g_generation;
        std::exchange(g_engine, nullptr)->Free();
    }
}

bool SelectSkin(const QString& name) {
    return g_engine && g_engine->SelectSkin(name);
}

TXSkin* FindSkin(const QString& name) {
    return g_engine ? g_engine->FindSkin(name) : nullptr;
}

} // namespace XLoom
