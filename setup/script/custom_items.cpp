/*
 * Gives script items their shared behaviour: the common fields as published properties, the test
 * that decides whether an item runs, and the making of undo items and copies. New objects are
 * completed before their fields are set, so later assignments replace what Initialize chose.
 * Comparison works through the published properties, so a field left out of DescribeProperties is
 * not compared.
 */
#include "setup/script/custom_items.h"

#include "setup/base/xerrors.h"
#include "setup/script/field_properties.h"

#include <vector>

namespace XInstall {

X_DEFINE_CLASS(TXBasePersistent)
X_DEFINE_CLASS(TXBaseObject)
X_DEFINE_CLASS(TXBaseCollectionItem)
X_DEFINE_CLASS_PROPS(TXUICustomItem)

void TXUICustomItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUICustomItem;
    AddField(list, "LogIdx", &C::LogIdx).defaultValue = 0;
    AddEnumField(list, "ErrorOptions", &C::ErrorOptions, ErrorOptionNames()).defaultValue = 0;
    // Descendants start in sections of their own, so the section is always written.
    AddEnumField(list, "Section", &C::Section, SectionNames());
    AddField(list, "Component", &C::Component).defaultValue = 0;
    AddField(list, "IsUndo", &C::IsUndo).defaultValue = false;
    AddField(list, "SaveUndo", &C::SaveUndo).defaultValue = false;
    // The default equals the member's starting value, so leaving it out loses nothing.
    AddSetField(list, "Condition", &C::Condition, ConditionNames()).defaultValue =
        quint64(ConditionBit(cdAlways));
    AddField(list, "UpgFromVer", &C::UpgFromVer);
    AddField(list, "UpgToVer", &C::UpgToVer);
}

bool TXUICustomItem::Execute(TXUIItemList& /*undo*/) {
    XError().Clear();
    return true;
}

bool TXUICustomItem::CanRun() const {
    // The qualifier is needed: inside the class, the plain name finds this member and hides the
    // free function.
    return XInstall::CanRun(*this, InstallRunState());
}

TXUICustomItem* TXUICustomItem::NewUndoItem(const host::MetaClass& undoClass) const {
    if (!undoClass.InheritsFrom(TXUICustomItem::StaticClass()))
        return nullptr;
    auto* undo = dynamic_cast<TXUICustomItem*>(host::CompleteConstruction(undoClass.NewInstance()));
    if (!undo)
        return nullptr;
    undo->ErrorOptions = eoIgnore;
    // Copied after construction, so it replaces a section that Initialize set.
    undo->Section = Section;
    undo->SetLgID(GetLgID());
    undo->Component = Component;
    undo->IsUndo = true;
    undo->Condition = ConditionBit(cdAlways);
    return undo;
}

bool TXUICustomItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICustomItem*>(source)) {
        LogIdx = other->LogIdx;
        ErrorOptions = other->ErrorOptions;
        Section = other->Section;
        Component = other->Component;
        IsUndo = other->IsUndo;
        SaveUndo = other->SaveUndo;
        Condition = other->Condition;
        UpgFromVer = other->UpgFromVer;
        UpgToVer = other->UpgToVer;
    }
    return TXBaseObject::AssignFrom(source);
}

bool CanRun(const TXUICustomItem& item, const TXInstallRunState& state) {
    const TXUIConditions c = item.Condition;
    if (c == 0)
        return false;
    const int32_t lgID = item.GetLgID();
    // Language 0 means any language.
    if (lgID != 0 && lgID != state.LanguageID)
        return false;
    if (!state.SelectedComponents.test(item.Component))
        return false;
    const TXUIConditions flags = state.RunFlags;
    // A demo run takes only items that name cdDemo; cdAlways alone is not enough.
    if (HasCondition(flags, cdDemo))
        return HasCondition(c, cdDemo);
    if (HasCondition(c, cdAlways))
        return true;
    // Without this test, an item naming only cdDemo would pass all four pairs, as none of them
    // asks anything.
    if (c == ConditionBit(cdDemo))
        return false;
    // Each pair asks for its flag set or clear; a pair the item does not name asks nothing.
    const auto pair = [&](TXUICondition set, TXUICondition clear) {
        if (HasCondition(c, set))
            return HasCondition(flags, set);
        if (HasCondition(c, clear))
            return !HasCondition(flags, set);
        return true;
    };
    // All four must agree: cdReinstall with cdNotOld needs the reinstall flag set and the old flag
    // clear, whatever the other two flags are.
    return pair(cdReinstall, cdNotReinstall) && pair(cdOld, cdNotOld) &&
           pair(cdCardMode, cdNotCardMode) && pair(cdAllUsers, cdSingleUser);
}

TXUICustomItem* CloneObject(const TXUICustomItem* item) {
    if (!item)
        return nullptr;
    // The class comes from the object itself, so a derived item is copied as its own class.
    auto* copy =
        dynamic_cast<TXUICustomItem*>(host::CompleteConstruction(item->ClassType().NewInstance()));
    if (copy)
        copy->Assign(const_cast<TXUICustomItem*>(item));
    return copy;
}

bool SameItemProperties(const host::Object* a, const host::Object* b) {
    if (!a || !b || &a->ClassType() != &b->ClassType())
        return false;
    try {
        for (const host::PropertyInfo& p : a->ClassType().Properties()) {
            if (p.kind == host::PropertyKind::Object || p.kind == host::PropertyKind::Bytes ||
                !p.IsStored(*a))
                continue;
            if (p.get(*a) != p.get(*b))
                return false;
        }
    } catch (...) {
        // A getter that throws counts as a difference.
        return false;
    }
    return true;
}

bool HoldsSameItem(const TXUIItemList& list, const TXUICustomItem& item) {
    for (int i = 0; i < list.Count(); ++i)
        if (SameItemProperties(&item, list.Items(i)))
            return true;
    return false;
}

void MoveItems(TXUIItemList& from, TXUIItemList& to) {
    while (from.Count() > 0) {
        TXUICustomItem* item = from.Items(0);
        // Leaves From before joining To, so two owning lists never hold it at once. From and To
        // must differ, or the count would never reach zero.
        from.Extract(item);
        to.Add(item);
    }
}

void ReverseItemList(XCore::TXCustomObjectList* list) {
    if (!list)
        return;
    std::vector<host::Object*> items;
    for (int i = list->Count() - 1; i >= 0; --i)
        items.push_back(list->Items(i));
    const bool owns = list->OwnsObjects();
    // Clear on an owning list would free the items just gathered, so ownership is off until they
    // are back: A, B, C is gathered as C, B, A and added in that order.
    list->SetOwnsObjects(false);
    list->Clear();
    for (host::Object* item : items)
        list->Add(item);
    list->SetOwnsObjects(owns);
}

} // namespace XInstall
