#pragma once
// Pictures in named collection items, grouped in image boxes: components that forms and
// data modules hold. Items stream as stream items, so they travel in containers and XML.
#include "appframe/images/image_object.h"
#include "core/base/component.h"
#include "core/base/interfaces.h"
#include "core/messaging/aspects.h"

namespace XMedia {

class TXImageCollection;

// A named picture; its display name is the key of lookups.
class TXImageItem : public XCore::TXCustomStreamItem {
    X_OBJECT(TXImageItem, XCore::TXCustomStreamItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    TXImageObject* Data() const {
        return static_cast<TXImageObject*>(XCore::TXCustomStreamItem::Data());
    }

protected:
    TXImageItem() = default;
    XCore::TXStreamObject* CreateData() override;
};

// A picture with a thumbnail of its own.
class TXThnImageItem : public TXImageItem {
    X_OBJECT(TXThnImageItem, TXImageItem)
public:
    ~TXThnImageItem() override;
    static void DescribeProperties(host::PropertyList& list);
    TXImageObject* Thn() const { return thn_; }
    void Clear() override;

protected:
    TXThnImageItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    TXImageObject* thn_ = nullptr;
};

class TXImageCollection : public XCore::TXLocalizedCollection<TXImageItem> {
    X_OBJECT(TXImageCollection, XCore::TXLocalizedCollection<TXImageItem>)
public:
    // ItemClass must descend from TXImageItem; any other class gives TXImageItem.
    explicit TXImageCollection(host::Persistent* owner = nullptr,
                               const host::MetaClass& itemClass = TXImageItem::StaticClass());

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value) { sorted_ = value; }

    TXImageItem* AddItem() { return Add(); }
    // A new item named Name whose picture is loaded from Source (TXImageObject::LoadFromObject);
    // nullptr, and no item left behind, when that fails.
    TXImageItem* AddFromObject(const QString& name, host::Object* source);
    // The items of Other copied in order, then sorted by name when Sorted is set.
    void AssignItems(const TXImageCollection* other);
    // Orders the items by name, A-Z folded; items of equal names keep their order.
    void SortByName();

private:
    bool sorted_ = false;
};

// A picture with a collection of pictures below it.
class TXImageGroupItem : public TXImageItem {
    X_OBJECT(TXImageGroupItem, TXImageItem)
public:
    ~TXImageGroupItem() override;
    static void DescribeProperties(host::PropertyList& list);
    TXImageCollection* Images() const { return images_; }

protected:
    TXImageGroupItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    TXImageCollection* images_ = nullptr;
};

class TXImageGroupCollection : public XCore::TXLocalizedCollection<TXImageGroupItem> {
    X_OBJECT(TXImageGroupCollection, XCore::TXLocalizedCollection<TXImageGroupItem>)
public:
    explicit TXImageGroupCollection(host::Persistent* owner = nullptr)
        : XCore::TXLocalizedCollection<TXImageGroupItem>(owner) {}
};

// Groups of pictures. While a container filer writes the groups as items of their own,
// they stay out of the object's text (DataStored False).
class TXImageGroupObject : public XCore::TXLocalizedPersistent,
                           public virtual XCore::IXDataStorable {
    X_OBJECT(TXImageGroupObject, XCore::TXLocalizedPersistent)
public:
    ~TXImageGroupObject() override;
    static void DescribeProperties(host::PropertyList& list);
    TXImageGroupCollection* Groups() const { return groups_; }
    bool DataStored() const override { return groupsStored_; }
    void SetDataStored(bool value) override { groupsStored_ = value; }

protected:
    TXImageGroupObject() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    TXImageGroupCollection* groups_ = nullptr;
    bool groupsStored_ = true;
};

// A component holding a collection of pictures. While a container filer writes the
// pictures as items of their own, they stay out of the box's text (DataStored False).
class TXImagesBox : public XCore::TXComponent, public virtual XCore::IXDataStorable {
    X_OBJECT(TXImagesBox, XCore::TXComponent)
public:
    explicit TXImagesBox(host::Component* owner = nullptr);
    ~TXImagesBox() override;
    static void DescribeProperties(host::PropertyList& list);
    TXImageCollection* Images() const { return images_; }
    // From another box: its pictures are copied.
    bool AssignFrom(host::Persistent* source) override;
    bool DataStored() const override { return imagesStored_; }
    void SetDataStored(bool value) override { imagesStored_ = value; }
    // Boxes are owned by their owner, not counted.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

private:
    TXImageCollection* images_;
    bool imagesStored_ = true;
};

// Boxes held without owning them; a freed box leaves the list.
class TXImagesBoxList : public XCore::TXComponentList<TXImagesBox> {
public:
    // The first box of that component name (A-Z folded); nullptr when none.
    TXImagesBox* FindByName(const QString& name) const;
};

// A change of an image object's picture.
class TXImageObjectChangedAspect : public XCore::TXDataChangedAspect<TXImageObject> {
    X_OBJECT(TXImageObjectChangedAspect, XCore::TXDataChangedAspect<TXImageObject>)
public:
    explicit TXImageObjectChangedAspect(TXImageObject* image = nullptr)
        : XCore::TXDataChangedAspect<TXImageObject>(image) {}
    // Takes the image object of another such aspect.
    bool Assign(XCore::TXObject* source) override;
};

// The shared empty box: what a lookup that finds nothing answers. nullptr outside
// start-up and shut-down.
TXImagesBox* EmptyImagesBox();
void StartupImageContainers();
void ShutdownImageContainers();

} // namespace XMedia
