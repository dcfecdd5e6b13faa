#pragma once
// The view gear: the file-type extensions and their icons, the skin, and the relay that
// passes the worker gear's progress, found files, log lines and thread ends on to the
// wizard's pages, which observe this gear.
#include "core/engine/gear.h"

#include <QStringList>

namespace XMedia {
class TXImageCollection;
}

namespace XQV {

// The skin as the engine sees it: its pictures and the small and large file-type icons.
class IXQVSkin {
public:
    virtual XMedia::TXImageCollection* GetImages() = 0;
    virtual XMedia::TXImageCollection* GetSmallExtImages() = 0;
    virtual XMedia::TXImageCollection* GetLargeExtImages() = 0;

protected:
    ~IXQVSkin() = default;
};

class TXQVViewGear : public XCore::TXGear {
    X_OBJECT(TXQVViewGear, XCore::TXGear)
public:
    // Three empty entries, then the picture, video and audio extensions in table order, so
    // that entry i belongs to the i-th switch of TXQVFileTypes.
    const QStringList& Extensions() const { return extensions_; }
    XMedia::TXImageCollection* GetSmallTypeImages() const { return smallTypeImages_; }
    XMedia::TXImageCollection* GetLargeTypeImages() const { return largeTypeImages_; }
    // The skin's pictures; none without a skin.
    XMedia::TXImageCollection* GetSkinImages() const;

    // Not owned.
    IXQVSkin* Skin = nullptr;

    // Fill the type icon collections; the wizard's view gears draw them.
    virtual void BuildSmallTypeImages() {}
    virtual void BuildLargeTypeImages() {}

protected:
    explicit TXQVViewGear(XCore::IXEngine* engine = nullptr) : XCore::TXGear(engine) {}
    void Initialize() override;
    void DestroyParts() override;
    // On the engine's TXAssembleAspect: relays the worker gear's notifications.
    virtual void Assemble(XCore::IXNotification* n);

private:
    void passOn(XCore::IXNotification* n);

    QStringList extensions_;
    XMedia::TXImageCollection* smallTypeImages_ = nullptr;
    XMedia::TXImageCollection* largeTypeImages_ = nullptr;
};

} // namespace XQV
