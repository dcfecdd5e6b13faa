#pragma once
// The wizard's skin data: its pictures in three image boxes and its table of compose
// methods, answering the engine's IXQVSkin. "ImagesBox" holds the pages' pictures and the
// generic type pictures, registered in the global skin so that every form finds them by
// the box's name; the two extension boxes hold "ascend", "descend" and one picture per
// extension (".jpg" ... ".wav"), large (72 x 72) and small (22 x 16).
#include "appframe/images/image_containers.h"
#include "recovery/engine/view_gear.h"

#include <memory>

namespace XQV {

class TXCustomQVSkinData : public XCore::TXComponent, public IXQVSkin {
    X_OBJECT(TXCustomQVSkinData, XCore::TXComponent)
public:
    explicit TXCustomQVSkinData(host::Component* owner = nullptr);
    ~TXCustomQVSkinData() override;

    XMedia::TXImagesBox* ImagesBox() const { return imagesBox_; }
    XMedia::TXImagesBox* LargeExtImagesBox() const { return largeExtImagesBox_; }
    XMedia::TXImagesBox* SmallExtImagesBox() const { return smallExtImagesBox_; }

    // The module's own table: made with the module and freed with it; nullptr only while
    // it is being freed.
    XLoom::TXComposeMethods* GetComposeMethods() override { return composeMethods_.get(); }
    XMedia::TXImageCollection* GetImages() override { return imagesBox_->Images(); }
    XMedia::TXImageCollection* GetSmallExtImages() override { return smallExtImagesBox_->Images(); }
    XMedia::TXImageCollection* GetLargeExtImages() override { return largeExtImagesBox_->Images(); }

protected:
    // Makes the boxes, lets the skin fill them, then creates the module.
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // The skin's pictures; the base has none.
    virtual void LoadPictures() {}

private:
    // Makes the compose-method table and registers ImagesBox in the global skin.
    void DataModuleCreate();
    void DataModuleDestroy();

    XMedia::TXImagesBox* imagesBox_ = nullptr;
    XMedia::TXImagesBox* largeExtImagesBox_ = nullptr;
    XMedia::TXImagesBox* smallExtImagesBox_ = nullptr;
    std::unique_ptr<XLoom::TXComposeMethods> composeMethods_;
};

} // namespace XQV
