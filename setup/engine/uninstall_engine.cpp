#include "setup/engine/uninstall_engine.h"

#include "host/exceptions.h"
#include "setup/actions/delete_roots.h"
#include "setup/actions/install_folder_check.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/screen_presence.h"
#include "setup/base/string_functions.h"
#include "setup/base/xerrors.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/held_back_steps.h"
#include "setup/engine/log_guard.h"
#include "setup/engine/uninstall_log.h"
#include "setup/engine/uninstall_remains.h"
#include "setup/script/file_items.h"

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
TXCustomUninstallEngine::undoStep(TXUICustomItem* item, int percent, const TXLogGuard* guard) {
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
        TXUIItemList undo;
        if (item->Execute(undo)) {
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
    const QString store = UnreadableEntryStore(UninstallEntryRoots());
    if (!store.isEmpty()) {
        refused_ = {store};
        ShowInstallMessage(SafeFormat(LgText(QStringLiteral("ymzsyrntejsu")), {store}),
                           LgText(QStringLiteral("ycltexdpklud")), miError);
        return;
    }
    const QString logFile = InstallRunState().PayloadFile;
    const TXLogGuard guard(*log_, logFile, read_, ReadUninstallEntries(UninstallEntryRoots()));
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
    undoBoundLog(guard);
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
    const TXHeldBackSteps heldBack(logFile, uninstaller, guard.Places().Root,
                                   guard.Places().EntryKey);
    const int stepsBefore = items.Count();
    // Every step but those held back, the last first; then those that failed once more, as
    // the deletes since may have made room.
    QList<TXUICustomItem*> failed;
    for (int index = items.Count() - 1; index >= 0; --index) {
        TXUICustomItem* item = items.Items(index);
        if (heldBack.Of(*item) == TXHeldBack::No &&
            undoStep(item, StepPercent(items.Count(), index), &guard) == StepOutcome::Failed)
            failed << item;
    }
    QList<const TXUICustomItem*> stayed;
    for (TXUICustomItem* item : failed)
        if (undoStep(item, 100, &guard) == StepOutcome::Failed)
            stayed << item;
    // The entry, the log and the uninstaller go only when nothing else stays for a cause
    // that may pass; the entry first, and the rest only once it is gone.
    bool entryStays = std::any_of(stayed.begin(), stayed.end(), [](const TXUICustomItem* item) {
        return !KeptForWhatItHolds(*item);
    });
    if (!entryStays) {
        for (TXUICustomItem* item : heldBack.InOrder(items)) {
            const TXHeldBack kind = heldBack.Of(*item);
            const StepOutcome outcome = undoStep(item, 100, &guard);
            if (outcome == StepOutcome::Failed)
                stayed << item;
            if (outcome != StepOutcome::Done &&
                (kind == TXHeldBack::EntryKey || kind == TXHeldBack::EntryValue)) {
                entryStays = true;
                break;
            }
        }
    }
    // A log that stays holds exactly the steps left, for the run that finishes them; when it
    // cannot be written, the log as it was stays whole.
    if (items.Count() < stepsBefore && OwnFileIdentityAt(logFile) == read_)
        WriteUninstallLog(*log_, logFile);
    // Whatever stayed is told, with why.
    TXUninstallRemains remains;
    remains.Refused = refused_;
    SortUndoFailures(stayed, remains);
    if (entryStays) {
        remains.Again << logFile;
        if (!uninstaller.isEmpty())
            remains.Again << uninstaller;
    }
    if (!remains.IsEmpty())
        ShowInstallMessage(UninstallRemainsMessage(remains), LgText(QStringLiteral("ycltexdpklud")),
                           miWarning);
}

} // namespace XInstall
