#pragma once
// The installer's image view: the program's image view (an image object, not owned, at its
// size or fitted into the control, resampled when asked, inside an optional bevel) that also
// shows the picture of a skin image set that suits the wanted size; a scalable picture is
// shown fitted into a square of the wanted size.
#include "setup/graphics/stored_skin_images.h"

#include "appframe/controls/image_control.h"
#include "host/watched.h"

#include <QList>
#include <QSize>

namespace XInstall {

// The control that paints nothing of its own: the program's graphic control base.
using TXSimpleGraphicControl = XLoom::TXGraphicControl;
using XLoom::TXBevelCut;

// The picture of a skin image set shown for WantedSize: the first, then each next one while
// WantedSize is smaller than the width of the one picked (none is wanted when WantedSize is
// 0). -1 for an empty set.
int PickSkinImage(const QList<int>& widths, int wantedSize);
// The size a picture is shown at: its own, or, with a wanted size, a scalable picture
// fitted into a square of that size.
QSize ShownImageSize(QSize picture, bool scalable, int wantedSize);

class TXImage : public XLoom::TXImage {
    X_OBJECT(TXImage, XLoom::TXImage)
public:
    // Shows Image (not owned); sizes the control when AutoSize.
    void SetImage(XMedia::TXImageObject* image);
    // Shows the picture of Images that suits the wanted size; the set is watched, so that
    // the control shows nothing once it is freed.
    void SetSkinImages(TXStoredSkinImages* images);
    TXStoredSkinImages* SkinImages() const { return skinImages_; }
    // Picks from the set again (when one was given) and sizes the control.
    void SetWantedSize(int value);

    // Fitted into the control (keeping its proportions) rather than shown at its size.
    bool Stretch() const { return Position() == XLoom::ipBestFit; }
    void SetStretch(bool value);

    // The picture's shown size, and 2 pixels more each way inside a bevel.
    QSize AutoSizeExtent() const override;
    // Sizes the control to AutoSizeExtent (with AutoSize and a picture).
    void AdjustSize();
    // Where the picture is drawn when it is not stretched.
    QRect ImageRect() const;

protected:
    explicit TXImage(host::Component* owner = nullptr, QWidget* parent = nullptr);

private:
    void pick();
    bool isScalable() const;

    host::Watched<TXStoredSkinImages> skinImages_{[this] { SetImage(nullptr); }};
};

} // namespace XInstall
