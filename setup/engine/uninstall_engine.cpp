#include "setup/engine/uninstall_engine.h"

#include "host/exceptions.h"
#include "host/file_replacement.h"
#include "host/owned.h"
#include "setup/actions/delete_roots.h"
#include "setup/actions/install_folder_check.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/folder_handle.h"
#include "setup/base/screen_presence.h"
#include "setup/base/string_functions.h"
#include "setup/base/xerrors.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/held_back_steps.h"
#include "setup/engine/log_guard.h"
#include "setup/engine/store_problem.h"
#include "setup/engine/uninstall_log.h"
#include "setup/engine/uninstall_remains.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <algorithm>
#include <cmath>

namespace XInstall {

X_DEFINE_CLASS(TXCustomUninstallEngine)

namespace {

TXOpenLogDialog& OpenDialog() {
    static TXOpenLogDialog dialog;
    return dialog;
}

bool DefaultOpenDialog(const QString& filter, const QString& folder, QString& file) {
    if (!HasScreen())
        return false;
    file = QFileDialog::getOpenFileName(nullptr, QString(), folder, filter);
    return !file.isEmpty();
}

// Removes the replacements of the log file left by a writer that was ended before its rename
// (the uninstallation's own, when it wrote the log again): they are the installation's, and
// would keep its folder.
void RemoveLeftLogReplacements(const QString& logFile) {
    const QString folder = ParentFolder(logFile);
    const QString name = logFile.mid(folder.size());
    const TXFolderHandle handle = TXFolderHandle::Open(folder);
    if (const auto entries = handle.Entries())
        for (const TXFolderEntry& entry : *entries)
            if (entry.Kind == TXEntryKind::File && host::IsLeftReplacement(name, entry.Name))
                handle.RemoveFile(entry.Name);
}

// The progress of the step at Index among Count, the last step first.
int StepPercent(int count, int index) {
    return std::max(2, int(std::lround(double(count - index) / count * 100)));
}

} // namespace

void SetOpenLogDialog(TXOpenLogDialog dialog) {
    OpenDialog() = std::move(dialog);
}

TXCustomUninstallEngine::TXCustomUninstallEngine(host::Component* owner)
    : TXCustomUIEngine(owner), log_(host::Construct<TXUndo>()) {}

TXCustomUninstallEngine::~TXCustomUninstallEngine() {
    log_->Free();
}

void TXCustomUninstallEngine::DoInit() {
    SetLoadFailureTexts(LgText(QStringLiteral("ycltexdpklud")),
                        LgText(QStringLiteral("ymzzywsmurwq")));
    log_->Clear();
    read_ = {};
}

void TXCustomUninstallEngine::DoLoad() {
    if (!AcceptUserFolderList(LgText(QStringLiteral("ycltexdpklud"))))
        Abort();
    TXInstallRunState& state = InstallRunState();
    if (state.PayloadFile.isEmpty()) {
        const QString filter = LgText(QStringLiteral("yfeilokjrqvh")) + QStringLiteral(" (*.xui)");
        QString file;
        const auto& dialog = OpenDialog();
        const QString folder = PathValues().Exe;
        if (dialog ? dialog(filter, folder, file) : DefaultOpenDialog(filter, folder, file))
            state.PayloadFile = file;
    }
    if (state.PayloadFile.isEmpty())
        Abort();
    // Absolute, but not cleaned: the guard believes only a name written in its cleaned form.
    if (!state.PayloadFile.startsWith(u'/'))
        state.PayloadFile = QDir::currentPath() + u'/' + state.PayloadFile;
    if (!LoadUninstallLog(state.PayloadFile, *log_, &read_)) {
        ShowInstallMessage(SafeFormat(LoadFailureMessage(), {state.PayloadFile}),
                           LoadFailureCaption(), miError);
        Abort();
    }
}

void TXCustomUninstallEngine::DoLoadLanguage() {
    if (log_->AppItems()->Count() > 0)
        InstallRunState().LanguageID = log_->AppItems()->Items(0)->GetLgID();
}

bool TXCustomUninstallEngine::Run() {
    bool result = false;
    uninstalled_ = false;
    {
        TXInstallMacros macros;
        try {
            Init();
            Load();
            LoadLanguage();
            if (log_->AppItems()->Count() > 0)
                InstallRunState().InstallFolder = log_->AppItems()->Items(0)->Folder;
            if (UninstallDialog) {
                result = UninstallDialog(*this);
            } else {
                Uninstall(true);
                result = false;
            }
        } catch (...) {
            result = false;
        }
    }
    if (optStandalone && QCoreApplication::instance())
        QCoreApplication::quit();
    return result;
}

TXCustomUninstallEngine::StepOutcome
TXCustomUninstallEngine::undoStep(TXUICustomItem* item, int percent, const TXLogGuard* guard,
                                  const std::function<bool()>& undo) {
    TXUIItemList& items = log_->Items();
    try {
        QString text;
        item->Describe(text);
        Progress(item->Section, percent, text);
        QString place;
        if (guard && !guard->Accepts(*item, &place)) {
            if (!refused_.contains(place))
                refused_ << place;
            return StepOutcome::Refused;
        }
        item->SaveUndo = false;
        TXUIItemList returned;
        if (undo ? undo() : item->Execute(returned)) {
            items.Delete(items.IndexOf(item));
            return StepOutcome::Done;
        }
    } catch (...) {
    }
    return StepOutcome::Failed;
}

void TXCustomUninstallEngine::Uninstall(bool standalone) {
    uninstalled_ = true;
    refused_.clear();
    if (!standalone) {
        // The temporary engine's log is the running installation's own: each step once, the
        // last first, reached from the folders of the installation's places.
        const TXDeleteRoots roots(Folders);
        TXUIItemList& items = log_->Items();
        for (int index = items.Count() - 1; index >= 0; --index)
            if (index < items.Count())
                undoStep(items.Items(index), StepPercent(items.Count(), index), nullptr);
        return;
    }
    // The entries tell which installation a log belongs to: a store that cannot be read would
    // make them look absent.
    if (const host::RegistryProblem store = UnreadableEntryStore(UninstallEntryRoots())) {
        refuseForStore(store);
        return;
    }
    const QString logFile = InstallRunState().PayloadFile;
    const TXLogGuard guard(*log_, logFile, read_, ReadUninstallEntries(UninstallEntryRoots()));
    if (guard.Unfinished()) {
        // Only a store read whole shows that no entry names the log: lines that cannot be read
        // may hold the entry.
        if (const host::RegistryProblem store = EntryStoreNotWhole(UninstallEntryRoots())) {
            refuseForStore(store);
            return;
        }
        const TXDeleteRoots roots(guard.Places().Folders());
        RemoveLeftLogReplacements(logFile);
        undoUnfinishedLog(guard);
        return;
    }
    if (!guard.Bound()) {
        refused_ = {logFile};
        const QString reason = FolderRefusalReason(guard.FolderRefusal());
        ShowInstallMessage(reason.isEmpty()
                               ? SafeFormat(LgText(QStringLiteral("ymfzbqwuktle")), {logFile})
                               : SafeFormat(LgText(QStringLiteral("ymtrahakwwqi")),
                                            {log_->AppItems()->Items(0)->Folder, reason}),
                           LgText(QStringLiteral("ycltexdpklud")), miWarning);
        return;
    }
    // What the items remove is reached from the folders of the installation's places.
    const TXDeleteRoots roots(guard.Places().Folders());
    RemoveLeftLogReplacements(logFile);
    undoBoundLog(guard);
}

namespace {

// Whether Key (in Root) lies below Above, or is it.
bool KeyWithin(const QString& key, const QString& above) {
    const QStringList parts = RegKeyParts(key);
    const QStringList prefix = RegKeyParts(above);
    return parts.size() >= prefix.size() && parts.mid(0, prefix.size()) == prefix;
}

// Whether Place lies below Above (a key's parts, or a folder's path), or is it.
bool PlaceWithin(const TXUICustomItem& item, const QString& place, const QString& above) {
    return dynamic_cast<const TXUICustomRegItem*>(&item) ? KeyWithin(place, above)
                                                         : place.startsWith(above);
}

// Whether Item stays only for what others made in its place: a key deleted only when empty
// (the store's structure, shared with other programs' keys and values), or a folder outside
// the installation's own folders (one on the way to them, the menu folder or a menu group,
// which other installations share). Such a step is done; one whose place holds a place of
// this installation that stayed waits for it. A folder of the installation's own kept for
// the files of others stays, and is told.
bool StaysForOthers(const TXUICustomItem& item, const QStringList& remains,
                    const TXInstallPlaces& places) {
    const QString place = UndoPlaceOf(item);
    const QStringList owns = {places.OwnFolder, places.UninstallFolder};
    const bool inOwnFolders = std::any_of(owns.begin(), owns.end(), [&](const QString& own) {
        return !own.isEmpty() && place.startsWith(own);
    });
    const bool shared =
        Exactly<TXUIDelRegKeyItem>(item) ||
        ((Exactly<TXUIDelFolderItem>(item) || Exactly<TXUIDelGroupItem>(item)) && !inOwnFolders);
    if (!shared || !KeptForWhatItHolds(item))
        return false;
    return std::none_of(remains.begin(), remains.end(), [&](const QString& other) {
        return other != place && PlaceWithin(item, other, place);
    });
}

// Takes the steps that stay only for what others made (StaysForOthers) out of Stayed and of
// Items: they are done.
void DropWhatStaysForOthers(QList<const TXUICustomItem*>& stayed, TXUIItemList& items,
                            const TXInstallPlaces& places) {
    // One at a time, as a step done no longer holds back the one whose place holds its own.
    for (bool dropped = true; dropped;) {
        dropped = false;
        QStringList remains;
        for (const TXUICustomItem* item : stayed)
            remains << UndoPlaceOf(*item);
        for (qsizetype i = 0; i < stayed.size() && !dropped; ++i) {
            if (!StaysForOthers(*stayed[i], remains, places))
                continue;
            items.Delete(items.IndexOf(const_cast<TXUICustomItem*>(stayed[i])));
            stayed.removeAt(i);
            dropped = true;
        }
    }
}

// The step that deletes the entry's Key in Root: for a log that lost it when written to hold
// only its last steps, before the run that wrote it was ended.
TXUICustomItem* EntryKeyStep(uint32_t root, const QString& key) {
    auto* step = host::Construct<TXUIDelRegKeyItem>();
    step->KeyName = key;
    step->RootID = root;
    step->Section = isReg;
    return step;
}

} // namespace

bool TXCustomUninstallEngine::writeFinishingLog(const TXHeldBackSteps& heldBack) {
    const QString logFile = InstallRunState().PayloadFile;
    host::Owned<TXUndo> finishing(host::Construct<TXUndo>());
    finishing->Assign(log_);
    TXUIItemList& steps = finishing->Items();
    for (int index = steps.Count() - 1; index >= 0; --index)
        if (heldBack.Of(*steps.Items(index)) != TXHeldBack::Files)
            steps.Delete(index);
    if (OwnFileIdentityAt(logFile) != read_ || !WriteUninstallLog(*finishing, logFile))
        return false;
    read_ = OwnFileIdentityAt(logFile);
    return true;
}

QList<const TXUICustomItem*>
TXCustomUninstallEngine::undoTwice(const TXLogGuard& guard,
                                   const std::function<bool(const TXUICustomItem&)>& now) {
    TXUIItemList& items = log_->Items();
    QList<TXUICustomItem*> failed;
    for (int index = items.Count() - 1; index >= 0; --index) {
        TXUICustomItem* item = items.Items(index);
        if (now(*item) &&
            undoStep(item, StepPercent(items.Count(), index), &guard) == StepOutcome::Failed)
            failed << item;
    }
    QList<const TXUICustomItem*> stayed;
    for (TXUICustomItem* item : failed)
        if (undoStep(item, 100, &guard) == StepOutcome::Failed)
            stayed << item;
    return stayed;
}

void TXCustomUninstallEngine::undoBoundLog(const TXLogGuard& guard) {
    TXUIItemList& items = log_->Items();
    try {
        Progress(isReg, 0, QString());
        QStringList files;
        for (int i = 0; i < items.Count(); ++i)
            if (auto* del = dynamic_cast<TXUIDelFileItem*>(items.Items(i)))
                if (guard.Accepts(*del))
                    files << ApplyStringFunctions(del->FileName);
        RemoveRunEntries(files);
    } catch (...) {
    }
    const QString logFile = InstallRunState().PayloadFile;
    const QString uninstaller = ApplyStringFunctions(log_->AppItems()->Items(0)->UIExe);
    const TXInstallPlaces& places = guard.Places();
    const TXHeldBackSteps heldBack(logFile, uninstaller, places.Root, places.EntryKey);
    const int stepsBefore = items.Count();
    // A log written to hold only its last steps lost the entry's: the entry that names it goes
    // all the same.
    bool hasEntryKey = false;
    for (int index = 0; index < items.Count(); ++index)
        hasEntryKey = hasEntryKey || heldBack.Of(*items.Items(index)) == TXHeldBack::EntryKey;
    if (!hasEntryKey && !places.EntryKey.isEmpty())
        items.Add(EntryKeyStep(places.Root, places.EntryKey));
    // Every step but those held back.
    QList<const TXUICustomItem*> stayed = undoTwice(
        guard, [&](const TXUICustomItem& item) { return heldBack.Of(item) == TXHeldBack::No; });
    DropWhatStaysForOthers(stayed, items, places);
    // The entry, the log and the uninstaller go only when nothing else stays for a cause
    // that may pass. The log is first written to hold only its last steps, so that a run
    // ended once the entry is gone leaves a log its uninstaller finishes; then the entry goes,
    // and once it is gone the rest.
    bool entryStays = std::any_of(stayed.begin(), stayed.end(), [](const TXUICustomItem* item) {
        return !KeptForWhatItHolds(*item);
    });
    bool logWritten = true;
    if (!entryStays) {
        logWritten = writeFinishingLog(heldBack);
        entryStays = !logWritten;
    }
    // The entry's key goes in one save with the keys on the way to it and to the settings
    // keys that are left empty: those are the store's own, and go whoever made them.
    const auto entryKey = [&] {
        return DeleteRegKeyWithEmptyAbove(places.Root, places.EntryKey, places.SettingsKeys);
    };
    // The entry's key is the last change of the store: its values and the keys on the way to
    // it go in the same save, so that a store that fails after it has nothing left to fail.
    if (!entryStays) {
        const QList<TXUICustomItem*> entrySteps = heldBack.EntrySteps(items);
        const bool keyFirst =
            !entrySteps.isEmpty() && heldBack.Of(*entrySteps.first()) == TXHeldBack::EntryKey;
        for (TXUICustomItem* item : entrySteps) {
            const TXHeldBack kind = heldBack.Of(*item);
            if (keyFirst && kind != TXHeldBack::EntryKey) {
                items.Delete(items.IndexOf(item));
                continue;
            }
            const StepOutcome outcome =
                undoStep(item, 100, &guard,
                         kind == TXHeldBack::EntryKey ? std::function<bool()>(entryKey) : nullptr);
            if (outcome == StepOutcome::Failed)
                stayed << item;
            if (outcome != StepOutcome::Done &&
                (kind == TXHeldBack::EntryKey || kind == TXHeldBack::EntryValue)) {
                entryStays = true;
                break;
            }
        }
    }
    // A store the entry's removal left holding nothing is no store; it goes before the log,
    // so that a run ended after the log's delete leaves no more than empty folders.
    if (!entryStays) {
        RemoveEmptyRegStore(places.Root);
        for (TXUICustomItem* item : heldBack.FileSteps(items))
            if (undoStep(item, 100, &guard) == StepOutcome::Failed)
                stayed << item;
    }
    DropWhatStaysForOthers(stayed, items, places);
    // A log that stays holds exactly the steps left, for the run that finishes them; when it
    // cannot be written, the log as it was stays whole.
    if (items.Count() < stepsBefore && OwnFileIdentityAt(logFile) == read_)
        WriteUninstallLog(*log_, logFile);
    tellRemains(stayed, entryStays, logWritten ? QString() : logFile);
}

void TXCustomUninstallEngine::undoUnfinishedLog(const TXLogGuard& guard) {
    // A store the entry's removal left holding nothing is no store: it goes first, as in the
    // run that was ended.
    RemoveEmptyRegStore(guard.Places().Root);
    // The delete of the log, of the running uninstaller and of their folders once empty; a
    // folder on the way that stays for what others made in it is done, as in that run.
    QList<const TXUICustomItem*> stayed =
        undoTwice(guard, [](const TXUICustomItem&) { return true; });
    DropWhatStaysForOthers(stayed, log_->Items(), guard.Places());
    tellRemains(stayed, false, QString());
}

void TXCustomUninstallEngine::refuseForStore(const host::RegistryProblem& store) {
    refused_ = {store.place};
    ShowInstallMessage(
        SafeFormat(LgText(QStringLiteral("ymzsyrntejsu")), {StoreProblemText(store)}),
        LgText(QStringLiteral("ycltexdpklud")), miError);
}

void TXCustomUninstallEngine::tellRemains(const QList<const TXUICustomItem*>& stayed, bool again,
                                          const QString& logNotWritten) {
    const QString logFile = InstallRunState().PayloadFile;
    const QString uninstaller = ApplyStringFunctions(log_->AppItems()->Items(0)->UIExe);
    TXUninstallRemains remains;
    remains.Refused = refused_;
    SortUndoFailures(stayed, remains);
    if (!logNotWritten.isEmpty())
        remains.Failed << logNotWritten;
    if (again) {
        remains.Again << logFile;
        if (!uninstaller.isEmpty())
            remains.Again << uninstaller;
    }
    if (!remains.IsEmpty())
        ShowInstallMessage(UninstallRemainsMessage(remains), LgText(QStringLiteral("ycltexdpklud")),
                           miWarning);
}

} // namespace XInstall
