#pragma once
// The restore: every checked found file written into the chosen folder, byte for byte from
// its extents on the source, under a name of its own that never replaces an existing file.
#include "recovery/work/qv_threads.h"

namespace XQV {

class TXQVFileCollection;

// C0 and C1 control characters and DEL: never part of a restored name, and escaped where a
// name is printed.
bool IsControlCharacter(QChar c);

// The file name of a restored item: its base name with path separators and control
// characters replaced, never "." or "..", and without a leading dot (a hidden file), so that
// it stays inside the folder and can be seen.
QString SafeRestoreName(const QString& name);

// What a restore did: the first file that could not be created or read (its record names
// the file inside the folder; code 0 when there was none), how many files were written, and
// whether it stopped before the last item because the work or the program was ending.
struct TXRestoreOutcome {
    XCore::TXErrorData FirstFailure;
    int Restored = 0;
    bool Stopped = false;
};

// Writes the checked items of Items from Source into Folder, in collection order, and
// advances the worker's progress after each item. A file that cannot be created or read is
// reported in Outcome and the restore goes on with the next one; Outcome counts what was
// written also when a vanished device ends the restore with an exception.
void RestoreCheckedFiles(const QString& folder, TXQVFileCollection* items, host::Stream* source,
                         XCore::IXWorker* worker, TXRestoreOutcome& outcome);

class TXQVRestoreFilesThread : public TXCustomQVThread {
public:
    TXQVRestoreFilesThread(const XCore::Ref<XCore::IXWorker>& worker, TXQVData* data)
        : TXCustomQVThread(worker, data) {}

    QString RestoreFolder;

protected:
    void Run() override;
};

} // namespace XQV
