/*
 * Builds the standard picture sets once, when the data module is constructed, and gives access to
 * them through a single module instance. Each message picture is loaded from the skin's resources
 * and then resampled to the smaller sizes, while the application icon is kept alone as loaded.
 * StartupWinData has to run before WinData is used, and ShutdownWinData ends that use.
 */
#include "setup/controls/win_data.h"

#include "setup/graphics/x_graphics.h"

#include "appframe/images/resample.h"
#include "appframe/skin/skin_pictures.h"
#include "core/base/singleton.h"

namespace XInstall {

X_DEFINE_CLASS(TXWinData)

namespace {

XCore::TXSingleton<TXWinData> gWinData;

// Appends the versions of kWinDataSizes, resampled from the first picture with the Lanczos
// kernel of radius 3.
void AddSmallerVersions(TXImageCollection* images) {
    // Held as an image of its own while items are added. Every size is resampled from this one, so
    // losses do not build up from 48 to 32 to 16.
    const QImage first = images->Count() > 0 ? images->Items(0)->Data()->ToImage() : QImage();
    if (first.isNull())
        return;
    for (int size : kWinDataSizes) {
        QImage smaller;
        // The target is square whatever the proportions of the first picture.
        XMedia::ResamplePng(first, smaller, size, size, LanczosKernel3());
        TXImageItem* item = images->Add();
        item->SetDisplayName(QString::number(size));
        item->Data()->LoadFromPngImage(smaller);
    }
}

} // namespace

TXStoredSkinImages* TXWinData::makeSet(const QString& name, const QString& picture) {
    auto* set = host::Construct<TXStoredSkinImages>(this);
    set->SetName(name);
    TXImageItem* item = set->Images()->Add();
    // The one name serves as the display name and as the key of the picture resource.
    item->SetDisplayName(picture);
    item->Data()->LoadFromData(XMedia::TXImageObject::PngClass,
                               XLoom::SkinPictureResource(picture));
    // Runs after the load, because it works from item 0; a picture that gave no image leaves the
    // set with that single item. Otherwise the set ends up with four: the original, 48, 32 and 16.
    AddSmallerVersions(set->Images());
    return set;
}

void TXWinData::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    app_ = host::Construct<TXStoredSkinImages>(this);
    app_->SetName(QStringLiteral("AppImages"));
    TXImageItem* icon = app_->Images()->Add();
    icon->SetDisplayName(QStringLiteral("Application"));
    // Loaded as IconClass, which TXImage does not treat as scalable, so it is shown at its own
    // size.
    icon->Data()->LoadFromData(XMedia::TXImageObject::IconClass,
                               XLoom::SkinPictureResource(QStringLiteral("MAINICON")));
    info_ = makeSet(QStringLiteral("InfoImages"), QStringLiteral("Information"));
    question_ = makeSet(QStringLiteral("QuestionImages"), QStringLiteral("Question"));
    error_ = makeSet(QStringLiteral("ErrorImages"), QStringLiteral("Error"));
    warning_ = makeSet(QStringLiteral("WarningImages"), QStringLiteral("Warning"));
}

TXWinData* WinData() {
    return gWinData.Get();
}

void StartupWinData() {
    gWinData.Startup();
}

void ShutdownWinData() {
    gWinData.Shutdown();
}

} // namespace XInstall
