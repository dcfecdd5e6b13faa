/*
 * Defines the data side of the text, component, folder and file items: which fields are published,
 * which are expanded before a run, and how one item is assigned from another. Each AssignFrom
 * copies the fields its own class adds and then calls its parent, so the chain reaches
 * TXUICustomItem and the common fields. Prepare likewise builds on the parent's, and a class
 * without its own expands just what it inherits. A new field needs a line in DescribeProperties to
 * be published and one in AssignFrom to be carried to a copy.
 */
#include "setup/script/file_items.h"

#include "setup/base/string_functions.h"
#include "setup/script/field_properties.h"

namespace XInstall {

// The plain macro is for classes that add no published properties of their own; the others supply
// DescribeProperties.
X_DEFINE_CLASS_PROPS(TXUITextItem)
X_DEFINE_CLASS_PROPS(TXUIComponentItem)
X_DEFINE_CLASS_PROPS(TXUIFolderItem)
X_DEFINE_CLASS(TXUIDelFolderItem)
X_DEFINE_CLASS_PROPS(TXUICustomFileItem)
X_DEFINE_CLASS_PROPS(TXUIFileItem)
X_DEFINE_CLASS_PROPS(TXUITextFileItem)
X_DEFINE_CLASS_PROPS(TXUICopyFileItem)
X_DEFINE_CLASS(TXUIDelFileItem)
X_DEFINE_CLASS_PROPS(TXUIRenameFileItem)
X_DEFINE_CLASS_PROPS(TXUICustomFilesItem)
X_DEFINE_CLASS_PROPS(TXUICopyFilesItem)
X_DEFINE_CLASS(TXUIDelFilesItem)
X_DEFINE_CLASS_PROPS(TXUIRenameFilesItem)

void ExpandInPlace(QString& text) {
    // The unexpanded text is lost, so a second call would expand text that is already expanded.
    text = ApplyStringFunctions(text);
}

void TXUITextItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "Text", &TXUITextItem::Text);
    AddField(list, "TextName", &TXUITextItem::TextName);
}

void TXUITextItem::Initialize() {
    TXUICustomItem::Initialize();
    // Set after the parent's Initialize, so this section is the one that stands when construction
    // ends.
    Section = isText;
}

bool TXUITextItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUITextItem*>(source)) {
        Text = other->Text;
        TextName = other->TextName;
    }
    // Called even when the cast failed, so a source of a different item class still passes on the
    // fields both share.
    return TXUICustomItem::AssignFrom(source);
}

void TXUIComponentItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUIComponentItem;
    AddField(list, "Title", &C::Title);
    AddField(list, "Description", &C::Description);
    AddField(list, "Required", &C::Required);
    AddField(list, "AppIdx", &C::AppIdx);
    AddField(list, "Idx", &C::Idx);
}

void TXUIComponentItem::Initialize() {
    TXUICustomItem::Initialize();
    Section = isComponent;
}

bool TXUIComponentItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIComponentItem*>(source)) {
        Title = other->Title;
        Description = other->Description;
        Required = other->Required;
        AppIdx = other->AppIdx;
        Idx = other->Idx;
        // Not published, so assignment is what carries it to a copy, while SameItemProperties does
        // not see it.
        State = other->State;
    }
    return TXUICustomItem::AssignFrom(source);
}

void TXUIFolderItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "FolderName", &TXUIFolderItem::FolderName);
}

void TXUIFolderItem::Prepare() {
    ExpandInPlace(FolderName);
}

bool TXUIFolderItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIFolderItem*>(source))
        FolderName = other->FolderName;
    return TXUICustomItem::AssignFrom(source);
}

void TXUICustomFileItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "FileName", &TXUICustomFileItem::FileName);
}

void TXUICustomFileItem::Prepare() {
    // File, text file and delete items use this as it is, so only their FileName is expanded.
    ExpandInPlace(FileName);
}

bool TXUICustomFileItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICustomFileItem*>(source))
        FileName = other->FileName;
    return TXUICustomItem::AssignFrom(source);
}

TXUIFileItem::~TXUIFileItem() {
    // Still null when the item is destroyed before Initialize has run.
    if (data_)
        data_->Free();
}

void TXUIFileItem::DescribeProperties(host::PropertyList& list) {
    AddEnumField(list, "Options", &TXUIFileItem::Options, FileOptionNames()).defaultValue = 0;
    AddField(list, "ProtectedRelease", &TXUIFileItem::ProtectedRelease);
    // An object property is skipped by SameItemProperties, so two file items that differ only in
    // their bodies compare as equal.
    list.Add("Data", &TXUIFileItem::Data);
}

void TXUIFileItem::Initialize() {
    TXUICustomFileItem::Initialize();
    // DataStored, SetDataStored and AssignFrom use the stream without a null check, so Initialize
    // must have run before any of them.
    data_ = host::Construct<XCore::TXStreamObject>();
}

bool TXUIFileItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIFileItem*>(source)) {
        Options = other->Options;
        ProtectedRelease = other->ProtectedRelease;
        DataItemID = other->DataItemID;
        // The contents are assigned, not the pointer: each item owns its stream and frees it in
        // its destructor.
        data_->Assign(other->data_);
    }
    return TXUICustomFileItem::AssignFrom(source);
}

void TXUITextFileItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "TextName", &TXUITextFileItem::TextName);
    AddEnumField(list, "Options", &TXUITextFileItem::Options, FileOptionNames()).defaultValue = 0;
}

bool TXUITextFileItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUITextFileItem*>(source)) {
        TextName = other->TextName;
        Options = other->Options;
        // The text found for TextName goes along, though it is not a published property.
        ContentText = other->ContentText;
    }
    return TXUICustomFileItem::AssignFrom(source);
}

void TXUICopyFileItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "SourceName", &TXUICopyFileItem::SourceName);
    AddEnumField(list, "Options", &TXUICopyFileItem::Options, FileOptionNames()).defaultValue = 0;
}

void TXUICopyFileItem::Prepare() {
    TXUICustomFileItem::Prepare();
    ExpandInPlace(SourceName);
}

bool TXUICopyFileItem::AssignFrom(host::Persistent* source) {
    // A rename item as source fails this cast, as neither class derives from the other: SourceName
    // and Options stay as they were, and only FileName and the common fields are taken.
    if (auto* other = dynamic_cast<TXUICopyFileItem*>(source)) {
        SourceName = other->SourceName;
        Options = other->Options;
    }
    return TXUICustomFileItem::AssignFrom(source);
}

void TXUIRenameFileItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "SourceName", &TXUIRenameFileItem::SourceName);
    AddEnumField(list, "Options", &TXUIRenameFileItem::Options, FileOptionNames()).defaultValue = 0;
}

void TXUIRenameFileItem::Prepare() {
    TXUICustomFileItem::Prepare();
    ExpandInPlace(SourceName);
}

bool TXUIRenameFileItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIRenameFileItem*>(source)) {
        SourceName = other->SourceName;
        Options = other->Options;
    }
    return TXUICustomFileItem::AssignFrom(source);
}

void TXUICustomFilesItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUICustomFilesItem;
    AddField(list, "IncludeSubFolders", &C::IncludeSubFolders);
    AddField(list, "FolderName", &C::FolderName);
    AddField(list, "Filter", &C::Filter);
}

void TXUICustomFilesItem::Prepare() {
    // Filter is left as written; the rename class adds no Prepare, so its SourceFilter is not
    // expanded either.
    ExpandInPlace(FolderName);
}

bool TXUICustomFilesItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICustomFilesItem*>(source)) {
        IncludeSubFolders = other->IncludeSubFolders;
        FolderName = other->FolderName;
        Filter = other->Filter;
    }
    return TXUICustomItem::AssignFrom(source);
}

void TXUICopyFilesItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "SourceFolder", &TXUICopyFilesItem::SourceFolder);
    AddEnumField(list, "Options", &TXUICopyFilesItem::Options, FileOptionNames()).defaultValue = 0;
}

void TXUICopyFilesItem::Prepare() {
    TXUICustomFilesItem::Prepare();
    ExpandInPlace(SourceFolder);
}

bool TXUICopyFilesItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUICopyFilesItem*>(source)) {
        SourceFolder = other->SourceFolder;
        Options = other->Options;
    }
    return TXUICustomFilesItem::AssignFrom(source);
}

void TXUIRenameFilesItem::DescribeProperties(host::PropertyList& list) {
    AddField(list, "SourceFilter", &TXUIRenameFilesItem::SourceFilter);
    AddEnumField(list, "Options", &TXUIRenameFilesItem::Options, FileOptionNames()).defaultValue =
        0;
}

bool TXUIRenameFilesItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIRenameFilesItem*>(source)) {
        SourceFilter = other->SourceFilter;
        Options = other->Options;
    }
    // From here the chain goes on to FolderName, Filter and IncludeSubFolders, then to the common
    // fields.
    return TXUICustomFilesItem::AssignFrom(source);
}

} // namespace XInstall
