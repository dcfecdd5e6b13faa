/*
 * Implements how the installer's objects copy themselves, announce changes and are found by
 * language. Assignment runs through AssignFrom, and TXChangeableObject wraps it in an update
 * bracket so that listeners hear of it once, at the end. The look-ups share one template that
 * tries a chain of language ids and takes the first item that fits.
 */
#include "setup/classes/x_classes.h"

#include "host/property_info.h"

namespace XInstall {

X_DEFINE_CLASS_PROPS(TXObject)
X_DEFINE_CLASS(TXLgObject)
X_DEFINE_CLASS(TXChangeableObject)
X_DEFINE_CLASS(TXThreadableObject)

void TXObject::DescribeProperties(host::PropertyList& list) {
    list.Add("LgID", &TXObject::GetLgID, &TXObject::SetLgID).defaultValue = QVariant(0);
}

bool TXObject::AssignFrom(host::Persistent* source) {
    // This branch does not call the base, so the name and language id have to be copied here too.
    // Sources of other classes are left to the base.
    if (auto* other = dynamic_cast<TXObject*>(source)) {
        SetName(other->GetName());
        SetLgID(other->GetLgID());
        stored_ = other->stored_;
        tag_ = other->tag_;
        tag2_ = other->tag2_;
        return true;
    }
    return XCore::TXLocalizedPersistent::AssignFrom(source);
}

void TXLgObject::Initialize() {
    // The base runs first, so that the language set here is the one that stays.
    TXObject::Initialize();
    SetLgID(XCore::kDefaultLgID);
}

void TXChangeableObject::EndUpdate() {
    // A call without an open bracket is ignored, so the count cannot fall below zero. With two
    // brackets open, the first call only lowers the count to 1 and the second announces.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void TXChangeableObject::Assign(host::Persistent* source) {
    BeginUpdate();
    try {
        TXObject::Assign(source);
    } catch (...) {
        // A failed copy must still close its bracket, or the count would stay above zero and later
        // changes would go unannounced.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TXChangeableObject::Changed() {
    if (updateCount_ == 0 && OnChange)
        OnChange(this);
}

TXObjectList::TXObjectList() : listObj_(host::Construct<TXLgObject>()) {}

TXObjectList::~TXObjectList() {
    listObj_->Free();
}

int TXObjectList::AddCopies(XCore::TXCustomObjectList* source) {
    int added = 0;
    for (int i = 0; i < source->Count(); ++i) {
        auto* from = dynamic_cast<host::Persistent*>(source->Items(i));
        if (!from)
            continue;
        // The copy is made from the item's runtime class, so a list of mixed classes keeps them.
        auto* copy = dynamic_cast<host::Persistent*>(
            host::CompleteConstruction(from->ClassType().NewInstance()));
        if (!copy)
            continue;
        copy->Assign(from);
        Add(copy);
        ++added;
    }
    return added;
}

namespace {

template <typename Accept>
int FindLocalized(host::Collection* collection, int32_t lgID, int32_t ownerLgID,
                  const Accept& accept) {
    if (!collection)
        return -1;
    const auto find = [&](int32_t id) {
        for (int i = 0; i < collection->Count(); ++i) {
            auto* item = dynamic_cast<XCore::IXLocalizable*>(collection->Items(i));
            // The filter is part of the match: an item with the right language but another name
            // does not end the search.
            if (item && item->GetLgID() == id && accept(collection->Items(i)))
                return i;
        }
        return -1;
    };
    // For 1031 (0x0407) with owner 9 the chain is 1031, 7, 9, 0. The whole collection is searched
    // for one id before the next is tried, so a closer language wins over an earlier position.
    std::vector<int32_t> chain{lgID, lgID & 0xFF, ownerLgID, 0};
    if (ownerLgID != XCore::kDefaultLgID)
        chain.push_back(XCore::kDefaultLgID);
    for (int32_t id : chain)
        if (const int i = find(id); i >= 0)
            return i;
    return -1;
}

} // namespace

int FindLocalizedIndex(host::Collection* collection, int32_t lgID, int32_t ownerLgID) {
    return FindLocalized(collection, lgID, ownerLgID, [](host::CollectionItem*) { return true; });
}

int FindNamedLocalizedIndex(host::Collection* collection, const QString& name, int32_t lgID,
                            int32_t ownerLgID) {
    return FindLocalized(collection, lgID, ownerLgID, [&name](host::CollectionItem* item) {
        auto* named = dynamic_cast<XCore::IXNameable*>(item);
        return named && named->GetName() == name;
    });
}

QString FindLocalizedString(TXStringCollection* collection, int32_t lgID) {
    if (!collection)
        return {};
    const int i = FindLocalizedIndex(collection, lgID, collection->GetLgID());
    return i < 0 ? QString() : collection->Items(i)->s();
}

} // namespace XInstall
