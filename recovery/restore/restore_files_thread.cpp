#include "recovery/restore/restore_files_thread.h"

#include "core/app/core_app.h"
#include "core/errors/thread_errors.h"
#include "core/files/file_routines.h"
#include "host/file_stream.h"
#include "host/same_disk.h"
#include "recovery/files/file_item.h"
#include "recovery/sources/disk_io.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <unistd.h>

namespace XQV {

using namespace XCore;

bool IsControlCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString SafeRestoreName(const QString& name) {
    QString safe;
    for (QChar c : name)
        safe += IsControlCharacter(c) || c == QLatin1Char('/') || c == QLatin1Char('\\')
                    ? QLatin1Char('_')
                    : c;
    bool onlyDots = true;
    for (QChar c : safe)
        onlyDots = onlyDots && c == QLatin1Char('.');
    if (onlyDots)
        return QString(safe.size() + 1, QLatin1Char('_'));
    // A leading dot would hide the restored file.
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    return safe;
}

namespace {

// Copies one item's extents into a new file; False with the reason recorded on failure.
bool restoreItem(const QString& folder, const TXQVFileItem& item, host::Stream* source) {
    QString created;
    host::FileStream* file = CreateUniqueFile(folder + SafeRestoreName(item.Name), created);
    if (!file)
        return false;
    const bool copied = item.Blocks().CopyData(source, file);
    file->Free();
    // A file that could not be written whole (a full disk) is not left under the file's
    // name; one cut short by an unreadable medium keeps what could be read.
    if (!copied && GetThreadErrorCode() == xecWrite)
        ::unlink(QFile::encodeName(created).constData());
    return copied;
}

} // namespace

void RestoreCheckedFiles(const QString& folder, TXQVFileCollection* items, host::Stream* source,
                         IXWorker* worker, TXRestoreOutcome& outcome) {
    // The folder is not made here: the wizard's check made it, and a file's creation makes
    // it where it is missing.
    const QString target = AddPathDelimiter(folder);
    const int count = items->Count();
    for (int i = 0; i < count; ++i) {
        if (IsAppTerminated() || worker->GetTerminated()) {
            outcome.Stopped = true;
            break;
        }
        const TXQVFileItem* item = items->Items(i);
        if (item->Checked && restoreItem(target, *item, source)) {
            ++outcome.Restored;
        } else if (item->Checked) {
            const TXErrorData failure = GetThreadError();
            if (outcome.FirstFailure.Code == 0)
                outcome.FirstFailure = TXErrorData::Create(failure.Code ? failure.Code : xecWrite,
                                                           failure.SysCode, item->Name);
            // A vanished device ends the restore; any other failure only this file.
            CheckThreadError();
            ClearThreadError();
        }
        worker->GetProgress()->SetPerMille(uint16_t(std::nearbyint(1000.0 * (i + 1) / count)));
    }
}

void TXQVRestoreFilesThread::Run() {
    Worker()->SetName(QStringLiteral("Restore"));
    ClearThreadError();
    Worker()->GetProgress()->Reset();
    Data()->RestoredFiles = 0;
    Worker()->Start();
    TXRestoreOutcome outcome;
    bool raised = false;
    try {
        // Nothing is ever written to the medium being recovered, nor where that cannot be
        // told.
        const QString source = !DiskPath.isEmpty()   ? DiskPath
                               : Data()->CurrentIO() ? Data()->CurrentIO()->Name()
                                                     : QString();
        if (!source.isEmpty() &&
            host::PlaceOfTarget(RestoreFolder, source) != host::TargetPlace::Elsewhere) {
            SetThreadError(xecAccessDenied, 0, RestoreFolder);
        } else if (OpenSource()) {
            RestoreCheckedFiles(RestoreFolder, Data()->FoundFiles, Data()->CurrentIO()->GetStream(),
                                Worker(), outcome);
        }
    } catch (const EXError& e) {
        raised = true;
        SetThreadErrorIfEmpty(e.Code());
    } catch (...) {
        raised = true;
        SetThreadErrorIfEmpty(xecUnspecified);
    }
    // Counted before the end is announced: whoever hears it tells how many were restored.
    Data()->RestoredFiles = outcome.Restored;
    // Files left unwritten because the work or the program ended: never told as done.
    if (outcome.Stopped) {
        EndStopped();
        return;
    }
    // A file that could not be written whole is a failure of the restore, never a success,
    // whatever read code it met.
    if (!raised && outcome.FirstFailure.Code != 0 && !Worker()->GetTerminated()) {
        Worker()->Terminate(outcome.FirstFailure);
        return;
    }
    TerminateWorkerByThreadError();
}

} // namespace XQV
