#pragma once
// The installer's image view: shows an image object (not owned) at its size or fitted into
// the control, resampled when asked, inside an optional bevel. From a skin image set it
// shows the picture that suits the wanted size, and a scalable picture is shown fitted into
// a square of the wanted size.
#include "setup/graphics/stored_skin_images.h"

#include "appframe/controls/bevel_cut.h"
#include "appframe/controls/graphic_control.h"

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

class TXImage : public TXSimpleGraphicControl {
    X_OBJECT(TXImage, TXSimpleGraphicControl)
public:
    ~TXImage() override;

    XMedia::TXImageObject* Image() const { return image_; }
    // Shows Image (not owned); sizes the control when AutoSize.
    void SetImage(XMedia::TXImageObject* image);
    // Shows the picture of Images that suits the wanted size; the set is watched, so that
    // the control shows nothing once it is freed.
    void SetSkinImages(TXStoredSkinImages* images);
    TXStoredSkinImages* SkinImages() const { return skinImages_; }
    // Picks from the set again (when one was given) and sizes the control.
    int WantedSize() const { return wantedSize_; }
    void SetWantedSize(int value);

    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Resample() const { return resample_; }
    void SetResample(bool value);
    TXBevelCut BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TXBevelCut value);

    // The picture's shown size, and 2 pixels more each way inside a bevel.
    QSize AutoSizeExtent() const override;
    // Sizes the control to AutoSizeExtent (with AutoSize and a picture).
    void AdjustSize();
    // Where the picture is drawn.
    QRect ImageRect() const;

protected:
    explicit TXImage(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void paintEvent(QPaintEvent* event) override;
    void Notification(host::Component* component, host::Operation operation) override;

private:
    void pick();
    bool isScalable() const;

    XMedia::TXImageObject* image_ = nullptr;
    TXStoredSkinImages* skinImages_ = nullptr;
    int wantedSize_ = 0;
    bool stretch_ = false;
    bool resample_ = false;
    TXBevelCut bevelStyle_ = XLoom::bvNone;
};

} // namespace XInstall
