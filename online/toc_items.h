#pragma once
// The news list: entries with a date, a group, localized captions and rich text, an
// optional picture and the actions a user can take; the groups they are shown under; and
// the date order both are listed in. Entries come from downloaded data, so their actions
// are hit items of an untrusted collection: they open web pages and write mails, never run
// anything.
#include "appframe/images/image_containers.h"
#include "core/actions/hit_item.h"
#include "core/app/date_time.h"
#include "core/container/string_collection.h"

#include <functional>

namespace XLoom {

class TXTocItem;

// An action of an entry: a link, or a check box when ControlType is 1.
class TXTocActionItem : public XCore::TXHitItem {
    X_OBJECT(TXTocActionItem, XCore::TXHitItem)
public:
    ~TXTocActionItem() override;
    static void DescribeProperties(host::PropertyList& list);

    int32_t ControlType() const { return controlType_; }
    void SetControlType(int32_t value) { controlType_ = value; }
    bool Log() const { return log_; }
    void SetLog(bool value) { log_ = value; }
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    XCore::TXStringCollection* Caption() const { return caption_; }
    XCore::TXStringCollection* Argument() const { return argument_; }
    XCore::TXStringCollection* Hint() const { return hint_; }
    XCore::TXStringCollection* ActionData() const { return actionData_; }
    // The state of a check-box action.
    bool Checked() const { return checked_; }
    void SetChecked(bool value) { checked_ = value; }

    // The entry whose action list holds this action; nullptr outside one.
    TXTocItem* Entry() const;

protected:
    TXTocActionItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    int32_t controlType_ = 0;
    bool log_ = false, default_ = false, checked_ = true;
    XCore::TXStringCollection* caption_ = nullptr;
    XCore::TXStringCollection* argument_ = nullptr;
    XCore::TXStringCollection* hint_ = nullptr;
    XCore::TXStringCollection* actionData_ = nullptr;
};

// The actions of one entry; never trusted.
class TXTocActionCollection : public XCore::TXHitCollection {
    X_OBJECT(TXTocActionCollection, XCore::TXHitCollection)
public:
    explicit TXTocActionCollection(host::Persistent* owner = nullptr)
        : XCore::TXHitCollection(owner, TXTocActionItem::StaticClass(), false) {}

    TXTocActionItem* Items(int index) const {
        return static_cast<TXTocActionItem*>(XCore::TXHitCollection::Items(index));
    }
    TXTocActionItem* Add() { return static_cast<TXTocActionItem*>(XCore::TXHitCollection::Add()); }
    TXTocActionItem* FindByName(const QString& name) const {
        return static_cast<TXTocActionItem*>(XCore::TXHitCollection::FindByName(name));
    }

    // May handle an action before it runs (set Handled).
    std::function<void(TXTocItem* entry, TXTocActionItem* action, bool& handled)> OnExecute;
    // Told after an action ran.
    std::function<void(TXTocItem* entry, TXTocActionItem* action)> OnExecuted;

    bool TryExecute(XCore::TXHitItem* item) override;
    // Runs the action as a hit item, then OnExecuted; True when it was handled.
    bool ExecuteAction(TXTocActionItem* action);
};

// One news entry. Its name says what it is: "update" offers an update (filtered by
// version); an entry whose GroupName is "group" describes a group.
class TXTocItem : public XMedia::TXImageItem {
    X_OBJECT(TXTocItem, XMedia::TXImageItem)
public:
    ~TXTocItem() override;
    static void DescribeProperties(host::PropertyList& list);

    XCore::TXDateTimeValue TocDate() const { return tocDate_; }
    void SetTocDate(XCore::TXDateTimeValue value) { tocDate_ = value; }
    const QString& GroupName() const { return groupName_; }
    void SetGroupName(const QString& value) { groupName_ = value; }
    const QString& Action() const { return action_; }
    void SetAction(const QString& value) { action_ = value; }
    const QString& ImageAction() const { return imageAction_; }
    void SetImageAction(const QString& value) { imageAction_ = value; }
    const QString& TocData() const { return tocData_; }
    void SetTocData(const QString& value) { tocData_ = value; }
    XCore::TXStringCollection* Caption() const { return caption_; }
    XCore::TXStringCollection* Rtf() const { return rtf_; }
    TXTocActionCollection* Actions() const { return actions_; }

protected:
    TXTocItem() = default;
    void Initialize() override;
    // From an entry: the date, the five texts, both text collections and the actions (then
    // the picture and name as an image item). From a group: its caption, date and name.
    bool AssignFrom(host::Persistent* source) override;

private:
    XCore::TXDateTimeValue tocDate_ = 0;
    QString groupName_, action_, imageAction_, tocData_;
    XCore::TXStringCollection* caption_ = nullptr;
    XCore::TXStringCollection* rtf_ = nullptr;
    TXTocActionCollection* actions_ = nullptr;
};

class TXTocGroupItem : public XCore::TXCollectionItem {
    X_OBJECT(TXTocGroupItem, XCore::TXCollectionItem)
public:
    ~TXTocGroupItem() override;
    static void DescribeProperties(host::PropertyList& list);

    QString Name() const { return GetDisplayName(); }
    void SetName(const QString& value) { SetDisplayName(value); }
    XCore::TXDateTimeValue GroupDate() const { return groupDate_; }
    void SetGroupDate(XCore::TXDateTimeValue value) { groupDate_ = value; }
    XCore::TXStringCollection* Caption() const { return caption_; }

protected:
    TXTocGroupItem() = default;
    void Initialize() override;
    // From an entry: its date, caption and name; from a group: the same fields.
    bool AssignFrom(host::Persistent* source) override;

private:
    XCore::TXDateTimeValue groupDate_ = 0;
    XCore::TXStringCollection* caption_ = nullptr;
};

// The date order: undated items (0, or a value that is not a finite number) compare equal
// and come before dated ones; dated ones newest first. -1, 0 or 1.
int CompareTocDatesDesc(XCore::TXDateTimeValue a, XCore::TXDateTimeValue b);

class TXTocCollection : public XCore::TXLocalizedCollection<TXTocItem> {
    X_OBJECT(TXTocCollection, XCore::TXLocalizedCollection<TXTocItem>)
public:
    explicit TXTocCollection(host::Persistent* owner = nullptr)
        : XCore::TXLocalizedCollection<TXTocItem>(owner) {}

    // Names of entries the user hid: kept sorted (A-Z folded), each once.
    const QStringList& HiddenNames() const { return hidden_; }
    void AddHiddenName(const QString& name);
    bool IsHidden(const QString& name) const;

    // Deletes, from last to first, every entry whose GroupName is Name (case-sensitive).
    void DeleteGroup(const QString& name);
    // Orders the entries by date (CompareTocDatesDesc); equal items keep their order.
    void SortByDate();

private:
    QStringList hidden_;
};

class TXTocGroupCollection : public XCore::TXCollection<TXTocGroupItem> {
    X_OBJECT(TXTocGroupCollection, XCore::TXCustomCollection)
public:
    explicit TXTocGroupCollection(host::Persistent* owner = nullptr)
        : XCore::TXCollection<TXTocGroupItem>(owner) {}

    // Clears the groups, then adds one group from each entry whose GroupName is Name
    // (case-sensitive), in entry order.
    void ExtractGroups(const TXTocCollection* entries, const QString& name);
    // Orders the groups by date (CompareTocDatesDesc); equal items keep their order.
    void SortByDate();
};

// Groups for display: when Groups is empty, the entries named as groups by Name become
// the groups, are deleted from the entries, and are sorted by date; the entries are then
// sorted by date.
void PrepareTocGroups(TXTocCollection* entries, TXTocGroupCollection* groups,
                      const QString& name = QStringLiteral("group"));

} // namespace XLoom
