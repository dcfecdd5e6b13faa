#pragma once
// File and folder routines that never raise: failures are False or an empty text. Paths
// use "/"; file names compare case-sensitively, as Linux file systems do.
#include "host/file_stream.h"

#include <QString>
#include <QStringList>

namespace XCore {

// Equal names, or two existing names of the same file.
bool SameFileName(const QString& a, const QString& b);
// A file, folder or any other entry (a symbolic link counts, even a dangling one).
bool FileOrDirExists(const QString& name);
bool IsExistingFile(const QString& name);
bool IsExistingDir(const QString& name);
QString AddPathDelimiter(const QString& path);
// Creates the folder and its parents; False on failure.
bool SafeForceDirectories(const QString& dir);

// The first of Dir/Name, Dir/Name1, Dir/Name2 ... that did not exist, created; empty when
// it cannot be created.
QString MakeUniqueDir(const QString& dir, const QString& name);
// Creates the file's folder and returns FileName when nothing of that name exists, else
// the first free of name1.ext, name2.ext, ... (the counter before the extension); empty
// when all are taken. The name is not reserved: a caller that writes uses CreateUniqueFile.
QString MakeUniqueFileName(const QString& fileName);
// The candidate of the unique-name rule for Counter: FileName for 0, else name<Counter>.ext.
QString NumberedFileName(const QString& fileName, int counter);
// Creates the file of the same naming rule exclusively (never opening an existing file or
// following a link), retrying with the next counter while the name is taken, and returns it
// open for writing with its name in CreatedName. On failure returns nullptr and records the
// reason (33 access denied, else 45) with the system error in the thread's error record.
host::FileStream* CreateUniqueFile(const QString& fileName, QString& createdName);
// True when a new file can be created in Dir (made when missing); the test file this call
// created is deleted, nothing else.
bool IsDirWritable(const QString& dir);

// Gives the file From the name To only when nothing of that name exists (atomically where
// the file system allows it); never replaces a file. False with the system error in Error
// (EEXIST when the name is taken).
bool RenameWithoutReplacing(const QString& from, const QString& to, int& error);

// True when the file does not exist or was deleted.
bool DeleteFileForced(const QString& fileName);
// Up to Tries attempts, Delay milliseconds apart, until the file is gone; blocks, so it
// never runs on the main thread.
bool DeleteFileRetry(const QString& fileName, int tries = 101, int delayMs = 100);

// "Text (Mask)|Mask": one entry of a file-dialog filter.
QString MakeFilterItem(const QString& text, const QString& mask);
QString JoinFilters(const QStringList& items);

} // namespace XCore
