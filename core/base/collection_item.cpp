/*
 * Implements the construction sequence and name copying of collection items, plus the reference
 * counting of the managed kind. Assign and AssignIntf reach the AssignFrom pair here through the
 * guarded steps of TXAssignState.
 */
#include "core/base/collection_item.h"

#include "core/base/assign_protocol.h"

namespace XCore {

X_DEFINE_CLASS(TXCollectionItem)
X_DEFINE_CLASS(TXManagedCollectionItem)

void TXCollectionItem::RunConstruction() {
    Initialize();
    SetStored(true);
    Reset();
    // Comes last because it clears the state: Initialize, SetStored and Reset still run with
    // xsConstructing set.
    AfterConstruction();
}

void TXCollectionItem::SetDisplayName(const QString& value) {
    displayName_ = value;
    host::CollectionItem::SetDisplayName(value);
}

bool TXCollectionItem::AssignFrom(host::Persistent* source) {
    if (HasState(xsContentOnly))
        return true;
    if (auto* item = dynamic_cast<host::CollectionItem*>(source))
        displayName_ = item->DisplayName();
    else if (auto* nameable = dynamic_cast<IXNameable*>(source))
        displayName_ = nameable->GetName();
    // Also true for a source without a name, so Assign does not turn to the source's AssignTo
    // unless a descendant declines.
    return true;
}

bool TXCollectionItem::AssignFromIntf(IInterface* source) {
    if (HasState(xsContentOnly))
        return true;
    if (auto* nameable = dynamic_cast<IXNameable*>(source)) {
        displayName_ = nameable->GetName();
        return true;
    }
    return false;
}

int32_t TXManagedCollectionItem::_Release() {
    return ReleaseReference(refs_, this);
}

void TXManagedCollectionItem::AfterConstruction() {
    refs_.DropConstructionReference();
    TXCollectionItem::AfterConstruction();
}

void TXManagedCollectionItem::BeforeDestruction() {
    // Checked first, so a refused destruction throws before the state becomes xsDestroying.
    CheckNoReferencesLeft(refs_);
    TXCollectionItem::BeforeDestruction();
}

void TXManagedCollectionItem::AssignContent(host::Persistent* source) {
    // Set before Assign, whose guard then leaves out xsAssigning and clears this flag even when
    // the copy throws.
    AddState(xsContentOnly);
    Assign(source);
}

void TXManagedCollectionItem::AssignContentIntf(IInterface* source) {
    AddState(xsContentOnly);
    AssignIntf(source);
}

} // namespace XCore
