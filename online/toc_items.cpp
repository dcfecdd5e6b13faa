/*
 * Holds news entries, their actions and the groups they are listed under, and puts entries and
 * groups in date order. Entries, actions and groups own text collections that Initialize creates
 * and the destructors free, so their AssignFrom methods rely on Initialize having run. An entry
 * and a group can each be assigned from the other, which lets PrepareTocGroups turn group
 * descriptions from the entry list into groups. Both SortByDate methods share one template and
 * CompareTocDatesDesc.
 */
#include "online/toc_items.h"

#include "core/base/text_compare.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXTocActionItem)
X_DEFINE_CLASS(TXTocActionCollection)
X_DEFINE_CLASS_PROPS(TXTocItem)
X_DEFINE_CLASS_PROPS(TXTocGroupItem)
X_DEFINE_CLASS(TXTocCollection)
X_DEFINE_CLASS(TXTocGroupCollection)

namespace {

XCore::TXStringCollection* NewTexts(host::Persistent* owner) {
    return host::Construct<XCore::TXStringCollection>(owner);
}

// Takes the pointer by reference so that the caller's member is cleared too. The null test covers
// an object destroyed before Initialize created its collections.
void FreeTexts(XCore::TXStringCollection*& texts) {
    if (texts)
        texts->Free();
    texts = nullptr;
}

// 0 is the default date of entries and groups, so one whose date was never set counts as undated.
bool IsUndated(XCore::TXDateTimeValue date) {
    return !std::isfinite(date) || date == 0;
}

// Reorders a collection's items as Order lists them.
template <typename Item> void Reorder(const std::vector<Item*>& order) {
    // Works from the front: at step i the slots before i are already filled, so the item comes
    // from position i or later and the earlier ones stay put. For A, B, C with the order C, A, B,
    // the first step moves C to 0.
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->SetIndex(int(i));
}

template <typename Collection, typename DateOf>
void SortCollectionByDate(Collection& collection, DateOf dateOf) {
    using Item = std::remove_pointer_t<decltype(collection.Items(0))>;
    // The pointers are sorted in a separate list, because SetIndex changes the positions that
    // Items(i) reads.
    std::vector<Item*> items;
    items.reserve(size_t(collection.Count()));
    for (int i = 0; i < collection.Count(); ++i)
        items.push_back(collection.Items(i));
    std::stable_sort(items.begin(), items.end(), [&](Item* a, Item* b) {
        return CompareTocDatesDesc(dateOf(a), dateOf(b)) < 0;
    });
    collection.BeginUpdate();
    Reorder(items);
    collection.EndUpdate();
}

} // namespace

// Actions.

TXTocActionItem::~TXTocActionItem() {
    FreeTexts(caption_);
    FreeTexts(argument_);
    FreeTexts(hint_);
    FreeTexts(actionData_);
}

void TXTocActionItem::DescribeProperties(host::PropertyList& list) {
    // The hit item's single texts give way to texts per language.
    list.Hide("Caption");
    list.Hide("Hint");
    list.Add("ControlType", &TXTocActionItem::ControlType, &TXTocActionItem::SetControlType)
        .defaultValue = 0;
    list.Add("Log", &TXTocActionItem::Log, &TXTocActionItem::SetLog).defaultValue = false;
    list.Add("Default", &TXTocActionItem::Default, &TXTocActionItem::SetDefault).defaultValue =
        false;
    list.Add("Caption", &TXTocActionItem::Caption);
    list.Add("Argument", &TXTocActionItem::Argument);
    list.Add("Hint", &TXTocActionItem::Hint);
    list.Add("ActionData", &TXTocActionItem::ActionData);
}

void TXTocActionItem::Initialize() {
    XCore::TXHitItem::Initialize();
    caption_ = NewTexts(this);
    argument_ = NewTexts(this);
    hint_ = NewTexts(this);
    actionData_ = NewTexts(this);
}

// Goes from the action to its collection and on to that collection's owner, which is the entry
// that passed itself in TXTocItem::Initialize. A collection with another kind of owner, or none,
// gives nullptr.
TXTocItem* TXTocActionItem::Entry() const {
    if (auto* collection = GetCollection())
        return dynamic_cast<TXTocItem*>(collection->GetOwner());
    return nullptr;
}

bool TXTocActionItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXTocActionItem*>(source)) {
        controlType_ = other->controlType_;
        log_ = other->log_;
        default_ = other->default_;
        // The check-box state is not among the properties this class describes, but it does travel
        // with Assign.
        checked_ = other->checked_;
        caption_->Assign(other->caption_);
        argument_->Assign(other->argument_);
        hint_->Assign(other->hint_);
        actionData_->Assign(other->actionData_);
    }
    return XCore::TXHitItem::AssignFrom(source);
}

bool TXTocActionCollection::TryExecute(XCore::TXHitItem* item) {
    auto* action = dynamic_cast<TXTocActionItem*>(item);
    if (!action || !OnExecute)
        return false;
    // Stays false unless the callback sets it, so a callback that only watches does not claim the
    // action.
    bool handled = false;
    OnExecute(action->Entry(), action, handled);
    return handled;
}

bool TXTocActionCollection::ExecuteAction(TXTocActionItem* action) {
    if (!action)
        return false;
    // OnExecuted is called whatever Execute returned; only the return value tells the caller
    // whether the action was handled.
    const bool handled = action->Execute();
    if (OnExecuted)
        OnExecuted(action->Entry(), action);
    return handled;
}

// Entries.

TXTocItem::~TXTocItem() {
    FreeTexts(caption_);
    FreeTexts(rtf_);
    if (actions_)
        actions_->Free();
}

void TXTocItem::DescribeProperties(host::PropertyList& list) {
    list.Add("TocDate", &TXTocItem::TocDate, &TXTocItem::SetTocDate).kind =
        host::PropertyKind::DateTime;
    list.Add("GroupName", &TXTocItem::GroupName, &TXTocItem::SetGroupName);
    list.Add("Action", &TXTocItem::Action, &TXTocItem::SetAction);
    list.Add("ImageAction", &TXTocItem::ImageAction, &TXTocItem::SetImageAction);
    list.Add("TocData", &TXTocItem::TocData, &TXTocItem::SetTocData);
    list.Add("Caption", &TXTocItem::Caption);
    list.Add("Rtf", &TXTocItem::Rtf);
    list.Add("Actions", &TXTocItem::Actions);
}

void TXTocItem::Initialize() {
    XMedia::TXImageItem::Initialize();
    caption_ = NewTexts(this);
    rtf_ = NewTexts(this);
    actions_ = host::Construct<TXTocActionCollection>(this);
}

bool TXTocItem::AssignFrom(host::Persistent* source) {
    // An entry source also goes through the image item's AssignFrom, which sees to the picture and
    // name. The group branch below returns at once, leaving the picture, actions, rich text and
    // remaining strings of this entry as they were.
    if (auto* other = dynamic_cast<TXTocItem*>(source)) {
        tocDate_ = other->tocDate_;
        groupName_ = other->groupName_;
        action_ = other->action_;
        imageAction_ = other->imageAction_;
        tocData_ = other->tocData_;
        caption_->Assign(other->caption_);
        rtf_->Assign(other->rtf_);
        actions_->Assign(other->actions_);
        return XMedia::TXImageItem::AssignFrom(source);
    }
    if (auto* group = dynamic_cast<TXTocGroupItem*>(source)) {
        caption_->Assign(group->Caption());
        tocDate_ = group->GroupDate();
        SetName(group->Name());
        return true;
    }
    return XMedia::TXImageItem::AssignFrom(source);
}

// Groups.

TXTocGroupItem::~TXTocGroupItem() {
    FreeTexts(caption_);
}

void TXTocGroupItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &TXTocGroupItem::Name, &TXTocGroupItem::SetName);
    list.Add("GroupDate", &TXTocGroupItem::GroupDate, &TXTocGroupItem::SetGroupDate).kind =
        host::PropertyKind::DateTime;
    list.Add("Caption", &TXTocGroupItem::Caption);
}

void TXTocGroupItem::Initialize() {
    XCore::TXCollectionItem::Initialize();
    caption_ = NewTexts(this);
}

bool TXTocGroupItem::AssignFrom(host::Persistent* source) {
    // An entry is not a group item, so its name is set here by hand and the base is not asked.
    // ExtractGroups depends on this branch.
    if (auto* entry = dynamic_cast<TXTocItem*>(source)) {
        groupDate_ = entry->TocDate();
        caption_->Assign(entry->Caption());
        SetName(entry->GetName());
        return true;
    }
    if (auto* other = dynamic_cast<TXTocGroupItem*>(source)) {
        groupDate_ = other->groupDate_;
        caption_->Assign(other->caption_);
    }
    return XCore::TXCollectionItem::AssignFrom(source);
}

// With 0 and 45000 the result is -1, undated first; with 45000 and 45001 it is 1, the newer one
// first. Taking out values that are not finite before the comparison matters: a NaN would compare
// equal to every date and break the consistent order that std::stable_sort requires.
int CompareTocDatesDesc(XCore::TXDateTimeValue a, XCore::TXDateTimeValue b) {
    const bool undatedA = IsUndated(a), undatedB = IsUndated(b);
    if (undatedA || undatedB)
        return undatedA == undatedB ? 0 : (undatedA ? -1 : 1);
    return a > b ? -1 : (a < b ? 1 : 0);
}

// Collections.

void TXTocCollection::AddHiddenName(const QString& name) {
    // The binary search needs the list sorted by this same A-Z folded comparison. If the list
    // holds "alpha" and "Beta", adding "BETA" lands on "Beta", which counts as the same name, and
    // nothing is inserted.
    const auto at = std::lower_bound(
        hidden_.begin(), hidden_.end(), name,
        [](const QString& a, const QString& b) { return XCore::CompareTextAscii(a, b) < 0; });
    if (at != hidden_.end() && XCore::SameTextAscii(*at, name))
        return;
    hidden_.insert(at, name);
}

bool TXTocCollection::IsHidden(const QString& name) const {
    return std::any_of(hidden_.begin(), hidden_.end(),
                       [&](const QString& h) { return XCore::SameTextAscii(h, name); });
}

void TXTocCollection::DeleteGroup(const QString& name) {
    // Going backwards keeps the indexes still to be visited valid after a Delete.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->GroupName() == name)
            Delete(i);
}

void TXTocCollection::SortByDate() {
    SortCollectionByDate(*this, [](TXTocItem* item) { return item->TocDate(); });
}

void TXTocGroupCollection::ExtractGroups(const TXTocCollection* entries, const QString& name) {
    Clear();
    if (!entries)
        return;
    for (int i = 0; i < entries->Count(); ++i) {
        TXTocItem* entry = entries->Items(i);
        if (entry->GroupName() == name)
            Add()->Assign(entry);
    }
}

void TXTocGroupCollection::SortByDate() {
    SortCollectionByDate(*this, [](TXTocGroupItem* item) { return item->GroupDate(); });
}

void PrepareTocGroups(TXTocCollection* entries, TXTocGroupCollection* groups, const QString& name) {
    // Extraction must come before deletion, since the groups are filled from the very entries that
    // DeleteGroup removes. When groups already exist, entries with this group name stay in the
    // list and are only sorted. If no entry matched, the groups remain empty and the next call
    // tries again.
    if (groups->Count() == 0) {
        groups->ExtractGroups(entries, name);
        entries->DeleteGroup(name);
        groups->SortByDate();
    }
    entries->SortByDate();
}

} // namespace XLoom
