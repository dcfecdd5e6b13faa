/*
 * Sets up a skin module in stages: the constructor only passes the owner on, while
 * AfterConstruction makes the boxes, has a derived skin fill them and then publishes the general
 * one.
 */
#include "wizard/skin/custom_qv_skin_data.h"

#include "appframe/controls/composer.h"
#include "appframe/skin/skin_images.h"

namespace XQV {

X_DEFINE_CLASS(TXCustomQVSkinData)

namespace {

XMedia::TXImagesBox* MakeBox(host::Component* owner, const QString& name) {
    auto* box = host::Construct<XMedia::TXImagesBox>(owner);
    box->SetName(name);
    return box;
}

} // namespace

TXCustomQVSkinData::TXCustomQVSkinData(host::Component* owner) : XCore::TXComponent(owner) {}

TXCustomQVSkinData::~TXCustomQVSkinData() = default;

void TXCustomQVSkinData::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    imagesBox_ = MakeBox(this, QStringLiteral("ImagesBox"));
    largeExtImagesBox_ = MakeBox(this, QStringLiteral("LargeExtImagesBox"));
    smallExtImagesBox_ = MakeBox(this, QStringLiteral("SmallExtImagesBox"));
    // Virtual, so it is called here: from the constructor it would reach only the base's empty
    // version. The boxes must already exist, as an override fills them.
    LoadPictures();
    DataModuleCreate();
}

void TXCustomQVSkinData::BeforeDestruction() {
    DataModuleDestroy();
    XCore::TXComponent::BeforeDestruction();
}

void TXCustomQVSkinData::DataModuleCreate() {
    composeMethods_ = std::make_unique<XLoom::TXComposeMethods>();
    XLoom::RegisterSkinImages(imagesBox_);
}

void TXCustomQVSkinData::DataModuleDestroy() {
    composeMethods_.reset();
}

} // namespace XQV
