#include "wizard/view/qv_vcl_view_gear.h"

#include "appframe/images/graphics_stock.h"
#include "appframe/images/image_containers.h"
#include "appframe/images/image_drawing.h"
#include "appframe/styles/style_registry.h"
#include "recovery/files/file_types.h"

#include <QPainter>

namespace XQV {

X_DEFINE_CLASS(TXQVVCLViewGear)

using XMedia::TXImageCollection;
using XMedia::TXImageObject;

namespace {

// A group of extensions and the name of its generic picture.
struct TypeGroup {
    int First; // index of the group's first extension in the type icons
    int Count;
    const char* SmallGeneric;
    const char* LargeGeneric;
};

constexpr int kPictureFirst = kGenericTypeImage + 1;
constexpr int kVideoFirst = kPictureFirst + int(PictureExtensions.size());
constexpr int kAudioFirst = kVideoFirst + int(VideoExtensions.size());
static_assert(kAudioFirst + int(AudioExtensions.size()) == kTypeImageCount);

const TypeGroup kTypeGroups[] = {
    {kPictureFirst, int(PictureExtensions.size()), "simage", "image"},
    {kVideoFirst, int(VideoExtensions.size()), "svideo", "video"},
    {kAudioFirst, int(AudioExtensions.size()), "saudio", "audio"},
};

const TXImageObject* PictureNamed(const TXImageCollection* images, const QString& name) {
    const XMedia::TXImageItem* item = images ? images->FindByName(name) : nullptr;
    return item ? item->Data() : nullptr;
}

void AddBitmap(TXImageCollection* icons, const QImage& bitmap) {
    icons->AddItem()->Data()->LoadFromImage(bitmap);
}

// One size of icons: the small ones take their pictures as they are, at (0, 0); the large
// ones fit theirs into the whole icon with Lanczos resampling. Small icons larger than their
// pictures (for a screen that scales the list) take the pictures drawn for twice the pixels
// and fit those.
struct IconKind {
    QSize Size;
    bool Large;
    const TXImageCollection* SkinImages;
    const TXImageCollection* ExtensionPictures;
};

// The picture of Name for Kind, and whether it is fitted into the icon: a large icon fits
// its picture; a small icon larger than its picture fits the one drawn for twice the pixels
// (or the picture itself when the skin has none); any other small icon takes its picture as
// it is.
struct KindPicture {
    const TXImageObject* Picture = nullptr;
    bool Fitted = false;
};

KindPicture PictureFor(const IconKind& kind, const TXImageCollection* images, const QString& name) {
    const TXImageObject* picture = PictureNamed(images, name);
    if (kind.Large || !picture || picture->Height() >= kind.Size.height())
        return {picture, kind.Large};
    const TXImageObject* twice = PictureNamed(images, name + QLatin1String("@2x"));
    return {twice ? twice : picture, true};
}

void DrawPicture(QPainter& painter, const IconKind& kind, const KindPicture& kindPicture) {
    if (!kindPicture.Picture)
        return;
    if (kind.Large)
        XMedia::DrawImageObjectBestFit(painter, QRect(QPoint(), kind.Size), kindPicture.Picture,
                                       XMedia::LanczosKernel3());
    else if (kindPicture.Fitted)
        // The small pictures have the icon's shape: they fill it, larger or smaller.
        XMedia::DrawImageObjectStretched(painter, QRect(QPoint(), kind.Size), kindPicture.Picture,
                                         XMedia::LanczosKernel3());
    else
        XMedia::DrawImageObject(painter, 0, 0, kindPicture.Picture);
}

// Entries 0 and 1: blanks among the large icons; among the small ones "ascend" and
// "descend" as the skin has them, a blank where it lacks one.
void AddFirstTwo(TXImageCollection* icons, const IconKind& kind, const QImage& ground) {
    for (int i = 0; i < 2; ++i) {
        const TXImageCollection* pictures = kind.ExtensionPictures;
        const bool copied =
            !kind.Large && pictures && i < pictures->Count() &&
            icons->AddFromObject(pictures->Items(i)->GetDisplayName(), pictures->Items(i)->Data());
        if (!copied)
            AddBitmap(icons, ground);
    }
}

// The group's base (its generic picture on the ground, entry 2 for the pictures), then each
// of its extensions over a copy of the base; what cannot be drawn is left out of the
// drawing, so an entry falls back to the base, and the base to the ground.
void AddGroup(TXImageCollection* icons, const IconKind& kind, const QImage& ground,
              const QStringList& extensions, const TypeGroup& group) {
    QImage base = ground;
    try {
        QPainter p(&base);
        p.setBrush(ground.pixelColor(0, 0));
        DrawPicture(
            p, kind,
            PictureFor(kind, kind.SkinImages,
                       QLatin1String(kind.Large ? group.LargeGeneric : group.SmallGeneric)));
    } catch (...) {
        base = ground;
    }
    if (group.First == kPictureFirst)
        AddBitmap(icons, base);
    for (int i = group.First; i < group.First + group.Count; ++i) {
        QImage work = base;
        try {
            QPainter p(&work);
            p.setBrush(Qt::NoBrush);
            DrawPicture(p, kind, PictureFor(kind, kind.ExtensionPictures, extensions.value(i)));
        } catch (...) {
            work = base;
        }
        AddBitmap(icons, work);
    }
}

// Clears Icons and fills all 76 entries.
void BuildTypeImages(TXImageCollection* icons, const IconKind& kind,
                     const QStringList& extensions) {
    icons->Clear();
    QImage ground(kind.Size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    ground.fill(TypeIconBackground());
    try {
        AddFirstTwo(icons, kind, ground);
        for (const TypeGroup& group : kTypeGroups)
            AddGroup(icons, kind, ground, extensions, group);
    } catch (...) {
    }
    // Whatever stopped the drawing, no entry is missing.
    while (icons->Count() < kTypeImageCount)
        AddBitmap(icons, ground);
}

} // namespace

QColor TypeIconBackground() {
    const XLoom::TXStyleServices* style = XLoom::StyleRegistry().ActiveStyle();
    return style ? style->Palette().color(QPalette::Active, QPalette::Base) : QColor(Qt::white);
}

void TXQVVCLViewGear::BuildSmallTypeImages(int width, int height) {
    BuildTypeImages(
        GetSmallTypeImages(),
        {QSize(width, height), false, GetSkinImages(), Skin ? Skin->GetSmallExtImages() : nullptr},
        Extensions());
}

void TXQVVCLViewGear::BuildLargeTypeImages(int width, int height) {
    BuildTypeImages(
        GetLargeTypeImages(),
        {QSize(width, height), true, GetSkinImages(), Skin ? Skin->GetLargeExtImages() : nullptr},
        Extensions());
}

} // namespace XQV
