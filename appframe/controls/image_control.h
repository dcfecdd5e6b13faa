#pragma once
// The image view: shows an image object of the picture containers (not owned) in one of
// several placements, optionally resampled, inside optional bevels; it picks an item of a
// collection by a wanted width and sizes itself to its picture. TXContainedImage keeps a copy.
#include "appframe/controls/bevel_cut.h"
#include "appframe/controls/graphic_control.h"
#include "appframe/images/image_containers.h"
#include "appframe/images/image_object.h"
#include "core/messaging/observable_interfaces.h"

#include <QColor>

#include <functional>
#include <vector>

namespace XLoom {

enum TXImagePosition {
    ipDefault,
    ipCustom,
    ipBestFit,
    ipStretch,
    ipFitWidth,
    ipFitHeight,
    ipCenter,
    ipTile,
    ipColorOnly,
    ipDownScaledBestFit,
    ipDownScaledCenter
};

// The item of Collection an image view with WantedSize shows: item 0, replaced in order by
// each later item at least WantedSize wide while the pick is wider than WantedSize; -1 for an
// empty collection.
int PickImageItem(const QList<int>& widths, int wantedSize);

class TXImage : public TXGraphicControl {
    X_OBJECT(TXImage, TXGraphicControl)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXImage() override;

    XMedia::TXImageObject* Image() const { return image_; }
    // Shows Obj (not owned): sizes the control when AutoSize, then repaints.
    void SetImageObject(XMedia::TXImageObject* obj);
    void SetImageItem(XMedia::TXImageItem* item);
    // Shows the item picked by WantedSize (nothing for an empty collection).
    void SetImageCollection(XMedia::TXImageCollection* collection);

    int WantedSize() const { return wantedSize_; }
    void SetWantedSize(int value);
    TXImagePosition Position() const { return position_; }
    void SetPosition(TXImagePosition value);
    bool Resample() const { return resample_; }
    void SetResample(bool value);
    TXBevelCut BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TXBevelCut value);
    TXBevelCut ImageBevelStyle() const { return imageBevelStyle_; }
    void SetImageBevelStyle(TXBevelCut value);
    // The brush of the free area; the button face of the control's palette when not set.
    QColor BgColor() const;
    void SetBgColor(const QColor& value);

    // Sizes the control to the image plus its bevels (with AutoSize and an image).
    void AdjustSize();
    // Subscribes to Observable for image-object changes and shows the image each carries;
    // False (and nothing subscribed) for any other aspect.
    bool Observe(XCore::IXObservable* observable, const host::MetaClass& aspectClass,
                 const QString& name = QString());

    std::function<void(TXImage*)> OnClick;

protected:
    explicit TXImage(host::Component* owner = nullptr, QWidget* parent = nullptr);
    virtual void setImage(XMedia::TXImageObject* obj) { image_ = obj; }
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void imageChanged(XCore::IXNotification* notification);
    void observableGone(host::Object* observable);
    int positionProp() const { return position_; }
    void setPositionProp(int v) { SetPosition(static_cast<TXImagePosition>(v)); }
    int bevelProp() const { return bevelStyle_; }
    void setBevelProp(int v) { SetBevelStyle(static_cast<TXBevelCut>(v)); }
    int imageBevelProp() const { return imageBevelStyle_; }
    void setImageBevelProp(int v) { SetImageBevelStyle(static_cast<TXBevelCut>(v)); }

    XMedia::TXImageObject* image_ = nullptr;
    int wantedSize_ = 0;
    TXImagePosition position_ = ipDefault;
    bool resample_ = false;
    TXBevelCut bevelStyle_ = bvNone;
    TXBevelCut imageBevelStyle_ = bvNone;
    QColor bgColor_;
    std::vector<host::Ref<XCore::IXObserverKeeper>> keepers_;
};

class TXContainedImage : public TXImage {
    X_OBJECT(TXContainedImage, TXImage)
public:
    ~TXContainedImage() override;

protected:
    explicit TXContainedImage(host::Component* owner = nullptr, QWidget* parent = nullptr);
    // Copies Obj into the owned image object; nil clears it.
    void setImage(XMedia::TXImageObject* obj) override;

private:
    host::Owned<XMedia::TXImageObject> owned_;
};

} // namespace XLoom
