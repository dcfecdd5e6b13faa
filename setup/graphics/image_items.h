#pragma once
// The installer's image objects, items and collections: the program's, with every change of
// an item's image announced to its collection, whose OnChange tells the image set that draws
// from it (a skin set then lays out its strip again). Reading a set from component text
// fills the items after they join the collection, so a reader lays the set out afterwards.
#include "appframe/images/filter_kernels.h"
#include "appframe/images/image_containers.h"
#include "appframe/images/image_object.h"
#include "host/application.h"

#include <QColor>
#include <QPainter>

namespace XInstall {

class TXImageObject : public XMedia::TXImageObject {
    X_OBJECT(TXImageObject, XMedia::TXImageObject)
public:
    // The loaders and setters of the program's image object, each announcing the change
    // once (also when it fails: the object was cleared).
    bool LoadFromObject(host::Object* source);
    bool LoadFromStream(const QString& className, host::Stream* stream);
    bool LoadFromData(const QString& className, const QByteArray& data);
    bool LoadFromFile(const QString& fileName, bool notify = false);
    bool LoadFromImage(const QImage& bitmap);
    bool LoadFromPngImage(const QImage& picture);
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    void SetDataClass(const QString& value);
    void Clear() override;

    host::NotifyEvent OnChange;

protected:
    TXImageObject() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    template <typename F> bool changing(const F& change);

    int changeDepth_ = 0;
};

class TXImageItem : public XMedia::TXImageItem {
    X_OBJECT(TXImageItem, XMedia::TXImageItem)
public:
    TXImageObject* Data() const { return static_cast<TXImageObject*>(XMedia::TXImageItem::Data()); }

    // The image rendered as a 24-bit thumbnail fitted into Rect and drawn centred. False when
    // there is nothing to draw.
    bool Draw(QPainter& painter, const QRect& rect, const XMedia::TXFilterKernel* kernel) const;
    // Rect filled with Color, then the image drawn fitted and centred.
    bool Draw(QPainter& painter, const QRect& rect, const QColor& color,
              const XMedia::TXFilterKernel* kernel) const;

protected:
    TXImageItem() = default;
    XCore::TXStreamObject* CreateData() override;

private:
    void imageChanged(host::Object*) { Changed(false); }
};

class TXImageCollection : public XMedia::TXImageCollection {
    X_OBJECT(TXImageCollection, XMedia::TXImageCollection)
public:
    explicit TXImageCollection(host::Persistent* owner = nullptr)
        : XMedia::TXImageCollection(owner, TXImageItem::StaticClass()) {}

    TXImageItem* Items(int index) const {
        return static_cast<TXImageItem*>(XMedia::TXImageCollection::Items(index));
    }
    TXImageItem* Add() { return static_cast<TXImageItem*>(XMedia::TXImageCollection::Add()); }
    TXImageItem* AddItem() { return Add(); }

    // Called after an item or the whole collection changed (outside update brackets).
    host::NotifyEvent OnChange;

protected:
    void Update(host::CollectionItem* item) override;
};

} // namespace XInstall
