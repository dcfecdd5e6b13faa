/*
 * Finds, creates, renames and deletes files and folders with Qt and direct system calls, reporting
 * failures through return values. The unique-name routines share Candidate, which puts a counter
 * behind the stem, and try the counters from 0 until a name is free. CreateFirstFree and
 * MakeUniqueDir take a name by creating it, so two callers cannot get the same one;
 * MakeUniqueFileName only looks. Names go through Native on their way to the system calls.
 */
#include "core/files/file_routines.h"

#include "core/errors/error_codes.h"
#include "core/errors/thread_errors.h"
#include "host/exceptions.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace XCore {

namespace {

// One below the largest int, so the last ++counter of a loop reaches 2147483647 without
// overflowing.
constexpr int kMaxCounter = 2147483646;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

// Follows symbolic links, so a dangling link counts as missing here, unlike in FileOrDirExists.
bool Stat(const QString& name, struct stat& st) {
    return !name.isEmpty() && ::stat(Native(name).constData(), &st) == 0;
}

// The name split by the runtime's extension rule: the extension starts at the last "."
// after the last "/" (so ".cfg" is all extension).
void SplitExtension(const QString& fileName, QString& stem, QString& extension) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in a folder name starts no extension: "/a.b/c" has its last dot at 2 and its last
    // slash at 4, so the whole name is the stem. With neither character both are -1, which also
    // leads to the else branch.
    if (dot > slash) {
        stem = fileName.left(dot);
        extension = fileName.mid(dot);
    } else {
        stem = fileName;
        extension.clear();
    }
}

// Counter 0 adds no digit: "a" and ".txt" give "a.txt", then "a1.txt", "a2.txt".
QString Candidate(const QString& stem, const QString& extension, int counter) {
    return counter == 0 ? stem + extension : stem + QString::number(counter) + extension;
}

QString FolderOf(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    // Empty for a bare name and for a file directly in the root, as neither has a folder to make.
    return slash > 0 ? fileName.left(slash) : QString();
}

// Makes FileName's folder and splits its name into the parts the counter goes between.
void PrepareCandidates(const QString& fileName, QString& stem, QString& extension) {
    const QString folder = FolderOf(fileName);
    if (!folder.isEmpty())
        SafeForceDirectories(folder);
    SplitExtension(fileName, stem, extension);
}

// Creates the first free name of the unique-name rule exclusively; Error is the system
// error of the last attempt on failure.
host::FileStream* CreateFirstFree(const QString& fileName, QString& createdName, int& error) {
    createdName.clear();
    QString stem, extension;
    PrepareCandidates(fileName, stem, extension);
    for (int counter = 0; counter <= kMaxCounter; ++counter) {
        const QString candidate = Candidate(stem, extension, counter);
        try {
            host::FileStream* stream =
                host::Construct<host::FileStream>(candidate, host::FileMode::CreateExclusive);
            createdName = candidate;
            return stream;
        } catch (const host::EStreamError& e) {
            error = e.SystemCode();
            // Only a taken name leads to the next counter. Any other error ends the search, which
            // could otherwise run through some two billion names.
            if (error != EEXIST)
                return nullptr;
        }
    }
    return nullptr;
}

} // namespace

bool SameFileName(const QString& a, const QString& b) {
    if (a == b)
        return true;
    // Compares text only, so "/a/./b" and "/a/b" match even when neither exists.
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    struct stat sa {
    }, sb{};
    // Device and inode together identify a file, so hard links, or a symbolic link and its target,
    // count as the same.
    return Stat(a, sa) && Stat(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool FileOrDirExists(const QString& name) {
    struct stat st {};
    return !name.isEmpty() && ::lstat(Native(name).constData(), &st) == 0;
}

bool IsExistingFile(const QString& name) {
    struct stat st {};
    return Stat(name, st) && !S_ISDIR(st.st_mode);
}

bool IsExistingDir(const QString& name) {
    struct stat st {};
    return Stat(name, st) && S_ISDIR(st.st_mode);
}

QString AddPathDelimiter(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

bool SafeForceDirectories(const QString& dir) {
    if (dir.isEmpty())
        return false;
    return QDir().mkpath(dir);
}

QString MakeUniqueDir(const QString& dir, const QString& name) {
    if (!SafeForceDirectories(dir))
        return QString();
    // The name is not split here: a taken "a.b" is followed by "a.b1", not "a1.b".
    const QString base = AddPathDelimiter(dir) + name;
    for (int counter = 0; counter <= kMaxCounter; ++counter) {
        const QString candidate = Candidate(base, QString(), counter);
        // mkdir tests and takes the name in one step; a separate check would let another process
        // in between.
        if (::mkdir(Native(candidate).constData(), 0755) == 0)
            return candidate;
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

QString MakeUniqueFileName(const QString& fileName) {
    QString stem, extension;
    PrepareCandidates(fileName, stem, extension);
    for (int counter = 0; counter <= kMaxCounter; ++counter) {
        const QString candidate = Candidate(stem, extension, counter);
        if (!FileOrDirExists(candidate))
            return candidate;
    }
    return QString();
}

QString NumberedFileName(const QString& fileName, int counter) {
    QString stem, extension;
    SplitExtension(fileName, stem, extension);
    return Candidate(stem, extension, counter);
}

host::FileStream* CreateUniqueFile(const QString& fileName, QString& createdName) {
    int error = 0;
    host::FileStream* stream = CreateFirstFree(fileName, createdName, error);
    if (!stream) {
        // A read-only file system is reported as denied access too. The record gets the requested
        // name, not the candidate that failed.
        const bool denied = error == EACCES || error == EPERM || error == EROFS;
        SetThreadError(denied ? xecFileAccessDenied : xecWrite, error, fileName);
    }
    return stream;
}

bool IsDirWritable(const QString& dir) {
    if (!IsExistingDir(dir) && !SafeForceDirectories(dir))
        return false;
    QString created;
    int error = 0;
    // An existing tmp.tmp stays untouched, because the probe then moves on to tmp1.tmp; created
    // holds the name to remove.
    host::FileStream* probe =
        CreateFirstFree(AddPathDelimiter(dir) + QStringLiteral("tmp.tmp"), created, error);
    if (!probe)
        return false;
    probe->Free();
    ::unlink(Native(created).constData());
    return true;
}

bool RenameWithoutReplacing(const QString& from, const QString& to, int& error) {
    const QByteArray source = Native(from), target = Native(to);
    if (::syscall(SYS_renameat2, AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                  1u /* RENAME_NOREPLACE */) == 0)
        return true;
    error = errno;
    // These three errors mean that the call or its flag is not supported, and lead to the
    // fallbacks. Any other, EEXIST among them, is final.
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return false;
    // A file system without the flag: a second link is refused for a taken name as well.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    error = errno;
    if (error == EEXIST)
        return false;
    // Neither (FAT, some FUSE file systems): the name is checked, then taken.
    struct stat st {};
    // rename would replace an existing target, so the name is looked up first; lstat makes a
    // dangling link count as taken.
    if (::lstat(target.constData(), &st) == 0) {
        error = EEXIST;
        return false;
    }
    if (std::rename(source.constData(), target.constData()) == 0)
        return true;
    error = errno;
    return false;
}

bool DeleteFileForced(const QString& fileName) {
    if (!FileOrDirExists(fileName))
        return true;
    // unlink removes no folders, so the name of an existing folder gives False.
    return ::unlink(Native(fileName).constData()) == 0;
}

bool DeleteFileRetry(const QString& fileName, int tries, int delayMs) {
    bool result = false;
    for (int attempt = 0; attempt < tries; ++attempt) {
        result = DeleteFileForced(fileName);
        if (result)
            break;
        // The pause follows the last failed attempt too: with the defaults, 101 pauses of 100 ms
        // block for at least 10.1 seconds before False.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    }
    return result;
}

// "Text files" and "*.txt" give "Text files (*.txt)|*.txt".
QString MakeFilterItem(const QString& text, const QString& mask) {
    return text + QStringLiteral(" (") + mask + QStringLiteral(")|") + mask;
}

QString JoinFilters(const QStringList& items) {
    return items.join(u'|');
}

} // namespace XCore
