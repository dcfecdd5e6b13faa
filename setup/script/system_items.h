/*
 * Each class holds the fields of one kind of script step and is used through virtual calls shared
 * by the whole family: Prepare, Describe for the text that names the step, and Execute with the
 * caller's undo list. Fields needed by several kinds sit in the Custom bases, so related items
 * differ mainly in what they add and in Execute. A class that adds fields declares its own
 * DescribeProperties and AssignFrom, and one that adds none inherits both, so a new field concerns
 * these two methods as well. Constructors are protected, so outside code cannot declare an item as
 * a local variable.
 */
#pragma once
// Script items of Start-menu groups and shortcuts, settings files, the registry, programs
// to run, system settings, messages to other programs and the search for installed versions.
#include "setup/script/file_items.h"

namespace XInstall {

// An item placed in a special folder (FolderID, a platform folder id).
class TXUICustomGroupItem : public TXUICustomItem {
    X_OBJECT(TXUICustomGroupItem, TXUICustomItem)
public:
    // Static and so not virtual: a version declared in a derived class hides this one, and a call
    // through a class that declares none, such as TXUIDelGroupItem, reaches the nearest base that
    // does.
    static void DescribeProperties(host::PropertyList& list);
    int32_t FolderID = 0;

protected:
    TXUICustomGroupItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// TXUIDelGroupItem derives from this class and takes over GroupName, Prepare and Describe as they
// are, so a change to any of them reaches both kinds of item.
class TXUIGroupItem : public TXUICustomGroupItem {
    X_OBJECT(TXUIGroupItem, TXUICustomGroupItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString GroupName;

    void Prepare() override;
    void Describe(QString& text) const override { text = GroupName; }

protected:
    TXUIGroupItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
};

// Also a TXUIGroupItem, so a dynamic_cast to that class succeeds for this one too. Code that tells
// the two apart by cast has to test for this class first.
class TXUIDelGroupItem : public TXUIGroupItem {
    X_OBJECT(TXUIDelGroupItem, TXUIGroupItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

protected:
    TXUIDelGroupItem() = default;
};

class TXUIIconItem : public TXUICustomGroupItem {
    X_OBJECT(TXUIIconItem, TXUICustomGroupItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    int32_t IconIndex = 0;
    bool IsDesktop = false;
    QString LinkName;
    QString Description;
    QString FileName;
    QString Parameters;
    QString WorkingFolder;

    void Prepare() override;
    // The item is named by its link and not by Description or FileName, so two differently named
    // links to one file give different texts.
    void Describe(QString& text) const override { text = LinkName; }

protected:
    TXUIIconItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
};

// Derives from the folder item and not from TXUIIconItem, so it carries a LinkName of its own and
// a cast to TXUIIconItem fails for it. A change to how that class handles LinkName does not reach
// this one.
class TXUIDelIconItem : public TXUICustomGroupItem {
    X_OBJECT(TXUIDelIconItem, TXUICustomGroupItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString LinkName;

    void Prepare() override;
    void Describe(QString& text) const override { text = LinkName; }

protected:
    TXUIDelIconItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
};

// Holds the address of a value in a settings file; what belongs there is added by TXUIXIniItem.
// Describe gives the file alone, so items for different values of one file have the same text.
class TXUICustomXIniItem : public TXUICustomItem {
    X_OBJECT(TXUICustomXIniItem, TXUICustomItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString FileName;
    QString ObjectName;
    QString ObjectClass;
    QString ValueName;

    void Prepare() override;
    void Describe(QString& text) const override { text = FileName; }

protected:
    TXUICustomXIniItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIXIniItem : public TXUICustomXIniItem {
    X_OBJECT(TXUIXIniItem, TXUICustomXIniItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString Value;
    TXUIXIniOptions Options = optxNone;

    // Declared again because Value is added at this level. The base's version, which knows only
    // the address fields, runs for this item only if this override calls it.
    void Prepare() override;

protected:
    TXUIXIniItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIDelXIniItem : public TXUICustomXIniItem {
    X_OBJECT(TXUIDelXIniItem, TXUICustomXIniItem)
protected:
    TXUIDelXIniItem() = default;
};

// A registry key under a root (RootID, a root handle value).
class TXUICustomRegItem : public TXUICustomItem {
    X_OBJECT(TXUICustomRegItem, TXUICustomItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    // Unsigned, since the predefined Windows roots have the top bit set: HKEY_LOCAL_MACHINE is
    // 0x80000002, or 2147483650, above the largest int32_t, 2147483647. The starting 0 is none of
    // these roots.
    uint32_t RootID = 0;
    TXUIRegOptions Options = optrNone;
    QString KeyName;

    void Prepare() override;
    // The value items below inherit this, so they too are described by their key and not by
    // ValueName; two values under one key give the same text.
    void Describe(QString& text) const override { text = KeyName; }

protected:
    TXUICustomRegItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIRegKeyItem : public TXUICustomRegItem {
    X_OBJECT(TXUIRegKeyItem, TXUICustomRegItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

protected:
    TXUIRegKeyItem() = default;
    void Initialize() override;
};

// A sibling of TXUIRegKeyItem and not derived from it, unlike the pair of group items, so a cast
// to one never matches the other and the order of such tests does not matter.
class TXUIDelRegKeyItem : public TXUICustomRegItem {
    X_OBJECT(TXUIDelRegKeyItem, TXUICustomRegItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

protected:
    TXUIDelRegKeyItem() = default;
    void Initialize() override;
};

// Completes the address of a registry value: root and key come from the base, the value's name is
// added here. The data is left to TXUIRegValItem, so TXUIDelRegValItem has no Value or ValueType.
class TXUICustomRegValItem : public TXUICustomRegItem {
    X_OBJECT(TXUICustomRegValItem, TXUICustomRegItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString ValueName;

    void Prepare() override;

protected:
    TXUICustomRegValItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIRegValItem : public TXUICustomRegValItem {
    X_OBJECT(TXUIRegValItem, TXUICustomRegValItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    // Kept as text whatever ValueType says, so the two fields have to be read together.
    QString Value;
    TXUIRegValues ValueType = optrBoolean;

    void Prepare() override;

protected:
    TXUIRegValItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIDelRegValItem : public TXUICustomRegValItem {
    X_OBJECT(TXUIDelRegValItem, TXUICustomRegValItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

protected:
    TXUIDelRegValItem() = default;
    void Initialize() override;
};

// A program to run with its parameters.
class TXUIExecuteItem : public TXUICustomFileItem {
    X_OBJECT(TXUIExecuteItem, TXUICustomFileItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString Parameters;
    QString WorkingFolder;
    bool RunMinimized = false;

    void Prepare() override;

protected:
    TXUIExecuteItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUISysParametersItem : public TXUICustomItem {
    X_OBJECT(TXUISysParametersItem, TXUICustomItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    TXUISysParametersOptions Options = optsNone;
    uint32_t Action = 0;
    uint32_t uiParam = 0;

protected:
    TXUISysParametersItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// Has no tie to TXUICustomXIniItem although both name a file and a value in it, so a change to
// Prepare or Describe in that family does not reach this class.
class TXUISysProfilesItem : public TXUICustomItem {
    X_OBJECT(TXUISysProfilesItem, TXUICustomItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    TXUISysProfileType ProfileType = optProfileString;
    QString SectionName;
    QString KeyName;
    QString Value;
    QString FileName;

    void Prepare() override;

protected:
    TXUISysProfilesItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIMessageItem : public TXUICustomItem {
    X_OBJECT(TXUIMessageItem, TXUICustomItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString WndClass;
    QString WndTitle;
    QString MsgName;
    uint32_t WndMsg = 0;
    uint32_t Timeout = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
    TXUIMessageOptions Options = optmPost;
    bool Broadcast = false;

protected:
    TXUIMessageItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// A file whose version decides whether an older (or the installed) version was found.
class TXUICustomSearchVersionItem : public TXUICustomItem {
    X_OBJECT(TXUICustomSearchVersionItem, TXUICustomItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString FileName;
    QString FromVersion;
    QString ToVersion;
    TXUISearchOptions Find = optfOld;
    TXUISearchCheckOptions Options = optcVersion;

    void Prepare() override;

protected:
    TXUICustomSearchVersionItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// Adds no fields, so it is copied and listed exactly as its base is. Initialize is the virtual
// call it answers in its own way.
class TXUIFolderSearchVersionItem : public TXUICustomSearchVersionItem {
    X_OBJECT(TXUIFolderSearchVersionItem, TXUICustomSearchVersionItem)
protected:
    TXUIFolderSearchVersionItem() = default;
    void Initialize() override;
};

// Derives from the search item and not from TXUICustomRegItem, which is why RootID and KeyName are
// declared here a second time. Code that handles registry items through TXUICustomRegItem does not
// meet this one.
class TXUIRegSearchVersionItem : public TXUICustomSearchVersionItem {
    X_OBJECT(TXUIRegSearchVersionItem, TXUICustomSearchVersionItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    uint32_t RootID = 0;
    QString KeyName;
    QString ValueName;

    void Prepare() override;

protected:
    TXUIRegSearchVersionItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
};

} // namespace XInstall
