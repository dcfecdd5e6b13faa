/*
 * Takes an installation from its payload to its written uninstall logs. Run loads the payload,
 * settles the language, then shows the install dialog, or does a demo run and asks whether to
 * install after it. The steps share one script object and the global run state, which carries
 * folders, flags and chosen components from one step to the next. Install checks the folder,
 * running programs, entry store, logs and places before the item runner starts; afterwards it
 * undoes the temporary steps and whatever EndInstallation wants taken back. One busy flag keeps
 * Install and Upgrade from overlapping.
 */
#include "setup/engine/custom_install_engine.h"

#include "setup/actions/delete_roots.h"
#include "setup/actions/file_actions.h"
#include "setup/actions/install_folder_check.h"
#include "setup/actions/install_folders.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/string_functions.h"
#include "setup/base/xerrors.h"
#include "setup/base/xfiler.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/base/xwin_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/classes/language_wizard.h"
#include "setup/engine/install_ending.h"
#include "setup/engine/install_names.h"
#include "setup/engine/install_places.h"
#include "setup/engine/item_runner.h"
#include "setup/engine/running_apps.h"
#include "setup/engine/store_at_start.h"
#include "setup/engine/store_problem.h"
#include "setup/engine/uninstall_engine.h"
#include "setup/engine/uninstall_log.h"
#include "setup/engine/version_search.h"

#include "host/owned.h"
#include "host/system_folders.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace XInstall {

X_DEFINE_CLASS(TXCustomInstallEngine)

namespace {

// Fixed English texts: Run calls Load before LoadLanguage, so a payload that cannot be read has no
// language of its own to report in. The %s takes the payload's file name, or nothing when no
// payload was found.
const char* const kLoadFailureCaption = "Error Starting Setup - Incomplete Installer File";
const char* const kLoadFailureMessage =
    "Error starting setup - Incomplete installer file: %s\r\nIf the problem persists you may "
    "have to download the file again.";

// The file named like the installer with the extension ".0".
QString SideFile(const QString& ownFile) {
    const QFileInfo info(ownFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // "setup.run" gives "setup.0" and "a.b.run" gives "a.b.0". A name without a dot, or with its
    // only dot in front, is kept whole: ".setup" gives ".setup.0".
    return info.path() + u'/' + (dot > 0 ? name.left(dot) : name) + QStringLiteral(".0");
}

// A folder name that stays inside the folder it is put in (empty stays there too).
bool IsRelativeInside(const QString& name) {
    if (name.startsWith(u'/'))
        return false;
    // Whole parts are compared, so "kit/../x" is refused while "kit..x" passes.
    const QStringList parts = name.split(u'/');
    return !parts.contains(QStringLiteral(".."));
}

// A new folder that only this user may enter, in the temporary folder; empty when none
// could be made.
QString MakePrivateTemporaryFolder() {
    // mkdtemp writes the final name over the six X's in this buffer, so it has to be a modifiable
    // copy in the file system's encoding. The folder is created with access for its owner alone.
    QByteArray name = QFile::encodeName(PathValues().Temp + QStringLiteral("kwsetup-demo-XXXXXX"));
    if (!::mkdtemp(name.data()))
        return {};
    return WithTrailingSlash(QFile::decodeName(name));
}

QString ErrorCaption() {
    return LgText(QStringLiteral("yckqpmvtpmwq"));
}

} // namespace

const TXUIAppItem* AppLoggedWithoutEntry(const TXUIAppCollection& apps,
                                         const TXComponentSet& chosen) {
    // An empty choice counts as complete because Install puts member 0 in before the items run.
    // With {2} chosen, the first application with optSaveLog is returned; with {0, 2} the result
    // is null.
    if (chosen.none() || chosen.test(0))
        return nullptr;
    for (int i = 0; i < apps.Count(); ++i)
        if (apps.Items(i)->optSaveLog)
            return apps.Items(i);
    return nullptr;
}

// While Install or Upgrade runs: the flag, and the windows that were open when the step
// began refuse to close.
class TXCustomInstallEngine::BusyScope : public QObject {
public:
    explicit BusyScope(TXCustomInstallEngine& engine) : engine_(engine) {
        // Set before the test for a QApplication, so a run without windows still counts as busy.
        engine_.busy_ = true;
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // Windows that open later, such as a message box of the step itself, are not in the list
        // and can be closed as usual.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                windows_ << window;
        // A filter on the application object sees the events of the other objects in its thread,
        // so one filter serves all the listed windows.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BusyScope() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        engine_.busy_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close)
            return false;
        for (const QPointer<QWidget>& window : windows_)
            if (window && window.data() == watched) {
                // Both lines are needed: a close event starts out accepted, so without ignore the
                // window would still close, and returning true keeps the event from the window's
                // own handler.
                event->ignore();
                return true;
            }
        return false;
    }

private:
    TXCustomInstallEngine& engine_;
    // A window destroyed during the step turns its pointer null, so a later widget at the same
    // address is not mistaken for it.
    QList<QPointer<QWidget>> windows_;
};

// The script and the language collection are made once and live as long as the engine. Loading
// clears and refills them, so pointers handed out by Script and Languages stay valid from one load
// to the next.
TXCustomInstallEngine::TXCustomInstallEngine(host::Component* owner)
    : TXCustomUIEngine(owner), OwnFile(host::ProgramFilePath()),
      script_(host::Construct<TXInstall>()), languages_(host::Construct<TXStreamCollection>()) {}

TXCustomInstallEngine::~TXCustomInstallEngine() {
    languages_->Free();
    script_->Free();
}

void TXCustomInstallEngine::DoInit() {
    SetLoadFailureTexts(QString::fromLatin1(kLoadFailureCaption),
                        QString::fromLatin1(kLoadFailureMessage));
    script_->Clear();
}

void TXCustomInstallEngine::DoLoad() {
    if (!AcceptUserFolderList(ErrorCaption()))
        Abort();
    TXInstallRunState& state = InstallRunState();
    // The name "*" stands for no payload at all: nothing is read, and the install and group
    // folders keep what they hold.
    if (state.PayloadFile == QLatin1String("*"))
        return;
    // A file named beforehand wins. Otherwise a nonzero offset means the payload lies inside the
    // installer itself, and with offset 0 the ".0" file beside it is taken if it exists. The
    // choice is kept in the run state; if it stays empty, the load fails with an empty name.
    if (state.PayloadFile.isEmpty()) {
        if (state.PayloadOffset != 0)
            state.PayloadFile = OwnFile;
        else if (QFileInfo::exists(SideFile(OwnFile)))
            state.PayloadFile = SideFile(OwnFile);
    }
    // Both collections are emptied first, so that a half-read payload is not left behind. The code
    // after each call counts on Abort not returning.
    const auto fail = [&](const QString& name) {
        languages_->Clear();
        script_->Clear();
        ShowInstallMessage(SafeFormat(LoadFailureMessage(), {name}), LoadFailureCaption(), miError);
        Abort();
    };
    if (state.PayloadFile.isEmpty())
        fail(QString());
    languages_->Clear();
    script_->Clear();
    if (state.PayloadOffset < 0 ||
        !LoadFilerFromFileAt(state.PayloadFile, TXInstallFiler::StaticClass(), this,
                             state.PayloadOffset))
        fail(QFileInfo(state.PayloadFile).fileName());
    // Has to follow the load, since both defaults come from the script just read.
    defaultFolders();
}

void TXCustomInstallEngine::DoLoadLanguage() {
    TXLgWizard& wizard = InstallerLgWizard();
    for (int i = 0; i < languages_->Count(); ++i)
        wizard.AddLanguage(languages_->Items(i)->Data()->DataStream()->Data());
    // The default and the locales are set before RefreshLanguages, and the count of visible
    // languages is read after it.
    wizard.DefaultLgID = int32_t(script_->LgIDs()->DefaultLgID());
    wizard.Locales = script_->LgIDs()->Lines;
    wizard.RefreshLanguages();
    TXInstallRunState& state = InstallRunState();
    // Both dialogs leave the language the user chose loaded.
    const auto takeLanguage = [&] {
        // A negative ID means that no language is loaded; LanguageID then keeps its value.
        if (GlobalLg().LgID() >= 0)
            state.LanguageID = GlobalLg().LgID();
    };
    if (script_->optAppDemo) {
        const int answer = ShowStartDialog(script_->Title);
        takeLanguage();
        // The flag is what Run tests to choose the demo run. Answer 1 passes through to the normal
        // installation, and any other answer ends the run.
        if (answer == 6)
            state.RunFlags |= ConditionBit(cdDemo);
        else if (answer != 1)
            stop();
    } else if (wizard.VisibleLanguages().Count() > 1) {
        const int answer = ShowLanguageDialog(script_->Title);
        takeLanguage();
        if (answer != 1)
            stop();
    }
}

bool TXCustomInstallEngine::Run() {
    TXLgWizard& wizard = InstallerLgWizard();
    // Kept to be put back at the end, as DoLoadLanguage overwrites the wizard's locales and
    // default with those of the script.
    const QStringList locales = wizard.Locales;
    const int32_t defaultLgID = wizard.DefaultLgID;
    const int32_t language = GlobalLg().LgID();
    bool result = false;
    {
        // Lives through the whole run, because folder names and script texts are expanded within
        // it; the block closes before the wizard is restored.
        TXInstallMacros macros;
        try {
            // The order matters: Init empties the script, Load fills it, LoadLanguage needs the
            // loaded containers, and Prepare follows once the language is settled.
            Init();
            Load();
            LoadLanguage();
            script_->Prepare();
            if (HasCondition(InstallRunState().RunFlags, cdDemo)) {
                result = DemoRun();
                // The demo's own result stands when the user declines; otherwise the install
                // dialog's result replaces it. The question also clears the run flags, so the
                // installation does not start with cdDemo set.
                if (AskInstallAfterDemo(script_->Title)) {
                    // The demo's folders are gone: install where the script says.
                    defaultFolders();
                    InstallRunState().UIFolder.clear();
                    result = ShowInstallDialog();
                }
            } else {
                result = ShowInstallDialog();
            }
        } catch (...) {
            // Cancelling a dialog, a failed load and any other exception all arrive here and make
            // the result False, so the restoring below still takes place.
            result = false;
        }
    }
    wizard.Locales = locales;
    wizard.DefaultLgID = defaultLgID;
    wizard.RefreshLanguages();
    if (language >= 0 && GlobalLg().LgID() != language)
        wizard.SwitchTo(language);
    if (optStandalone && QCoreApplication::instance())
        QCoreApplication::exit(result ? 0 : 1);
    return result;
}

bool TXCustomInstallEngine::CheckRunningApps() {
    // The qualified name reaches the free function; without it the member of the same name would
    // hide it.
    return XInstall::CheckRunningApps(*script_->AppItems(),
                                      [this](TXUISection kind, int percent, const QString& text) {
                                          Progress(kind, percent, text);
                                      });
}

bool TXCustomInstallEngine::SearchVersion(const QString& folder, TXUISearchOptions find) {
    return XInstall::SearchVersion(*script_, folder, find);
}

bool TXCustomInstallEngine::Install() {
    // A second call while a step runs, say from a window event handled during Progress, returns at
    // once and leaves the running step's flag alone.
    if (busy_)
        return false;
    BusyScope busy(*this);
    TXInstallRunState& state = InstallRunState();
    const bool allUsers = HasCondition(state.RunFlags, cdAllUsers);
    const QString uninstallFolder = script_->optAdminRequired || allUsers
                                        ? QStringLiteral("<pf>Uninstall Information/")
                                        : QStringLiteral("<wpf>Uninstall Information/");
    // With UIExt "Kit" this ends in "Uninstall Information/Kit/".
    state.UIFolder = WithTrailingSlash(ApplyStringFunctions(uninstallFolder + script_->UIExt));
    if (!acceptInstallFolder() || !CheckRunningApps())
        return false;

    // Its log collects the steps that last only for this run. Every return below releases the
    // engine.
    host::Owned<TXCustomUninstallEngine> temporary(
        host::Construct<TXCustomUninstallEngine>(nullptr));
    XCore::TXObjectList<TXUndo> logs;
    const uint32_t root = allUsers ? kHKeyLocalMachine : kHKeyCurrentUser;
    // A failed first installation removes the store it made, once it holds nothing again.
    const TXStoreAtStart storeAtStart(root);
    // The entries tell which installations are there already: a store that cannot be read
    // would hide them, an earlier log would not be merged, and the store's replacement would
    // lose them.
    if (const host::RegistryProblem store = UnreadableEntryStore({root})) {
        ShowInstallMessage(
            SafeFormat(LgText(QStringLiteral("ymbtighqzwkg")), {StoreProblemText(store)}),
            ErrorCaption(), miError);
        return false;
    }
    const QStringList keyNames = GetUninstallKeyNames(root);
    // The entries as they are before this installation: an earlier log is merged only when
    // one of them names it.
    const QList<TXUninstallEntry> entriesBefore = ReadUninstallEntries({root});
    QStringList entryKeys;
    TXUIAppCollection* apps = script_->AppItems();
    // Builds one log for each application that keeps one. entryKeys grows in step with logs, even
    // by an empty key, because the check below pairs them by index.
    for (int i = 0; i < apps->Count(); ++i) {
        TXUIAppItem* app = apps->Items(i);
        if (!app->optSaveLog)
            continue;
        auto* log = host::Construct<TXUndo>();
        log->SetLgID(state.LanguageID);
        auto* logApp = static_cast<TXUIAppItem*>(log->AppItems()->Add());
        logApp->Assign(app);
        // The log's copy is expanded here, so the checks below see final paths.
        logApp->ExpandMacros();
        log->optAdminRequired = script_->optAdminRequired || allUsers;
        log->optRestart = script_->optRestart;
        log->Design()->Assign(script_->Design());
        logs.Add(log);
        QString entryKey;
        AddUninstallRegistration(*script_, *app, *log, root, keyNames, &entryKey);
        entryKeys << entryKey;
    }
    // Comes after the loop because the registrations were handed the script; the items are
    // prepared with them taken into account.
    script_->Prepare();

    // Each log's installation owns its application's folder (where its log must lie), the
    // uninstaller's folder, its entry and its settings keys; the steps that go to no log own
    // the installation folder and the uninstaller's.
    QList<TXUndo*> logList;
    QList<TXInstallPlaces> logPlaces;
    const bool entriesMade = !AppLoggedWithoutEntry(*apps, state.SelectedComponents);
    for (int i = 0; i < logs.Count(); ++i) {
        const TXUIAppItem* app = logs.Items(i)->AppItems()->Items(0);
        const TXInstallPlaces places =
            TXInstallPlaces::Checked(app->Folder, state.UIFolder, root, entryKeys[i],
                                     SettingsKeysOf(script_->Items(), app->LogIdx));
        // With the folder "/home/u/kit/", a log at "/home/u/kit/un.log" is accepted and one at
        // "/home/u/un.log" is refused. The runner has not started yet, so a refusal here leaves no
        // items to undo.
        if (places.OwnFolder.isEmpty() || !IsInstallPath(app->UILog) ||
            !IsBelowFolder(app->UILog, places.OwnFolder)) {
            ShowInstallMessage(SafeFormat(LgText(QStringLiteral("ymxkvdlnqowr")), {app->UILog}),
                               ErrorCaption(), miError);
            return false;
        }
        // A log that no entry names is believed nowhere: the installation could never be
        // removed by it.
        if (entryKeys[i].isEmpty() || !entriesMade) {
            ShowInstallMessage(SafeFormat(LgText(QStringLiteral("ymjzrcfwkbeo")), {app->UILog}),
                               ErrorCaption(), miError);
            return false;
        }
        logList << logs.Items(i);
        logPlaces << places;
    }
    const TXInstallPlaces runPlaces =
        TXInstallPlaces::Checked(state.InstallFolder, state.UIFolder, root, QString(),
                                 SettingsKeysOf(script_->Items(), kEveryLog));

    // The flags and the default member are settled before the runner is made.
    if (FindInstalledVersion(ApplyStringFunctions(QStringLiteral("<install>"))))
        state.RunFlags |= ConditionBit(cdReinstall);
    if (!state.OldFolder.isEmpty())
        state.RunFlags |= ConditionBit(cdOld);
    if (state.SelectedComponents.none())
        state.SelectedComponents.set(0);

    // logList and logPlaces are parallel: a step's log index stands for the same application in
    // both, and EndInstallation uses that index again.
    TXItemRunner runner(logList, logPlaces, runPlaces, *temporary->Log(), false,
                        [this](TXUISection kind, int percent, const QString& text) {
                            Progress(kind, percent, text);
                        });
    const bool passed = runner.Run(script_->InstallItems());
    TXUIItemList takeBack;
    // Called after a failed pass too, since it decides for each log whether its steps stay with a
    // saved log or go into takeBack.
    const bool result = EndInstallation(passed, logList, entriesBefore, runner, takeBack);
    // The steps that last only the run go, then what a failed installation takes back; both
    // are reached from the folders of the run's places.
    temporary->Folders = runner.Folders();
    temporary->Uninstall(false);
    if (takeBack.Count() > 0) {
        TXUIItemList& steps = temporary->Log()->Items();
        // The temporary steps have just been undone; left in the list, they would be undone again
        // together with those taken back.
        steps.Clear();
        MoveItems(takeBack, steps);
        temporary->Uninstall(false);
    }
    // Has to come last: the store can be empty again only after the registry steps in takeBack are
    // undone.
    if (!result)
        storeAtStart.RemoveWhenLeftEmpty();
    return result;
}

bool TXCustomInstallEngine::DemoRun() {
    TXInstallRunState& state = InstallRunState();
    if (!IsRelativeInside(script_->DefaultFolderExt)) {
        ShowInstallMessage(
            SafeFormat(LgText(QStringLiteral("ymhqlrtwdxzo")), {script_->DefaultFolderExt}),
            ErrorCaption(), miError);
        return false;
    }
    const QString privateFolder = MakePrivateTemporaryFolder();
    if (privateFolder.isEmpty()) {
        ShowInstallMessage(SafeFormat(LgText(QStringLiteral("ymhqlrtwdxzo")), {PathValues().Temp}),
                           ErrorCaption(), miError);
        return false;
    }
    // The run expands the script's texts in place with the demo's folders; an installation
    // after the demo starts from the script as it was.
    host::Owned<TXInstall> saved(host::Construct<TXInstall>());
    saved->Assign(script_);
    state.UIFolder = privateFolder;
    // A default of "Kit" gives the folder "Kit/" inside the private one; an empty default gives
    // the private folder itself. The check at the top keeps ".." out of this path.
    state.InstallFolder = WithTrailingSlash(privateFolder + script_->DefaultFolderExt);
    // A refusal is carried in result instead of returning, so the folder is still deleted and the
    // script still restored.
    bool result = CheckRunningApps();
    if (result) {
        host::Owned<TXCustomUninstallEngine> temporary(
            host::Construct<TXCustomUninstallEngine>(nullptr));
        if (state.SelectedComponents.none())
            state.SelectedComponents.set(0);
        const TXInstallPlaces places =
            TXInstallPlaces::Checked(state.InstallFolder, state.UIFolder, kHKeyCurrentUser,
                                     QString(), SettingsKeysOf(script_->Items(), kEveryLog));
        // No logs are passed, so the temporary log is the one the runner has to write to.
        TXItemRunner runner({}, {}, places, *temporary->Log(), true,
                            [this](TXUISection kind, int percent, const QString& text) {
                                Progress(kind, percent, text);
                            });
        result = runner.Run(script_->InstallItems());
        // The first application is started, and only when the items passed. LaunchParams "-w"
        // becomes "/demo -w". The error code does not alter the result.
        if (result && script_->AppItems()->Count() > 0) {
            const TXUIAppItem* app = script_->AppItems()->Items(0);
            int error = 0;
            RunProgram(app->Launch, QStringLiteral("/demo ") + app->LaunchParams,
                       state.InstallFolder, true, false, false, error);
        }
        temporary->Folders = runner.Folders();
        // Undone while the private folder still stands; DeleteFolder then removes what is left in
        // it.
        temporary->Uninstall(false);
    }
    DeleteFolder(privateFolder, true);
    // Copies back into the same object, so pointers to the script stay valid. The run state still
    // names the deleted folder; Run sets new folders before an installation that follows.
    script_->Assign(saved.get());
    return result;
}

void TXCustomInstallEngine::Upgrade() {
    if (busy_)
        return;
    BusyScope busy(*this);
    script_->Prepare();
    const TXUIItemList& items = script_->UpgradeItems();
    const TXInstallRunState& state = InstallRunState();
    // An upgrade works on the installation found in OldFolder.
    const TXInstallPlaces places =
        TXInstallPlaces::Checked(state.OldFolder, state.UIFolder, kHKeyCurrentUser, QString(),
                                 SettingsKeysOf(script_->Items(), kEveryLog));
    const auto inRange = [](const TXUICustomItem& item) {
        return VersionInRange(QString(), item.UpgFromVer, item.UpgToVer);
    };
    // All items in range are checked before the first one runs, so a refused place leaves no
    // upgrade half done.
    if (!CheckItemPlaces(items, inRange,
                         [&](const TXUICustomItem&) -> const TXInstallPlaces& { return places; }))
        return;
    // What the upgrade's items remove is reached from the folders of the installation.
    const TXDeleteRoots roots(places.Folders());
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        TXUICustomItem* item = items.Items(i);
        QString text;
        // Cleared for each item, so that one item's failure is not reported again for the next.
        XError().Clear();
        try {
            item->Prepare();
            // Tested again because the check above saw the item before this Prepare.
            if (!VersionInRange(QString(), item->UpgFromVer, item->UpgToVer))
                continue;
            item->Describe(text);
            // Three items report 0, 33 and 67. The cast to double matters: integer division would
            // give 0 each time.
            Progress(item->Section, int(std::lround(double(i) / count * 100)), text);
            // Drops errors left by describing and reporting, so that the test below judges
            // Execute.
            XError().Clear();
            // The undo steps go away with this list at the end of the pass: an upgrade is not
            // taken back.
            TXUIItemList undo;
            item->Execute(undo);
        } catch (...) {
            // Keeps a more exact code if the item set one before it threw. The failure is shown
            // below and the loop goes on with the next item.
            XError().SetIfEmpty(xieUnspecified, 0, text);
        }
        if (XError().Code != 0)
            ShowInstallMessage(ItemFailureMessage(text), ErrorCaption(), miError);
    }
}

bool TXCustomInstallEngine::AskInstallAfterDemo(const QString& title) {
    // Clears all the flags, not just cdDemo, and does so whatever the answer will be.
    InstallRunState().RunFlags = 0;
    return ShowInstallMessage(SafeFormat(LgText(QStringLiteral("ymeeajwbmmyn")), {title}), title,
                              miQuestion, TXMessageButtons::InstallNoThanks) == 1;
}

bool TXCustomInstallEngine::acceptInstallFolder() {
    // Named as the home names it, and kept so: the installation records that form.
    const QString folder = HomeFormOf(InstallRunState().InstallFolder);
    InstallRunState().InstallFolder = folder;
    // Starts as a refusal, so an empty folder is turned down without being looked up.
    TXFolderCheck check{TXFolderVerdict::Shared, folder};
    if (!folder.isEmpty()) {
        const TXInstallNames names = InstallNamesFor(*script_, folder);
        check = CheckInstallFolder(folder, &names);
    }
    if (check == TXFolderVerdict::Usable)
        return true;
    ShowInstallMessage(InstallFolderRefusal(folder, check), ErrorCaption(), miError);
    return false;
}

void TXCustomInstallEngine::defaultFolders() {
    TXInstallRunState& state = InstallRunState();
    const QString folder = ApplyStringFunctions(script_->DefaultFolderName);
    // An empty result stays empty, and acceptInstallFolder refuses it unless a folder has been
    // chosen by then.
    state.InstallFolder = folder.isEmpty() ? QString() : WithTrailingSlash(folder);
    state.GroupFolder = script_->DefaultGroupName;
}

void TXCustomInstallEngine::stop() {
    XError().Set(xieStopped);
    // Has to leave by an exception, as stop is declared not to return; Run turns that into the
    // result False.
    XError().Raise();
}

} // namespace XInstall
