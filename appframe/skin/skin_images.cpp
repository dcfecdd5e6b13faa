#include "appframe/skin/skin_images.h"

#include "core/base/text_compare.h"

namespace XLoom {

X_DEFINE_CLASS(TXKWSkin)

namespace {
TXKWSkin* gSkin = nullptr;

TXImageCollection* ImagesOf(TXImagesBox* box) {
    return box ? box->Images() : nullptr;
}
} // namespace

void TXKWSkin::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    Reset();
}

void TXKWSkin::Reset() {
    for (TXImagesBox** slot : {&app_, &error_, &info_, &question_, &warning_})
        SetBox(*slot, nullptr);
}

TXImagesBox* TXKWSkin::Fallback(const host::Component* removed) {
    TXImagesBox* empty = XMedia::EmptyImagesBox();
    return empty == removed ? nullptr : empty;
}

void TXKWSkin::SetBox(TXImagesBox*& slot, TXImagesBox* box) {
    if (!box)
        box = Fallback();
    if (slot == box)
        return;
    TXImagesBox* old = std::exchange(slot, box);
    // The old box stays watched while another set still holds it.
    if (old && old != app_ && old != error_ && old != info_ && old != question_ && old != warning_)
        RemoveFreeNotification(old);
    if (box)
        FreeNotification(box);
}

void TXKWSkin::Notification(host::Component* component, host::Operation operation) {
    XCore::TXComponent::Notification(component, operation);
    if (operation != host::Operation::Remove)
        return;
    for (TXImagesBox** slot : {&app_, &error_, &info_, &question_, &warning_})
        if (*slot == component) {
            *slot = Fallback(component);
            if (*slot)
                FreeNotification(*slot);
        }
}

void TXKWSkin::RegisterImagesBox(TXImagesBox* box) {
    if (!box)
        return;
    if (TXImagesBox* same = boxes_.FindByName(box->Name()); same && same != box)
        boxes_.Remove(same);
    boxes_.AddUnique(box);
}

TXImagesBox* TXKWSkin::FindImagesBox(const QString& name) const {
    TXImagesBox* box = boxes_.FindByName(name);
    return box ? box : XMedia::EmptyImagesBox();
}

TXImageCollection* TXKWSkin::FindImages(const QString& name) const {
    return ImagesOf(FindImagesBox(name));
}

TXKWSkin* KWSkin() {
    return gSkin;
}

void StartupSkin() {
    if (!gSkin)
        gSkin = host::Construct<TXKWSkin>();
}

void ShutdownSkin() {
    if (TXKWSkin* skin = std::exchange(gSkin, nullptr))
        skin->Free();
}

TXImageCollection* SkinAppImages() {
    return gSkin ? ImagesOf(gSkin->AppImages()) : nullptr;
}
TXImageCollection* SkinErrorImages() {
    return gSkin ? ImagesOf(gSkin->ErrorImages()) : nullptr;
}
TXImageCollection* SkinInfoImages() {
    return gSkin ? ImagesOf(gSkin->InfoImages()) : nullptr;
}
TXImageCollection* SkinQuestionImages() {
    return gSkin ? ImagesOf(gSkin->QuestionImages()) : nullptr;
}
TXImageCollection* SkinWarningImages() {
    return gSkin ? ImagesOf(gSkin->WarningImages()) : nullptr;
}
TXImageCollection* SkinImages(const QString& name) {
    return gSkin ? gSkin->FindImages(name) : nullptr;
}
TXImagesBox* SkinImagesBox(const QString& name) {
    return gSkin ? gSkin->FindImagesBox(name) : nullptr;
}
void RegisterSkinImages(TXImagesBox* box) {
    if (gSkin)
        gSkin->RegisterImagesBox(box);
}

} // namespace XLoom
