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
#include "setup/engine/log_guard.h"
#include "setup/engine/uninstall_log.h"
#include "setup/engine/uninstall_remains.h"
#include "setup/script/file_items.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <algorithm>
#include <cmath>
#include <optional>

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

void TXCustomUninstallEngine::Uninstall(bool standalone) {
    uninstalled_ = true;
    refused_.clear();
    TXUIItemList& items = log_->Items();
    // A log read from a file is checked item by item; the temporary engine's log is the
    // running installation's own.
    std::optional<TXLogGuard> guard;
    if (standalone) {
        // The entries tell which installation a log belongs to: a store that cannot be read
        // would make them look absent.
        const QString store = UnreadableEntryStore(UninstallEntryRoots());
        if (!store.isEmpty()) {
            refused_ = {store};
            ShowInstallMessage(SafeFormat(LgText(QStringLiteral("ymzsyrntejsu")), {store}),
                               LgText(QStringLiteral("ycltexdpklud")), miError);
            return;
        }
        guard.emplace(*log_, InstallRunState().PayloadFile, read_,
                      ReadUninstallEntries(UninstallEntryRoots()));
        if (!guard->Bound()) {
            refused_ = {InstallRunState().PayloadFile};
            const QString reason = FolderRefusalReason(guard->FolderRefusal());
            ShowInstallMessage(reason.isEmpty()
                                   ? SafeFormat(LgText(QStringLiteral("ymfzbqwuktle")),
                                                {InstallRunState().PayloadFile})
                                   : SafeFormat(LgText(QStringLiteral("ymtrahakwwqi")),
                                                {log_->AppItems()->Items(0)->Folder, reason}),
                               LgText(QStringLiteral("ycltexdpklud")), miWarning);
            return;
        }
    }
    // What the items remove is reached from the folders of the installation's places: the
    // log's, or those the running installation gave the temporary engine.
    const TXDeleteRoots roots(guard ? guard->Places().Folders() : Folders);
    QStringList refused;
    const auto accepted = [&](const TXUICustomItem& item, bool report) {
        QString place;
        if (!guard || guard->Accepts(item, &place))
            return true;
        if (report && !refused.contains(place))
            refused << place;
        return false;
    };
    if (standalone) {
        try {
            Progress(isReg, 0, QString());
            QStringList files;
            for (int i = 0; i < items.Count(); ++i)
                if (auto* del = dynamic_cast<TXUIDelFileItem*>(items.Items(i)))
                    if (accepted(*del, false))
                        files << ApplyStringFunctions(del->FileName);
            RemoveRunEntries(files);
        } catch (...) {
        }
    }
    // The steps let run that could not be undone, in the order met.
    QList<const TXUICustomItem*> failed;
    for (int index = items.Count() - 1; index >= 0; --index) {
        if (index >= items.Count())
            continue;
        TXUICustomItem* item = items.Items(index);
        bool refusedHere = false;
        try {
            QString text;
            item->Describe(text);
            const int n = items.Count();
            const int percent = std::max(2, int(std::lround(double(n - index) / n * 100)));
            Progress(item->Section, percent, text);
            refusedHere = !accepted(*item, true);
            if (refusedHere)
                continue;
            item->SaveUndo = false;
            TXUIItemList undo;
            if (item->Execute(undo)) {
                items.Delete(index);
                continue;
            }
        } catch (...) {
        }
        if (!refusedHere)
            failed << item;
    }
    refused_ = refused;
    if (!standalone)
        return;
    // Whatever stayed is told, with why.
    TXUninstallRemains remains;
    remains.Refused = refused;
    SortUndoFailures(failed, remains);
    if (!remains.IsEmpty())
        ShowInstallMessage(UninstallRemainsMessage(remains), LgText(QStringLiteral("ycltexdpklud")),
                           miWarning);
}

} // namespace XInstall
