/*
 * Keeps the five standard picture slots and a list of named boxes in one skin object, and lets the
 * free functions at the end reach it. The setters, Reset and the callbacks of freed boxes all
 * write a slot through SetBox, which turns null into the shared empty box. Between StartupSkin and
 * ShutdownSkin the free functions serve that object; otherwise they return nullptr or do nothing.
 */
#include "appframe/skin/skin_images.h"

#include "core/base/singleton.h"
#include "core/base/text_compare.h"

namespace XLoom {

X_DEFINE_CLASS(TXKWSkin)

namespace {
XCore::TXSingleton<TXKWSkin> theSkin;

TXImageCollection* ImagesOf(TXImagesBox* box) {
    return box ? box->Images() : nullptr;
}
} // namespace

void TXKWSkin::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    Reset();
}

void TXKWSkin::Reset() {
    for (Slot* slot : {&app_, &error_, &info_, &question_, &warning_})
        SetBox(*slot, nullptr);
}

// While the empty box itself is being freed, the slots that watch it call SetBox with nullptr and
// arrive here; the IsDestroying test keeps them from taking hold of the dying box again, so they
// end up null.
TXImagesBox* TXKWSkin::Fallback() {
    TXImagesBox* empty = XMedia::EmptyImagesBox();
    return empty && !empty->IsDestroying() ? empty : nullptr;
}

void TXKWSkin::SetBox(Slot& slot, TXImagesBox* box) {
    slot = box ? box : Fallback();
}

void TXKWSkin::RegisterImagesBox(TXImagesBox* box) {
    if (!box)
        return;
    // The comparison with box lets the same box be registered again without being removed first.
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
    return theSkin.Get();
}

void StartupSkin() {
    theSkin.Startup();
}

void ShutdownSkin() {
    theSkin.Shutdown();
}

TXImageCollection* SkinAppImages() {
    return KWSkin() ? ImagesOf(KWSkin()->AppImages()) : nullptr;
}
TXImageCollection* SkinErrorImages() {
    return KWSkin() ? ImagesOf(KWSkin()->ErrorImages()) : nullptr;
}
TXImageCollection* SkinInfoImages() {
    return KWSkin() ? ImagesOf(KWSkin()->InfoImages()) : nullptr;
}
TXImageCollection* SkinQuestionImages() {
    return KWSkin() ? ImagesOf(KWSkin()->QuestionImages()) : nullptr;
}
TXImageCollection* SkinWarningImages() {
    return KWSkin() ? ImagesOf(KWSkin()->WarningImages()) : nullptr;
}
TXImageCollection* SkinImages(const QString& name) {
    return KWSkin() ? KWSkin()->FindImages(name) : nullptr;
}
TXImagesBox* SkinImagesBox(const QString& name) {
    return KWSkin() ? KWSkin()->FindImagesBox(name) : nullptr;
}
void RegisterSkinImages(TXImagesBox* box) {
    if (KWSkin())
        KWSkin()->RegisterImagesBox(box);
}

} // namespace XLoom
