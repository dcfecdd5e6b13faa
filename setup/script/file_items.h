#pragma once
// Script items of texts, components, folders and files.
#include "setup/script/custom_items.h"

namespace XInstall {

// A named text of the script (readme, licence, welcome, the body of a text file).
class TXUITextItem : public TXUICustomItem {
    X_OBJECT(TXUITextItem, TXUICustomItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString Text;
    QString TextName;

protected:
    TXUITextItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
};

// A component the user may choose for an application.
class TXUIComponentItem : public TXUICustomItem {
    X_OBJECT(TXUIComponentItem, TXUICustomItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString Title;
    QString Description;
    bool Required = false;
    uint8_t AppIdx = 0;
    uint8_t Idx = 0;
    // A free word the wizard keeps with the component; not stored.
    uint16_t State = 0;

protected:
    TXUIComponentItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIFolderItem : public TXUICustomItem {
    X_OBJECT(TXUIFolderItem, TXUICustomItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString FolderName;

    void Prepare() override;
    void Describe(QString& text) const override { text = FolderName; }

protected:
    TXUIFolderItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIDelFolderItem : public TXUIFolderItem {
    X_OBJECT(TXUIDelFolderItem, TXUIFolderItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

protected:
    TXUIDelFolderItem() = default;
};

class TXUICustomFileItem : public TXUICustomItem {
    X_OBJECT(TXUICustomFileItem, TXUICustomItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString FileName;

    void Prepare() override;
    void Describe(QString& text) const override { text = FileName; }

protected:
    TXUICustomFileItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// A file whose body travels in the payload. The body stays out of the item's own text in a
// container (it is an entry of its own there).
class TXUIFileItem : public TXUICustomFileItem, public virtual XCore::IXDataStorable {
    X_OBJECT(TXUIFileItem, TXUICustomFileItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    ~TXUIFileItem() override;
    static void DescribeProperties(host::PropertyList& list);
    TXUIFileOptions Options = optfNone;
    QString ProtectedRelease;
    // The container entry the body was read from (-1 before loading).
    int32_t DataItemID = -1;

    XCore::TXStreamObject* Data() const { return data_; }
    bool DataStored() const override { return data_->DataStored(); }
    void SetDataStored(bool value) override { data_->SetDataStored(value); }

protected:
    TXUIFileItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    XCore::TXStreamObject* data_ = nullptr;
};

// A file written from a text item of the script (ContentText, found when the script is
// prepared).
class TXUITextFileItem : public TXUICustomFileItem {
    X_OBJECT(TXUITextFileItem, TXUICustomFileItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString TextName;
    TXUIFileOptions Options = optfNone;
    QString ContentText;

protected:
    TXUITextFileItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUICopyFileItem : public TXUICustomFileItem {
    X_OBJECT(TXUICopyFileItem, TXUICustomFileItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString SourceName;
    TXUIFileOptions Options = optfNone;

    void Prepare() override;

protected:
    TXUICopyFileItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIDelFileItem : public TXUICustomFileItem {
    X_OBJECT(TXUIDelFileItem, TXUICustomFileItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

protected:
    TXUIDelFileItem() = default;
};

class TXUIRenameFileItem : public TXUICustomFileItem {
    X_OBJECT(TXUIRenameFileItem, TXUICustomFileItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString SourceName;
    TXUIFileOptions Options = optfNone;

    void Prepare() override;

protected:
    TXUIRenameFileItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// Files of a folder that match a filter, optionally in its subfolders too.
class TXUICustomFilesItem : public TXUICustomItem {
    X_OBJECT(TXUICustomFilesItem, TXUICustomItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    bool IncludeSubFolders = false;
    QString FolderName;
    QString Filter;

    void Prepare() override;
    void Describe(QString& text) const override { text = FolderName + Filter; }

protected:
    TXUICustomFilesItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUICopyFilesItem : public TXUICustomFilesItem {
    X_OBJECT(TXUICopyFilesItem, TXUICustomFilesItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString SourceFolder;
    TXUIFileOptions Options = optfNone;

    void Prepare() override;

protected:
    TXUICopyFilesItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXUIDelFilesItem : public TXUICustomFilesItem {
    X_OBJECT(TXUIDelFilesItem, TXUICustomFilesItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

protected:
    TXUIDelFilesItem() = default;
};

class TXUIRenameFilesItem : public TXUICustomFilesItem {
    X_OBJECT(TXUIRenameFilesItem, TXUICustomFilesItem)
public:
    // Runs the item on the action layer (setup/script/item_actions.cpp).
    bool Execute(TXUIItemList& undo) override;

public:
    static void DescribeProperties(host::PropertyList& list);
    QString SourceFilter;
    TXUIFileOptions Options = optfNone;

protected:
    TXUIRenameFilesItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// Expands Text with the installer's string functions, in place.
void ExpandInPlace(QString& text);

} // namespace XInstall
