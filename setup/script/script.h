#pragma once
// The install script and the uninstall log: the wizard's banner design, the applications a
// script installs, the items in file order, and for the script its titles, default folders,
// options and the views of its items by section.
#include "setup/graphics/image_items.h"
#include "setup/script/custom_items.h"

#include "host/strings.h"

namespace XInstall {

// The banner's colours and picture.
class TXUIDesignObject : public TXBasePersistent {
    X_OBJECT(TXUIDesignObject, TXBasePersistent)
public:
    ~TXUIDesignObject() override;
    static void DescribeProperties(host::PropertyList& list);
    int32_t TopColor1 = 0;
    int32_t TopColor2 = 0;
    int32_t FontColor = 0;
    int32_t ShadowColor = 0;
    TXImageObject* TopImage() const { return topImage_; }

    void Clear() override;

protected:
    TXUIDesignObject() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    TXImageObject* topImage_ = nullptr;
};

// One application of a script: its uninstall entry, the programs to close before
// installing over it, its folder and the program started after installing.
class TXUIAppItem : public TXBaseCollectionItem {
    X_OBJECT(TXUIAppItem, TXBaseCollectionItem)
public:
    ~TXUIAppItem() override;
    static void DescribeProperties(host::PropertyList& list);
    bool optSaveLog = false;
    bool optCleanFolders = false;
    bool optRequired = false;
    bool optShowComponentsTitle = false;
    uint8_t AppIdx = 0;
    uint8_t LogIdx = 0;
    QString Title, LogTitle, Icon, Version, Mutex, MutexTitle, WndTitle, Folder;
    QString LaunchOperation = QStringLiteral("open");
    QString Launch, LaunchParams, UIExe, UILog;

    host::StringList* CleanFolders() const { return cleanFolders_; }
    // Named texts of the uninstall entry, per language.
    TXStringCollection* UIInfo() const { return uiInfo_; }
    // The suffix shown after the title, per language.
    TXStringCollection* TitleExtension() const { return titleExtension_; }

    // Expands Mutex, Folder, Launch, LaunchParams, UIExe, UILog and CleanFolders in place.
    void ExpandMacros();
    // The text of language LgID (with the language fallback); empty when none.
    QString TitleExtensionText(int32_t lgID) const;
    QString UIInfoText(const QString& name, int32_t lgID) const;

protected:
    TXUIAppItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    host::StringList* cleanFolders_ = nullptr;
    TXStringCollection* uiInfo_ = nullptr;
    TXStringCollection* titleExtension_ = nullptr;
};

class TXUIAppCollection : public XCore::TXCollection<TXUIAppItem> {
    X_OBJECT(TXUIAppCollection, XCore::TXCollection<TXUIAppItem>)
public:
    explicit TXUIAppCollection(host::Persistent* owner = nullptr)
        : XCore::TXCollection<TXUIAppItem>(owner) {}
};

// What a script and an uninstall log share. The banner picture's bytes stay out of the
// object's own text in a container (they are an entry of their own there).
class TXCustomUI : public TXBaseObject, public virtual XCore::IXDataStorable {
    X_OBJECT(TXCustomUI, TXBaseObject)
public:
    ~TXCustomUI() override;
    static void DescribeProperties(host::PropertyList& list);
    bool optAdminRequired = false;
    bool optSilent = false;
    bool optRestart = false;

    TXUIDesignObject* Design() const { return design_; }
    TXUIAppCollection* AppItems() const { return appItems_; }
    // Every item in file order (owned).
    TXUIItemList& Items() { return items_; }
    const TXUIItemList& Items() const { return items_; }

    // Resets the options, the design, the applications, and frees the items.
    void Clear() override;
    bool DataStored() const override;
    void SetDataStored(bool value) override;

protected:
    TXCustomUI() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    TXUIDesignObject* design_ = nullptr;
    TXUIAppCollection* appItems_ = nullptr;
    TXUIItemList items_;
};

// One uninstall log: its first application item and its undo items.
class TXUndo : public TXCustomUI {
    X_OBJECT(TXUndo, TXCustomUI)
protected:
    TXUndo() = default;
};

class TXInstall : public TXCustomUI {
    X_OBJECT(TXInstall, TXCustomUI)
public:
    ~TXInstall() override;
    static void DescribeProperties(host::PropertyList& list);
    QString Title, UpdateTitle, DefaultFolderName, DefaultGroupName, DefaultFolderExt, UIExt;
    bool optShowApps = false;
    bool optAppDemo = false;
    bool optAppUpdate = false;
    bool optAppAddOn = false;
    bool optShowCreateDesktopShortcut = true;

    // The payload's languages, with the default language id.
    TXLocaleIDStringList* LgIDs() const { return lgIDs_; }

    // Views of Items by section (not owning), rebuilt by Prepare.
    const TXUIItemList& TextItems() const { return textItems_; }
    const TXUIItemList& ComponentItems() const { return componentItems_; }
    const TXUIItemList& SearchItems() const { return searchItems_; }
    const TXUIItemList& UpgradeItems() const { return upgradeItems_; }
    const TXUIItemList& InstallItems() const { return installItems_; }

    // Rebuilds the views and gives each text file item of the install items its text.
    void Prepare();
    // The text of the first text item named TextName (exact case) whose language is LgID,
    // 0, or (for LgID 0) the run's language; empty when none.
    QString FindText(int32_t lgID, const QString& textName) const;
    // The readme and licence of the chosen applications, else the plain ones.
    QString GetReadmeText() const { return taggedText(QStringLiteral("readme")); }
    QString GetLicenseText() const { return taggedText(QStringLiteral("license")); }

    void Clear() override;
    // Copies the languages, texts and options, then the shared fields, then prepares.
    void Assign(host::Persistent* source) override;

protected:
    TXInstall() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    QString taggedText(const QString& tag) const;

    TXLocaleIDStringList* lgIDs_ = nullptr;
    TXUIItemList textItems_{false}, componentItems_{false}, searchItems_{false},
        upgradeItems_{false}, installItems_{false};
};

} // namespace XInstall
