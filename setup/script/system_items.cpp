/*
 * Defines the script items for program groups, icons, ini and registry values, program runs,
 * system settings, window messages and version searches. DescribeProperties names the fields for
 * streaming, Initialize sets the starting values, Prepare expands the texts in place, and
 * AssignFrom copies from another item. Each level of a class family handles its own fields and
 * leaves the rest to its base. A new field therefore needs a line in DescribeProperties and
 * AssignFrom, and one in Prepare if its text is to be expanded.
 */
#include "setup/script/system_items.h"

#include "setup/script/field_properties.h"

namespace XInstall {

// The _PROPS form goes with the classes that have a DescribeProperties below; the plain form is
// for those that add no properties of their own. A class that gains its first property must change
// form.
X_DEFINE_CLASS_PROPS(TXUICustomGroupItem)
X_DEFINE_CLASS_PROPS(TXUIGroupItem)
X_DEFINE_CLASS(TXUIDelGroupItem)
X_DEFINE_CLASS_PROPS(TXUIIconItem)
X_DEFINE_CLASS_PROPS(TXUIDelIconItem)
X_DEFINE_CLASS_PROPS(TXUICustomXIniItem)
X_DEFINE_CLASS_PROPS(TXUIXIniItem)
X_DEFINE_CLASS(TXUIDelXIniItem)
X_DEFINE_CLASS_PROPS(TXUICustomRegItem)
X_DEFINE_CLASS(TXUIRegKeyItem)
X_DEFINE_CLASS(TXUIDelRegKeyItem)
X_DEFINE_CLASS_PROPS(TXUICustomRegValItem)
X_DEFINE_CLASS_PROPS(TXUIRegValItem)
X_DEFINE_CLASS(TXUIDelRegValItem)
X_DEFINE_CLASS_PROPS(TXUIExecuteItem)
X_DEFINE_CLASS_PROPS(TXUISysParametersItem)
X_DEFINE_CLASS_PROPS(TXUISysProfilesItem)
X_DEFINE_CLASS_PROPS(TXUIMessageItem)
X_DEFINE_CLASS_PROPS(TXUICustomSearchVersionItem)
X_DEFINE_CLASS(TXUIFolderSearchVersionItem)
X_DEFINE_CLASS_PROPS(TXUIRegSearchVersionItem)

void TXUICustomGroupItem::DescribeProperties(host::PropertyList& list) {
    // The quoted name is the property's name in the stored script, so renaming it would cut off
    // scripts already written.
    AddField(list, "FolderID", &TXUICustomGroupItem::FolderID);
}

// The pattern for the copies below: own fields are taken only if the source has this class among
// its bases, and the base is called in either case. The base's result is returned, so a source
// that does not match here may still be accepted further down.
bool TXUICustomGroupItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICustomGroupItem*>(source))
        FolderID = other->FolderID;
    return TXUICustomItem::AssignFrom(source);
}

void TXUIGroupItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "GroupName", &TXUIGroupItem::GroupName);
}

void TXUIGroupItem::Initialize() {
    // The base runs first, so that the folder set afterwards is the one that stays. The same order
    // holds in the other Initialize methods.
    TXUICustomGroupItem::Initialize();
    FolderID = kProgramsFolderID;
}

void TXUIGroupItem::Prepare() {
    // The expanded text replaces the original in the field. An item written out after Prepare
    // therefore carries the expanded name.
    ExpandInPlace(GroupName);
}

bool TXUIGroupItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIGroupItem*>(source))
        GroupName = other->GroupName;
    return TXUICustomGroupItem::AssignFrom(source);
}

void TXUIIconItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUIIconItem;
    AddField(list, "IconIndex", &C::IconIndex);
    AddField(list, "IsDesktop", &C::IsDesktop);
    AddField(list, "LinkName", &C::LinkName);
    AddField(list, "Description", &C::Description);
    AddField(list, "FileName", &C::FileName);
    AddField(list, "Parameters", &C::Parameters);
    AddField(list, "WorkingFolder", &C::WorkingFolder);
}

// A new icon starts in the Programs folder with the first icon of its index. IsDesktop is a
// separate field and is not touched here.
void TXUIIconItem::Initialize() {
    TXUICustomGroupItem::Initialize();
    FolderID = kProgramsFolderID;
    IconIndex = 0;
}

// Description is not expanded and stays as the script gives it.
void TXUIIconItem::Prepare() {
    ExpandInPlace(LinkName);
    ExpandInPlace(FileName);
    ExpandInPlace(Parameters);
    ExpandInPlace(WorkingFolder);
}

bool TXUIIconItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIIconItem*>(source)) {
        IconIndex = other->IconIndex;
        IsDesktop = other->IsDesktop;
        LinkName = other->LinkName;
        Description = other->Description;
        FileName = other->FileName;
        Parameters = other->Parameters;
        WorkingFolder = other->WorkingFolder;
    }
    return TXUICustomGroupItem::AssignFrom(source);
}

void TXUIDelIconItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "LinkName", &TXUIDelIconItem::LinkName);
}

// The same starting folder as TXUIIconItem, so a removal item that names no folder refers to the
// place where an icon goes by default.
void TXUIDelIconItem::Initialize() {
    TXUICustomGroupItem::Initialize();
    FolderID = kProgramsFolderID;
}

void TXUIDelIconItem::Prepare() {
    ExpandInPlace(LinkName);
}

bool TXUIDelIconItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIDelIconItem*>(source))
        LinkName = other->LinkName;
    return TXUICustomGroupItem::AssignFrom(source);
}

void TXUICustomXIniItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUICustomXIniItem;
    AddField(list, "FileName", &C::FileName);
    AddField(list, "ObjectName", &C::ObjectName);
    AddField(list, "ObjectClass", &C::ObjectClass);
    AddField(list, "ValueName", &C::ValueName);
}

// ObjectName and ObjectClass are not expanded; only the file and the value name are.
void TXUICustomXIniItem::Prepare() {
    ExpandInPlace(FileName);
    ExpandInPlace(ValueName);
}

bool TXUICustomXIniItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICustomXIniItem*>(source)) {
        FileName = other->FileName;
        ObjectName = other->ObjectName;
        ObjectClass = other->ObjectClass;
        ValueName = other->ValueName;
    }
    return TXUICustomItem::AssignFrom(source);
}

void TXUIXIniItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "Value", &TXUIXIniItem::Value);
    // The declared default 0 is optxNone, the first entry of XIniOptionNames. It would mean
    // another option if the order of the names changed.
    AddEnumField(list, "Options", &TXUIXIniItem::Options, XIniOptionNames()).defaultValue = 0;
}

void TXUIXIniItem::Prepare() {
    // The base expands FileName and ValueName. Without this call they would keep their raw text,
    // since this override replaces the base's method.
    TXUICustomXIniItem::Prepare();
    ExpandInPlace(Value);
}

// If the source is a TXUICustomXIniItem of another kind, Value and Options keep what they had,
// while the base still copies the file, object and value names.
bool TXUIXIniItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIXIniItem*>(source)) {
        Value = other->Value;
        Options = other->Options;
    }
    return TXUICustomXIniItem::AssignFrom(source);
}

void TXUICustomRegItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUICustomRegItem;
    AddField(list, "RootID", &C::RootID);
    // Here 0 is optrNone. The option belongs to the common base, so key items and value items both
    // have it.
    AddEnumField(list, "Options", &C::Options, RegOptionNames()).defaultValue = 0;
    AddField(list, "KeyName", &C::KeyName);
}

void TXUICustomRegItem::Prepare() {
    ExpandInPlace(KeyName);
}

// RootID and KeyName together tell which key is meant, so they are copied as a pair.
bool TXUICustomRegItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICustomRegItem*>(source)) {
        RootID = other->RootID;
        Options = other->Options;
        KeyName = other->KeyName;
    }
    return TXUICustomItem::AssignFrom(source);
}

void TXUIRegKeyItem::Initialize() {
    TXUICustomRegItem::Initialize();
    // The root is set in each concrete class, since the shared base has no Initialize here that
    // would do it. A script that leaves RootID out gets the current user's part of the registry.
    RootID = HKEY_CURRENT_USER_ID;
}

void TXUIDelRegKeyItem::Initialize() {
    TXUICustomRegItem::Initialize();
    // Must agree with TXUIRegKeyItem: with different defaults, a create and a delete item that
    // both leave out the root would mean different keys.
    RootID = HKEY_CURRENT_USER_ID;
}

void TXUICustomRegValItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "ValueName", &TXUICustomRegValItem::ValueName);
}

// One link of a chain of three: the base expands KeyName, this level ValueName, and TXUIRegValItem
// then adds Value.
void TXUICustomRegValItem::Prepare() {
    TXUICustomRegItem::Prepare();
    ExpandInPlace(ValueName);
}

bool TXUICustomRegValItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICustomRegValItem*>(source))
        ValueName = other->ValueName;
    return TXUICustomRegItem::AssignFrom(source);
}

void TXUIRegValItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "Value", &TXUIRegValItem::Value);
    // The value is tied to its name by position: optrInteger is 3 and stands fourth in
    // RegValueNames. Unlike Options, no default is declared here.
    AddEnumField(list, "ValueType", &TXUIRegValItem::ValueType, RegValueNames());
}

// ValueType starts at optrBoolean, the first enumerator, so an item for any other kind of value
// has to state its type.
void TXUIRegValItem::Initialize() {
    TXUICustomRegValItem::Initialize();
    RootID = HKEY_CURRENT_USER_ID;
    ValueType = optrBoolean;
}

// Expands the data after the key and value names. Value is text whatever ValueType says, so
// numbers and dates are expanded as well.
void TXUIRegValItem::Prepare() {
    TXUICustomRegValItem::Prepare();
    ExpandInPlace(Value);
}

// Copying from a TXUIDelRegValItem leaves Value and ValueType as they are, but takes over the
// value name, key name, root and options through the two bases.
bool TXUIRegValItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIRegValItem*>(source)) {
        Value = other->Value;
        ValueType = other->ValueType;
    }
    return TXUICustomRegValItem::AssignFrom(source);
}

// Only the root needs a start value; a removal item has neither data nor a value type.
void TXUIDelRegValItem::Initialize() {
    TXUICustomRegValItem::Initialize();
    RootID = HKEY_CURRENT_USER_ID;
}

void TXUIExecuteItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUIExecuteItem;
    AddField(list, "Parameters", &C::Parameters);
    AddField(list, "WorkingFolder", &C::WorkingFolder);
    AddField(list, "RunMinimized", &C::RunMinimized);
}

void TXUIExecuteItem::Prepare() {
    // The program to run is described by the file item base, which prepares its own fields first.
    // This level adds what belongs to the call alone.
    TXUICustomFileItem::Prepare();
    ExpandInPlace(Parameters);
    ExpandInPlace(WorkingFolder);
}

// Taken from a plain file item, only the base's part is copied, and the parameters, folder and
// window setting stay as they were.
bool TXUIExecuteItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIExecuteItem*>(source)) {
        Parameters = other->Parameters;
        WorkingFolder = other->WorkingFolder;
        RunMinimized = other->RunMinimized;
    }
    return TXUICustomFileItem::AssignFrom(source);
}

void TXUISysParametersItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUISysParametersItem;
    // The names are stored, not the numbers, so the order of SysParametersOptionNames must match
    // the enumeration.
    AddEnumField(list, "Options", &C::Options, SysParametersOptionNames());
    AddField(list, "Action", &C::Action);
    AddField(list, "uiParam", &C::uiParam);
}

// Action and uiParam are copied as they stand, with no check that they fit each other.
bool TXUISysParametersItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUISysParametersItem*>(source)) {
        Options = other->Options;
        Action = other->Action;
        uiParam = other->uiParam;
    }
    return TXUICustomItem::AssignFrom(source);
}

void TXUISysProfilesItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUISysProfilesItem;
    AddEnumField(list, "ProfileType", &C::ProfileType, SysProfileTypeNames());
    AddField(list, "SectionName", &C::SectionName);
    AddField(list, "KeyName", &C::KeyName);
    AddField(list, "Value", &C::Value);
    AddField(list, "FileName", &C::FileName);
}

// The four texts are expanded for each ProfileType, whether or not that type makes use of them.
void TXUISysProfilesItem::Prepare() {
    ExpandInPlace(SectionName);
    ExpandInPlace(KeyName);
    ExpandInPlace(Value);
    ExpandInPlace(FileName);
}

bool TXUISysProfilesItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUISysProfilesItem*>(source)) {
        // The type is copied along with the texts, since it decides which kind of profile entry
        // they describe.
        ProfileType = other->ProfileType;
        SectionName = other->SectionName;
        KeyName = other->KeyName;
        Value = other->Value;
        FileName = other->FileName;
    }
    return TXUICustomItem::AssignFrom(source);
}

void TXUIMessageItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUIMessageItem;
    // The window is described by class and title, and the message by both a name and a number. The
    // fields are independent here: nothing at this level checks or derives one from another.
    AddField(list, "WndClass", &C::WndClass);
    AddField(list, "WndTitle", &C::WndTitle);
    AddField(list, "MsgName", &C::MsgName);
    AddField(list, "WndMsg", &C::WndMsg);
    AddField(list, "Timeout", &C::Timeout);
    AddField(list, "wParam", &C::wParam);
    AddField(list, "lParam", &C::lParam);
    AddEnumField(list, "Options", &C::Options, MessageOptionNames());
    AddField(list, "Broadcast", &C::Broadcast);
}

// Copies the fields of DescribeProperties in the same order, which makes a forgotten one easy to
// spot.
bool TXUIMessageItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIMessageItem*>(source)) {
        WndClass = other->WndClass;
        WndTitle = other->WndTitle;
        MsgName = other->MsgName;
        WndMsg = other->WndMsg;
        Timeout = other->Timeout;
        wParam = other->wParam;
        lParam = other->lParam;
        Options = other->Options;
        Broadcast = other->Broadcast;
    }
    return TXUICustomItem::AssignFrom(source);
}

void TXUICustomSearchVersionItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUICustomSearchVersionItem;
    AddField(list, "FileName", &C::FileName);
    AddField(list, "FromVersion", &C::FromVersion);
    AddField(list, "ToVersion", &C::ToVersion);
    // Find and Options draw on two different lists: Find takes optfOld or optfReinstall, Options
    // takes optcVersion or optcBuild.
    AddEnumField(list, "Find", &C::Find, SearchOptionNames());
    AddEnumField(list, "Options", &C::Options, SearchCheckOptionNames());
}

// The version limits are not expanded, so they must be written out in the script.
void TXUICustomSearchVersionItem::Prepare() {
    ExpandInPlace(FileName);
}

bool TXUICustomSearchVersionItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICustomSearchVersionItem*>(source)) {
        FileName = other->FileName;
        FromVersion = other->FromVersion;
        ToVersion = other->ToVersion;
        Find = other->Find;
        Options = other->Options;
    }
    return TXUICustomItem::AssignFrom(source);
}

void TXUIFolderSearchVersionItem::Initialize() {
    TXUICustomSearchVersionItem::Initialize();
    // Puts the item into the search section from the start, so a script need not state it. This
    // must follow the base call, which could otherwise set its own section over it.
    Section = isSearch;
    Find = optfOld;
    Options = optcVersion;
}

void TXUIRegSearchVersionItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUIRegSearchVersionItem;
    AddField(list, "RootID", &C::RootID);
    AddField(list, "KeyName", &C::KeyName);
    AddField(list, "ValueName", &C::ValueName);
}

void TXUIRegSearchVersionItem::Initialize() {
    // The common search base does not choose a section or root, so both are set here after it has
    // run.
    TXUICustomSearchVersionItem::Initialize();
    Section = isSearch;
    RootID = HKEY_CURRENT_USER_ID;
}

void TXUIRegSearchVersionItem::Prepare() {
    // FileName is expanded by the base, and the key and value names are added here.
    TXUICustomSearchVersionItem::Prepare();
    ExpandInPlace(KeyName);
    ExpandInPlace(ValueName);
}

// Copying from a TXUIFolderSearchVersionItem fails the cast, so root, key and value name stay. The
// base still matches and copies the file name, version limits, Find and Options.
bool TXUIRegSearchVersionItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIRegSearchVersionItem*>(source)) {
        RootID = other->RootID;
        KeyName = other->KeyName;
        ValueName = other->ValueName;
    }
    return TXUICustomSearchVersionItem::AssignFrom(source);
}

} // namespace XInstall
