/*
 * Holds pictures in named items, collections, groups and a component, and copies and frees them.
 * Items and group objects build their parts in Initialize, the box in its constructor, and the
 * destructors free them. Copying an item or group object takes over its own part first and then
 * leaves the rest to the base class. One shared empty box is set up by StartupImageContainers and
 * given up by ShutdownImageContainers.
 */
#include "appframe/images/image_containers.h"

#include "core/base/singleton.h"
#include "core/base/text_compare.h"
#include "host/property_info.h"

#include <algorithm>

namespace XMedia {

X_DEFINE_CLASS_PROPS(TXImageItem)
X_DEFINE_CLASS_PROPS(TXThnImageItem)
X_DEFINE_CLASS(TXImageCollection)
X_DEFINE_CLASS_PROPS(TXImageGroupItem)
X_DEFINE_CLASS(TXImageGroupCollection)
X_DEFINE_CLASS_PROPS(TXImageGroupObject)
X_DEFINE_CLASS_PROPS(TXImagesBox)
X_DEFINE_CLASS(TXImageObjectChangedAspect)

namespace {
XCore::TXSingleton<TXImagesBox> gEmptyImagesBox;
}

void TXImageItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Data", &TXImageItem::Data);
}

XCore::TXStreamObject* TXImageItem::CreateData() {
    return host::Construct<TXImageObject>();
}

// thn_ is built in Initialize and not in a constructor, hence the null test here and in Clear.
TXThnImageItem::~TXThnImageItem() {
    if (thn_)
        thn_->Free();
}

void TXThnImageItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Thn", &TXThnImageItem::Thn);
}

void TXThnImageItem::Initialize() {
    TXImageItem::Initialize();
    thn_ = host::Construct<TXImageObject>();
}

void TXThnImageItem::Clear() {
    TXImageItem::Clear();
    if (thn_)
        thn_->Clear();
}

bool TXThnImageItem::AssignFrom(host::Persistent* source) {
    // A source of another class leaves thn_ as it is, and the base class still decides what to
    // take from it and what to return.
    if (auto* other = dynamic_cast<TXThnImageItem*>(source))
        thn_->Assign(other->thn_);
    return TXImageItem::AssignFrom(source);
}

TXImageCollection::TXImageCollection(host::Persistent* owner, const host::MetaClass& itemClass)
    : XCore::TXLocalizedCollection<TXImageItem>(owner) {
    // The items are handled as TXImageItem throughout, so a class not derived from it is ignored
    // and the base collection's own item class stays in use.
    if (itemClass.InheritsFrom(TXImageItem::StaticClass()))
        SetItemClass(itemClass);
}

// The item is added before loading, because the object that loads the data is reached through the
// item. When loading fails the item is deleted again, so the collection keeps its earlier items
// only.
TXImageItem* TXImageCollection::AddFromObject(const QString& name, host::Object* source) {
    TXImageItem* item = Add();
    item->SetDisplayName(name);
    if (item->Data()->LoadFromObject(source))
        return item;
    Delete(item->Index());
    return nullptr;
}

void TXImageCollection::AssignItems(const TXImageCollection* other) {
    // Copying a collection to itself would clear the source before its items were read.
    if (!other || other == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < other->Count(); ++i)
        Add()->Assign(other->Items(i));
    EndUpdate();
    // The copies arrive in the source's order, so a sorted collection has to be put in order
    // again.
    if (sorted_)
        SortByName();
}

void TXImageCollection::SortByName() {
    // Sorting works on a separate list of pointers, because SetIndex changes the collection's
    // order while the new places are being handed out.
    QList<TXImageItem*> items;
    for (int i = 0; i < Count(); ++i)
        items.append(Items(i));
    // Stable, so items whose names compare equal keep their present order.
    std::stable_sort(items.begin(), items.end(), [](TXImageItem* a, TXImageItem* b) {
        return XCore::CompareTextAscii(a->DisplayName(), b->DisplayName()) < 0;
    });
    BeginUpdate();
    // Places are filled from the front, so those already filled stay put. C, A, B becomes A, C, B
    // when A goes to 0, then A, B, C when B goes to 1.
    for (int i = 0; i < items.size(); ++i)
        items[i]->SetIndex(i);
    EndUpdate();
}

TXImageGroupItem::~TXImageGroupItem() {
    if (images_)
        images_->Free();
}

void TXImageGroupItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Images", &TXImageGroupItem::Images);
}

void TXImageGroupItem::Initialize() {
    TXImageItem::Initialize();
    images_ = host::Construct<TXImageCollection>(this);
}

bool TXImageGroupItem::AssignFrom(host::Persistent* source) {
    // An image item that is not a group leaves images_ unchanged.
    if (auto* other = dynamic_cast<TXImageGroupItem*>(source))
        images_->AssignItems(other->images_);
    return TXImageItem::AssignFrom(source);
}

TXImageGroupObject::~TXImageGroupObject() {
    if (groups_)
        groups_->Free();
}

void TXImageGroupObject::DescribeProperties(host::PropertyList& list) {
    // Ties the property to a test that asks the object's own DataStored() whether Groups is to be
    // stored.
    list.Add("Groups", &TXImageGroupObject::Groups).stored = [](const host::Object& o) {
        return static_cast<const TXImageGroupObject&>(o).DataStored();
    };
}

void TXImageGroupObject::Initialize() {
    XCore::TXLocalizedPersistent::Initialize();
    groups_ = host::Construct<TXImageGroupCollection>(this);
}

bool TXImageGroupObject::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXImageGroupObject*>(source))
        groups_->Assign(other->groups_);
    return XCore::TXLocalizedPersistent::AssignFrom(source);
}

// images_ exists from construction on, so the destructor frees it without a null test.
TXImagesBox::TXImagesBox(host::Component* owner)
    : XCore::TXComponent(owner), images_(host::Construct<TXImageCollection>(this)) {}

TXImagesBox::~TXImagesBox() {
    images_->Free();
}

void TXImagesBox::DescribeProperties(host::PropertyList& list) {
    list.Add("Images", &TXImagesBox::Images).stored = [](const host::Object& o) {
        return static_cast<const TXImagesBox&>(o).DataStored();
    };
}

bool TXImagesBox::AssignFrom(host::Persistent* source) {
    // For another box, copying the images is the whole job and the base class is not called; other
    // sources are left to the base class.
    if (auto* other = dynamic_cast<TXImagesBox*>(source)) {
        images_->AssignItems(other->images_);
        return true;
    }
    return XCore::TXComponent::AssignFrom(source);
}

// Names are compared without regard to A-Z case, and the first match in list order wins.
TXImagesBox* TXImagesBoxList::FindByName(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (XCore::SameTextAscii(GetItem(i)->Name(), name))
            return GetItem(i);
    return nullptr;
}

// Reports success for a source of another class too, with Data left as it was.
bool TXImageObjectChangedAspect::Assign(XCore::TXObject* source) {
    if (auto* other = dynamic_cast<TXImageObjectChangedAspect*>(source))
        Data = other->Data;
    return true;
}

TXImagesBox* EmptyImagesBox() {
    return gEmptyImagesBox.Get();
}

void StartupImageContainers() {
    gEmptyImagesBox.Startup();
}

void ShutdownImageContainers() {
    gEmptyImagesBox.Shutdown();
}

} // namespace XMedia
