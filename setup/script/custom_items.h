#pragma once
// The bases of the install script: persistents and collection items that finish their
// construction with Initialize, and TXUICustomItem, the base of every script and undo item:
// which log and component it belongs to, what a failure does, and when it runs (CanRun).
#include "setup/classes/x_classes.h"
#include "setup/script/script_types.h"

namespace XInstall {

class TXUIItemList;

class TXBasePersistent : public TXPersistent {
    X_OBJECT(TXBasePersistent, TXPersistent)
protected:
    TXBasePersistent() = default;
};

class TXBaseObject : public TXObject {
    X_OBJECT(TXBaseObject, TXObject)
protected:
    TXBaseObject() = default;
};

class TXBaseCollectionItem : public TXCollectionItem {
    X_OBJECT(TXBaseCollectionItem, TXCollectionItem)
protected:
    TXBaseCollectionItem() = default;
};

class TXUICustomItem : public TXBaseObject {
    X_OBJECT(TXUICustomItem, TXBaseObject)
public:
    static void DescribeProperties(host::PropertyList& list);

    uint8_t LogIdx = 0;
    TXUIErrorOptions ErrorOptions = eoIgnore;
    TXUISection Section = isNone;
    uint8_t Component = 0;
    bool IsUndo = false;
    bool SaveUndo = false;
    TXUIConditions Condition = ConditionBit(cdAlways);
    QString UpgFromVer;
    QString UpgToVer;

    // Expands the item's text fields with the installer's string functions, in place. Runs
    // once, immediately before Execute.
    virtual void Prepare() {}
    // Runs the item. When SaveUndo is set and the run succeeded, the items that undo it are
    // added to Undo (which owns them), in the order they were made: one for most items, one
    // per copied file for a files copy. This class clears the error record and answers True.
    virtual bool Execute(TXUIItemList& undo);
    // The progress text shown while the item runs.
    virtual void Describe(QString& text) const { text.clear(); }
    // Whether the item runs in the current installer run (InstallRunState).
    bool CanRun() const;

    // A new item of UndoClass (a TXUICustomItem class) that undoes this one: it ignores
    // errors, always runs, is an undo item and keeps this item's section, language and
    // component. The caller fills the target and owns the item; nullptr for a class that
    // is not an item class.
    TXUICustomItem* NewUndoItem(const host::MetaClass& undoClass) const;

protected:
    TXUICustomItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// The condition test on its own: Item's fields against a run's state.
bool CanRun(const TXUICustomItem& item, const TXInstallRunState& state);

// A new item of Item's class assigned from Item; nullptr for nullptr.
TXUICustomItem* CloneObject(const TXUICustomItem* item);
// True when A and B are of the same class and every stored published property of a simple
// kind (not objects, such as Data) has the same value; False at the first difference.
bool SameItemProperties(const host::Object* a, const host::Object* b);

// Item as class T itself (not as a class derived from it); nullptr when it is of another.
template <typename T> const T* Exactly(const TXUICustomItem& item) {
    return &item.ClassType() == &T::StaticClass() ? static_cast<const T*>(&item) : nullptr;
}

// The script's owning list of items, in file order.
class TXUIItemList : public XCore::TXObjectList<TXUICustomItem> {
public:
    explicit TXUIItemList(bool ownsObjects = true)
        : XCore::TXObjectList<TXUICustomItem>(ownsObjects) {}
};

// Whether List holds an item with Item's class and properties (SameItemProperties).
bool HoldsSameItem(const TXUIItemList& list, const TXUICustomItem& item);
// Moves every item of From to the end of To, in their order.
void MoveItems(TXUIItemList& from, TXUIItemList& to);

// Reverses the order of List in place.
void ReverseItemList(XCore::TXCustomObjectList* list);

} // namespace XInstall
