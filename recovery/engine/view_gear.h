#pragma once
// The view gear: the file-type extensions and their icons, the skin, and the relay that
// passes the worker gear's progress, found files, log lines and thread ends on to the
// wizard's pages, which observe this gear.
#include "core/engine/gear.h"

#include <QHash>
#include <QStringList>

namespace XMedia {
class TXImageCollection;
}
namespace XLoom {
class TXComposeMethods;
}

namespace XQV {

// The skin as the engine sees it: its table of compose methods, its pictures and the
// pictures of the small and large file-type icons.
class IXQVSkin {
public:
    virtual XLoom::TXComposeMethods* GetComposeMethods() = 0;
    virtual XMedia::TXImageCollection* GetImages() = 0;
    virtual XMedia::TXImageCollection* GetSmallExtImages() = 0;
    virtual XMedia::TXImageCollection* GetLargeExtImages() = 0;

protected:
    ~IXQVSkin() = default;
};

// Entries of the type icon collections: the two before the generic picture, then one per
// extension in the order of Extensions.
constexpr int kGenericTypeImage = 2;
constexpr int kTypeImageCount = 76;

class TXQVViewGear : public XCore::TXGear {
    X_OBJECT(TXQVViewGear, XCore::TXGear)
public:
    // Three empty entries, then the picture, video and audio extensions in table order, so
    // that entry i belongs to the i-th switch of TXQVFileTypes.
    const QStringList& Extensions() const { return extensions_; }
    // The index of Extension's icon (".jpg"; A-Z compared without regard to case): its
    // position in Extensions, 0 for none, 2 (the generic picture) when it is not listed.
    int TypeImageIndex(const QString& extension) const;
    XMedia::TXImageCollection* GetSmallTypeImages() const { return smallTypeImages_; }
    XMedia::TXImageCollection* GetLargeTypeImages() const { return largeTypeImages_; }
    // The skin's pictures; none without a skin.
    XMedia::TXImageCollection* GetSkinImages() const;

    // Not owned.
    IXQVSkin* Skin = nullptr;

    // Fill the type icon collections with icons of Width x Height; the wizard's view gears
    // draw them.
    virtual void BuildSmallTypeImages(int /*width*/, int /*height*/) {}
    virtual void BuildLargeTypeImages(int /*width*/, int /*height*/) {}

protected:
    explicit TXQVViewGear(XCore::IXEngine* engine = nullptr) : XCore::TXGear(engine) {}
    void Initialize() override;
    void DestroyParts() override;
    // On the engine's TXAssembleAspect: relays the worker gear's notifications.
    virtual void Assemble(XCore::IXNotification* n);

private:
    void passOn(XCore::IXNotification* n);

    QStringList extensions_;
    QHash<QString, int> extensionIndex_; // folded extension -> first position
    XMedia::TXImageCollection* smallTypeImages_ = nullptr;
    XMedia::TXImageCollection* largeTypeImages_ = nullptr;
};

} // namespace XQV
