/*
 * Builds the standard picture boxes and gives them to the global skin. Construction does all the
 * work in order: four boxes get a 64-pixel picture and empty smaller items, the application box
 * gets its icons, the smaller items are resampled, and then the filled boxes go to the skin. The
 * resources must be readable and the skin must stand by then, since nothing is filled in later.
 */
#include "appframe/skin/standard_skin_images.h"

#include "appframe/images/icon_file.h"
#include "appframe/images/icon_writer.h"
#include "appframe/images/resample.h"
#include "appframe/skin/skin_pictures.h"
#include "core/base/singleton.h"

namespace XLoom {

X_DEFINE_CLASS(TxskWinData)

namespace {

XCore::TXSingleton<TxskWinData> gSkinWinData;

// Item "64" resampled with a Lanczos kernel of radius 3 into the items of the smaller sizes,
// as PNG pictures with alpha.
void ResampleSmallerSizes(TXImageCollection* images) {
    // The item name is the link between the steps: MakeBox names each item by its size, and the
    // pictures are found here by the same text. Without a readable 64-pixel picture the smaller
    // items stay empty.
    XMedia::TXImageItem* large = images->FindByName(QStringLiteral("64"));
    const QImage picture = large ? large->Data()->ToImage() : QImage();
    if (picture.isNull())
        return;
    host::Owned<XMedia::TXLanczosKernel> kernel(host::Construct<XMedia::TXLanczosKernel>());
    kernel->SetRadius(3.0f);
    // Each smaller size is made straight from the 64-pixel picture, not from the next larger one,
    // so the loss of one resampling does not add to another.
    for (int size : kSkinSetSizes) {
        XMedia::TXImageItem* item = images->FindByName(QString::number(size));
        if (!item || item == large)
            continue;
        QImage smaller;
        XMedia::ResamplePng(picture, smaller, size, size, kernel.get());
        item->Data()->LoadFromPngImage(smaller);
    }
}

} // namespace

TxskWinData::TxskWinData(host::Component* owner) : XCore::TXComponent(owner) {}

// The box is constructed with this component as its owner. An empty picture64 gives a box with no
// items, which is how the application box starts before FillAppImages adds its own.
TXImagesBox* TxskWinData::MakeBox(const QString& name, const QString& picture64) {
    auto* box = host::Construct<TXImagesBox>(this);
    box->SetName(name);
    if (picture64.isEmpty())
        return box;
    // What the module's stored form holds: the 64-pixel picture and three empty items.
    for (int size : kSkinSetSizes) {
        XMedia::TXImageItem* item = box->Images()->AddItem();
        item->SetDisplayName(QString::number(size));
        if (size == 64)
            item->Data()->LoadFromData(XMedia::TXImageObject::PngClass,
                                       SkinPictureResource(picture64));
    }
    return box;
}

void TxskWinData::FillAppImages() {
    const QByteArray icon = SkinPictureResource(QStringLiteral("MAINICON"));
    const struct {
        const char* Name;
        QSize Size; // empty: the icon file as it is
    } kIcons[] = {{"Application", QSize()},
                  {"Application16", QSize(16, 16)},
                  {"Application48", QSize(48, 48)}};
    for (const auto& wanted : kIcons) {
        // A default QSize counts as empty, so "Application" keeps the whole icon file, while 16 x
        // 16 and 48 x 48 each become a new icon file holding the one image read for that size.
        const QByteArray data =
            wanted.Size.isEmpty()
                ? icon
                : XMedia::WriteIconFile({XMedia::ReadIconStream(icon, wanted.Size)});
        // An icon that cannot be loaded is left out.
        XMedia::TXImageItem* item = app_->Images()->AddItem();
        item->SetDisplayName(QLatin1String(wanted.Name));
        // The item has to be added before its data can be loaded, so a failed load takes it out
        // again by its index.
        if (!item->Data()->LoadFromData(XMedia::TXImageObject::IconClass, data))
            app_->Images()->Delete(item->Index());
    }
}

void TxskWinData::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    info_ = MakeBox(QStringLiteral("InfoImages"), QStringLiteral("Information"));
    question_ = MakeBox(QStringLiteral("QuestionImages"), QStringLiteral("Question"));
    error_ = MakeBox(QStringLiteral("ErrorImages"), QStringLiteral("Error"));
    warning_ = MakeBox(QStringLiteral("WarningImages"), QStringLiteral("Warning"));
    app_ = MakeBox(QStringLiteral("AppImages"), QString());
    FillAppImages();
    // The application box is left out: its items are icons named by use, and none is called "64".
    for (TXImagesBox* box : {info_, question_, error_, warning_})
        ResampleSmallerSizes(box->Images());
    // The handover comes last, so the skin receives filled boxes; with no skin the sets are still
    // made and can be read from this object.
    if (TXKWSkin* skin = KWSkin()) {
        skin->SetAppImages(app_);
        skin->SetErrorImages(error_);
        skin->SetInfoImages(info_);
        skin->SetQuestionImages(question_);
        skin->SetWarningImages(warning_);
    }
}

TxskWinData* SkinWinData() {
    return gSkinWinData.Get();
}

void StartupSkinWinData() {
    gSkinWinData.Startup();
}

void ShutdownSkinWinData() {
    gSkinWinData.Shutdown();
}

} // namespace XLoom
