/*
 * Takes an application from start to loaded data and switches its language while it runs. Run
 * picks a data folder, loads the settings, applies the language they name and leaves loading the
 * data to a timer; each step relies on the one before. Known languages sit in one list and those
 * on offer in a second, sorted one. A position in that second list is also the position in the
 * attached menus and combo boxes, which is how clicks and check marks find their language. While a
 * switch is running, a lock holds off clicks and refills.
 */
#include "appframe/language/app_wizard.h"

#include "appframe/app/kw_app.h"
#include "appframe/app/kw_params.h"
#include "appframe/language/app_wizard_registry.h"
#include "appframe/language/card_mode.h"
#include "appframe/language/language_filer.h"
#include "core/components/start_timers.h"
#include "core/errors/thread_errors.h"
#include "core/files/file_routines.h"
#include "core/files/path_macros.h"
#include "host/owned.h"
#include "host/system_folders.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalBlocker>

namespace XLoom {

X_DEFINE_CLASS(TXAppWizard)

namespace {

// The wizard constructed last; the destructor resets it only if it still points to the wizard
// being destroyed.
TXAppWizard* lastWizard = nullptr;
QString baseFolder;

// A "card.ini" larger than this is not a setting file; card mode stays off.
constexpr qint64 kMaxCardIniSize = 1 << 20;
// The start timer's delay before LoadData.
constexpr int kLoadDataDelayMs = 100;

// The object name under which FillLanguageControl finds the action group of its previous fill.
const char* const kLanguageGroup = "languageGroup";

// Qt reads "&" in an action's text as a mnemonic mark.
QString menuText(const QString& name) {
    QString text = name;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

TXAppWizard* AppWizard() {
    return lastWizard;
}

bool CardMode = false;
bool DemoMode = false;

// Takes the folder set by SetBaseFolder, then the system's application data folder, then one under
// the home directory, passing over empty or relative paths. The result ends with a delimiter, so
// callers append names directly.
QString BaseFolder() {
    QString folder = baseFolder;
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = host::SystemFolderPath(host::sfAppData, true);
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    return XCore::AddPathDelimiter(QDir::cleanPath(folder));
}

void SetBaseFolder(const QString& folder) {
    baseFolder = folder;
}

TXAppWizard::TXAppWizard(host::Component* owner)
    : XCore::XEngine::TXMsgWindow(owner), signals_(std::make_unique<QObject>()) {
    locales_ = host::Construct<XCore::TXLocaleIDStringList>();
    lastWizard = this;
}

TXAppWizard::~TXAppWizard() {
    if (lastWizard == this)
        lastWizard = nullptr;
    SetFolderDlg(nullptr);
    SetIni(nullptr);
    // The handlers in the controls capture this wizard and use signals_ as their context.
    // Destroying it cuts those connections, so controls that outlive the wizard no longer call
    // into it.
    signals_.reset();
    locales_->Free();
}

void TXAppWizard::SetFolderDlg(host::Component* dialog) {
    folderDlg_ = dialog;
}

void TXAppWizard::SetIni(XCore::TXIni* ini) {
    ini_ = ini;
}

QString TXAppWizard::ProgramFolder() const {
    return KWApp() ? KWApp()->ExeFolder() : QString();
}

// Only registers the control; its entries appear with the next RefreshLanguages or a direct
// FillLanguageControl.
void TXAppWizard::AddLanguageControl(QObject* control) {
    if (control && !controls_.contains(control))
        controls_.append(control);
}

bool TXAppWizard::AddLanguage(std::shared_ptr<const QByteArray> container) {
    if (!container || container->isEmpty())
        return false;
    host::Owned<TXLgHeader> header(host::Construct<TXLgHeader>());
    header->AppID = AppID;
    header->AppVer = AppVer;
    // Reading the header alone is enough to list the language; the words and binaries are read
    // when it is selected.
    const bool read = ReadLanguage(*container, header.get(), lbmHeaderOnly);
    XCore::ClearThreadError();
    // A language whose LgID is already listed is refused, so the first one added stays.
    if (!read || languages_.IndexOfLgID(header->LgID) >= 0)
        return false;
    // The header shares the container's bytes, which keeps them in memory for readLanguage.
    header->Stream = std::move(container);
    TXLgHeader* added = header.release();
    languages_.Add(added);
    // Added here as well because RefreshLanguages does nothing while changes are locked.
    visible_.Add(added);
    RefreshLanguages();
    return true;
}

// The languages on offer are the known ones that the locale list names. When that gives none,
// every known language is offered, so a list without a match does not leave the controls empty.
void TXAppWizard::RefreshLanguages() {
    if (IsLgChangeLocked())
        return;
    visible_.Clear();
    for (int i = 0; i < locales_->Count(); ++i) {
        const int at = languages_.IndexOfLgID(quint32(locales_->GetLgID(i)));
        if (at >= 0)
            visible_.AddUnique(languages_.Header(at));
    }
    if (visible_.Count() == 0)
        for (int i = 0; i < languages_.Count(); ++i)
            visible_.Add(languages_.Header(i));
    visible_.Sort();
    // The loop walks a copy of the list, so registering a control meanwhile does not disturb it;
    // destroyed controls read as null.
    for (const QPointer<QObject>& control : QList(controls_))
        if (control)
            FillLanguageControl(control);
}

void TXAppWizard::FillLanguageControl(QObject* control) {
    if (IsLgChangeLocked() || !control)
        return;
    const quint32 current = CurrentLgID();
    if (auto* menu = qobject_cast<QMenu*>(control)) {
        // Every action in the menu is deleted, so the menu must be given over to languages.
        // LanguageClick relies on this, as it takes an action's position as the language index.
        for (QAction* action : menu->actions()) {
            menu->removeAction(action);
            delete action;
        }
        delete menu->findChild<QActionGroup*>(QLatin1String(kLanguageGroup),
                                              Qt::FindDirectChildrenOnly);
        auto* group = new QActionGroup(menu);
        group->setObjectName(QLatin1String(kLanguageGroup));
        group->setExclusive(true);
        for (int i = 0; i < visible_.Count(); ++i) {
            TXLgHeader* h = visible_.Header(i);
            QAction* action = menu->addAction(menuText(h->Name()));
            action->setCheckable(true);
            action->setActionGroup(group);
            action->setChecked(h->LgID == current);
            QObject::connect(action, &QAction::triggered, signals_.get(),
                             [this, action] { LanguageClick(action); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Drops the connection of an earlier fill; otherwise one choice would call LanguageClick
        // once per fill.
        QObject::disconnect(combo, nullptr, signals_.get(), nullptr);
        {
            // Clearing and refilling moves the current index, which other listeners of the combo
            // box should not take for a choice by the user.
            const QSignalBlocker blocker(combo);
            combo->clear();
            int chosen = -1;
            for (int i = 0; i < visible_.Count(); ++i) {
                combo->addItem(visible_.Header(i)->Name());
                if (chosen < 0 && visible_.Header(i)->LgID == current)
                    chosen = i;
            }
            // When the current language is not on offer, the first entry is shown.
            if (combo->count() > 0)
                combo->setCurrentIndex(chosen < 0 ? 0 : chosen);
        }
        QObject::connect(combo, &QComboBox::currentIndexChanged, signals_.get(),
                         [this, combo] { LanguageClick(combo); });
    }
}

// Finds the chosen index from the sender: an action's place in its parent menu, or the combo box's
// current index. Other senders leave it at -1 and nothing is selected.
void TXAppWizard::LanguageClick(QObject* sender) {
    if (IsLgChangeLocked() || !sender)
        return;
    int index = -1;
    if (auto* action = qobject_cast<QAction*>(sender)) {
        if (auto* menu = qobject_cast<QMenu*>(action->parent()))
            index = int(menu->actions().indexOf(action));
    } else if (auto* combo = qobject_cast<QComboBox*>(sender)) {
        index = combo->currentIndex();
    }
    if (index >= 0)
        SelectLanguage(index);
}

// Falls back to the first language on offer when LgID is not among them. With none on offer,
// SelectLanguage refuses index 0 and returns False.
void TXAppWizard::ApplyLanguage() {
    const int index = visible_.IndexOfLgID(LgID);
    SelectLanguage(index < 0 ? 0 : index);
}

bool TXAppWizard::readLanguage(TXLgHeader* header, TXLgProject* project) {
    // Emptied first because SelectLanguage may use the same project for a second attempt after a
    // failed one.
    project->Words()->Clear();
    project->Binaries()->Clear();
    bool ok = false;
    // Bytes held in memory take precedence over the file name.
    if (header->Stream)
        ok = ReadLanguage(*header->Stream, project, lbmProject);
    else if (!header->FileName.isEmpty())
        ok = ReadLanguageFile(header->FileName, project, lbmProject);
    XCore::ClearThreadError();
    return ok;
}

bool TXAppWizard::SelectLanguage(int index) {
    if (index < 0 || index >= visible_.Count())
        return false;
    // Paired with the unlock at the end. Nothing between the two returns early, and exceptions are
    // caught, so the lock is released on each path.
    LockLgChange();
    bool ok = false;
    try {
        host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
        project->AppID = AppID;
        project->AppVer = AppVer;
        ok = readLanguage(visible_.Header(index), project.get());
        if (!ok) {
            // The first language held in memory stands in; when it cannot be read either,
            // the program keeps the texts it has.
            const int loaded = visible_.IndexOfLoaded();
            if (loaded >= 0) {
                // The index moves along with the fallback, so the controls later mark the language
                // really loaded.
                index = loaded;
                ok = readLanguage(visible_.Header(index), project.get());
            }
        }
        if (ok) {
            TXLg* lg = GlobalLg();
            // The new word table is complete before it replaces the old one, so lookups
            // from other threads see one language or the other.
            TXW words;
            // Rewound so that the whole table is read, wherever the previous step left the
            // position.
            project->Words()->SetPosition(0);
            words.LoadFromStream(project->Words());
            lg->Binaries()->Clear();
            TXBCollection* bins = project->Binaries();
            for (int i = 0; i < bins->Count(); ++i) {
                TXBI* item = bins->Items(i);
                host::MemoryStream* data = item->Data()->DataStream();
                data->SetPosition(0);
                lg->AddBinary(item->Data()->DataClass(), data, item->GetDisplayName());
                data->Clear();
            }
            lg->Words().AssignFrom(words);
            // Set before the event, so handlers see the new LgID. It comes from the language in
            // place and may differ from the one asked for when the fallback was used.
            LgID = lg->GetLgID();
            LanguageChanged();
        }
    } catch (...) {
        // A language that cannot be put in place leaves the previous one.
    }
    // The controls show the language now in place.
    if (!ok)
        index = visible_.IndexOfLgID(CurrentLgID());
    // Guarded separately so that a failure in a control cannot skip the unlock. An index of -1,
    // for a current language that is not on offer, marks nothing.
    try {
        if (index >= 0)
            markControls(index);
    } catch (...) {
    }
    UnlockLgChange(true);
    return ok;
}

// Marking does not select again: setChecked does not emit the triggered signal that menus are
// connected to, and the combo box's signals are blocked.
void TXAppWizard::markControls(int index) {
    for (const QPointer<QObject>& control : QList(controls_)) {
        if (auto* menu = qobject_cast<QMenu*>(control.data())) {
            const QList<QAction*> actions = menu->actions();
            if (index < actions.size())
                actions[index]->setChecked(true);
        } else if (auto* combo = qobject_cast<QComboBox*>(control.data())) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(index);
        }
    }
}

void TXAppWizard::LanguageChanged() {
    fire(OnLanguageChanged);
}

void TXAppWizard::StartApp() {
    fire(OnStartApp);
    Run();
}

// Gives False only when no data folder can be used; settings and language are then left untouched.
// LoadIni must precede ApplyLanguage because it supplies LgID. On True, the data is not loaded
// yet.
bool TXAppWizard::Run() {
    InitApp();
    if (!ChooseDataFolder())
        return false;
    LoadIni();
    ApplyLanguage();
    XCore::XEngine::StartTimer(kLoadDataDelayMs,
                               host::NotifyEvent(this, &TXAppWizard::loadDataTimer), this);
    return true;
}

bool TXAppWizard::InitApp() {
    fire(OnInitApp);
    return true;
}

// Card mode is tested first and puts the data beside the program. Otherwise a normal run uses the
// registered folder, or registers a default one, and a demo run uses its own "demo/" folder. On
// failure the data folder is left empty.
bool TXAppWizard::ChooseDataFolder() {
    TXKWApp* app = KWApp();
    if (!app)
        return false;
    bool ok = false;
    try {
        app->SetDataFolder(QString());
        // These two tests also set CardMode and DemoMode, which LoadDataFolder and SaveDataFolder
        // check, so they must come first.
        if (IsCardMode()) {
            app->SetDataFolder(XCore::AddPathDelimiter(ProgramFolder() + DataExt));
        } else if (!IsDemo()) {
            LoadDataFolder();
            if (app->DataFolder().isEmpty()) {
                app->SetDataFolder(XCore::AddPathDelimiter(BaseFolder() + DataExt));
                SaveDataFolder();
            }
        } else {
            app->SetDataFolder(
                XCore::AddPathDelimiter(BaseFolder() + QStringLiteral("demo/") + DataExt));
        }
        ok = CheckDataFolder();
    } catch (...) {
        ok = false;
    }
    if (!ok)
        app->SetDataFolder(QString());
    return ok;
}

bool TXAppWizard::CheckDataFolder() {
    const QString folder = KWApp() ? KWApp()->DataFolder() : QString();
    if (folder.isEmpty())
        return false;
    // Tries to create the folder before testing it, so a first run can succeed; the outcome is
    // judged by the tests below.
    XCore::SafeForceDirectories(folder);
    if (XCore::IsDirWritable(folder)) {
        ReadOnlyData = false;
        return true;
    }
    // An existing folder that cannot be written is accepted only with AllowReadOnly, and
    // ReadOnlyData then records it.
    if (AllowReadOnly && XCore::IsExistingDir(folder)) {
        ReadOnlyData = true;
        return true;
    }
    return false;
}

bool TXAppWizard::IsCardMode() {
    bool on = false;
    try {
        QFile file(ProgramFolder() + QStringLiteral("card.ini"));
        // The size is checked before reading; a file that is absent or too large leaves card mode
        // off.
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxCardIniSize)
            on = CardModeFromText(file.read(kMaxCardIniSize));
    } catch (...) {
        on = false;
    }
    CardMode = on;
    return on;
}

bool TXAppWizard::IsDemo() {
    DemoMode = KWParams() && KWParams()->Has(QStringLiteral("/demo"));
    return DemoMode;
}

void TXAppWizard::LoadDataFolder() {
    if (CardMode || DemoMode || !KWApp())
        return;
    const QString folder = ReadDataFolderFromRegistry(RegKey);
    // A folder name ends with its delimiter, so "<data>name" names a file inside it.
    KWApp()->SetDataFolder(folder.isEmpty() ? folder : XCore::AddPathDelimiter(folder));
}

void TXAppWizard::SaveDataFolder() {
    if (CardMode || DemoMode || !KWApp())
        return;
    WriteDataFolderToRegistry(RegKey, KWApp()->DataFolder());
}

QString TXAppWizard::iniFile() const {
    return ini_ && !IniFileName.isEmpty() ? XCore::ExpandPathMacros(IniFileName) : QString();
}

void TXAppWizard::LoadIni() {
    if (ini_ && !IniFileName.isEmpty()) {
        ini_->Reset();
        // Put in before the file is loaded, so the remembered language stands when there is no
        // settings file. Zero counts as nothing remembered.
        if (const qint32 remembered = ReadLgIDFromRegistry(RegKey))
            ini_->SetlgID(quint32(remembered));
        const QString file = iniFile();
        if (XCore::IsExistingFile(file))
            ini_->LoadFromFile(file);
        else
            NoIniFile = true;
        // An LgID of 0 means no language is set, and the wizard keeps the one it has.
        if (ini_->lgID() != 0)
            LgID = ini_->lgID();
    } else if (DemoMode) {
        NoIniFile = true;
    }
    fire(OnLoadIni);
}

// A demo run leaves the remembered language in the registry alone.
void TXAppWizard::SaveIni() {
    if (!DemoMode)
        WriteLgIDToRegistry(RegKey, qint32(CurrentLgID()));
    // Fired before the file is written, so values that handlers put into the settings are saved
    // with it.
    fire(OnSaveIni);
    if (ini_ && !IniFileName.isEmpty()) {
        ini_->SetlgID(CurrentLgID());
        ini_->SaveToFile(iniFile(), Compression != 0);
    }
}

void TXAppWizard::LoadData() {
    fire(OnLoadData);
}

// The application's own data goes first, then the settings, then the folder, which is not
// registered in card or demo mode.
void TXAppWizard::SaveData() {
    fire(OnSaveData);
    SaveIni();
    SaveDataFolder();
}

} // namespace XLoom
