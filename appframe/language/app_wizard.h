#pragma once
// The start-up object of the program: it keeps the list of available languages, reads
// language containers, puts the chosen language into the global language and lists the
// languages in menus and combo boxes, whose choice switches the language. Its start sequence
// chooses the data folder (beside the program in card mode, a "demo" folder for a
// demonstration run, else the one remembered in the registry store), loads the settings and
// the language, and later saves them.
#include "appframe/language/language_header.h"
#include "core/components/msg_window.h"
#include "core/locale/locale_id_list.h"
#include "core/settings/custom_ini.h"
#include "host/watched.h"

#include <QPointer>
#include <memory>

class QComboBox;
class QMenu;

namespace XLoom {

class TXAppWizard : public XCore::XEngine::TXMsgWindow {
    X_OBJECT(TXAppWizard, XCore::XEngine::TXMsgWindow)
public:
    explicit TXAppWizard(host::Component* owner = nullptr);
    ~TXAppWizard() override;

    // The key below "Software\" of the current user's registry store that holds "LgID" and
    // "DataFolder"; empty: the registry store is not used.
    QString RegKey;
    // The data folder's sub-folder name.
    QString DataExt;
    // A data folder that exists but cannot be written is used read-only.
    bool AllowReadOnly = false;
    // The folder dialog of the program; any component (cleared when it is freed).
    host::Component* FolderDlg() const { return folderDlg_; }
    void SetFolderDlg(host::Component* dialog);
    host::NotifyEvent OnInitApp, OnStartApp, OnLoadIni, OnSaveIni, OnLoadData, OnSaveData,
        OnLanguageChanged;

    // The data folder could only be opened for reading.
    bool ReadOnlyData = false;
    // LoadIni found no settings file (or a demonstration run has none).
    bool NoIniFile = false;
    // The settings loaded and saved by the start sequence, in the file IniFileName (path
    // macros expanded: "<data>" is the data folder); none when either is unset. Not owned;
    // cleared when it is freed.
    XCore::TXIni* Ini() const { return ini_; }
    void SetIni(XCore::TXIni* ini);
    QString IniFileName;
    // The settings file is saved compressed unless this is 0.
    int Compression = 1;

    quint32 LgID = DefaultLgID;
    quint32 AppID = 0;
    quint32 AppVer = 0;
    // The language ids to offer (empty: all).
    XCore::TXLocaleIDStringList* Locales() const { return locales_; }
    TXLgHeaderList& Languages() { return languages_; }
    TXLgHeaderList& VisibleLanguages() { return visible_; }
    // Menus and combo boxes that list the languages (not owned; a destroyed one is dropped).
    void AddLanguageControl(QObject* control);

    // Registers a language container held in memory. Refused without a message: an empty
    // one, one that is not a language container of AppID and AppVer, one whose language is
    // registered already.
    bool AddLanguage(std::shared_ptr<const QByteArray> container);
    // VisibleLanguages anew (the languages of Locales, or all), sorted, and the controls
    // refilled. Nothing happens while language changes are locked.
    void RefreshLanguages();
    // A menu gets one exclusive checkable action per visible language, a combo box one item
    // each; the current language is the chosen one.
    void FillLanguageControl(QObject* control);
    // The language chosen in a control (an action of a filled menu, or a combo box).
    void LanguageClick(QObject* sender);
    // Selects the visible language LgID, or the first when none has it.
    void ApplyLanguage();
    // Reads visible language Index into the global language; when it cannot be read, the
    // first language held in memory; when that fails too, the previous texts stay.
    // Subscribers run once in every case but an index out of range. The result says
    // whether the last read succeeded.
    bool SelectLanguage(int index);

    // OnStartApp, then Run.
    virtual void StartApp();
    // InitApp, ChooseDataFolder (False ends here), LoadIni, ApplyLanguage, and LoadData
    // 100 ms later from the message loop.
    virtual bool Run();
    // OnInitApp; always True.
    virtual bool InitApp();
    // Sets the application's data folder: in card mode the program folder + DataExt;
    // otherwise, unless this is a demonstration run, the folder remembered in the registry
    // store, else BaseFolder + DataExt (then remembered); in a demonstration run
    // BaseFolder + "demo/" + DataExt. False, with the data folder empty, when the folder can
    // be neither made and written nor (with AllowReadOnly) read.
    virtual bool ChooseDataFolder();
    // Makes the data folder; True when it can be written (ReadOnlyData False) or, with
    // AllowReadOnly, when it exists (ReadOnlyData True).
    bool CheckDataFolder();
    // "card.ini" in the program folder turns card mode on (sets CardMode).
    bool IsCardMode();
    // The command line holds "/demo" (sets DemoMode).
    bool IsDemo();
    // Resets and loads the settings (the language remembered in the registry store first),
    // takes their language id, then OnLoadIni.
    void LoadIni();
    // Remembers the current language in the registry store (not in a demonstration run),
    // OnSaveIni, then saves the settings with the current language id.
    void SaveIni();
    // OnLoadData.
    virtual void LoadData();
    // OnSaveData, SaveIni, SaveDataFolder.
    virtual void SaveData();
    // The data folder from and to the registry store; nothing in card mode or a
    // demonstration run.
    void LoadDataFolder();
    void SaveDataFolder();

protected:
    virtual void LanguageChanged();
    // The folder of the program's file, with "/" after it.
    virtual QString ProgramFolder() const;

private:
    bool readLanguage(TXLgHeader* header, TXLgProject* project);
    void markControls(int index);
    void loadDataTimer(host::Object*) { LoadData(); }
    void fire(const host::NotifyEvent& event) {
        if (event)
            event(this);
    }
    QString iniFile() const;

    XCore::TXLocaleIDStringList* locales_ = nullptr;
    TXLgHeaderList languages_{true};
    TXLgHeaderList visible_{false};
    QList<QPointer<QObject>> controls_;
    std::unique_ptr<QObject> signals_; // the receiver of the controls' signals
    host::Watched<host::Component> folderDlg_;
    host::Watched<XCore::TXIni> ini_;
};

// The wizard created last (nullptr once it is destroyed).
TXAppWizard* AppWizard();

// Whether the last data folder choice found card mode or a demonstration run.
extern bool CardMode;
extern bool DemoMode;
// The parent of the default data folder: the absolute folder set here, else the user's
// application data folder. Always absolute, with "/" after it.
QString BaseFolder();
void SetBaseFolder(const QString& folder);

} // namespace XLoom
