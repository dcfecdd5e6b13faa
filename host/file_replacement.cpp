/*
 * Swaps in new content through a temporary file beside the target. The caller gets it from
 * CreateReplacementFile, fills it and hands it to FinishReplacementFile, which renames it over the
 * target or deletes it. The writer's process id is part of the temporary name, and
 * IsLeftReplacement uses it to tell a leftover from a save still running.
 */
#include "host/file_replacement.h"

#include "host/exceptions.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// The replacement takes the permissions of the file it replaces, so a private file stays private;
// a new file keeps the mode it was created with.
bool KeepModeOf(const QString& fileName, int replacementHandle) {
    struct stat old {};
    // With no old file there is no mode to copy, which is fine; another stat error makes the save
    // fail.
    if (::stat(QFile::encodeName(fileName).constData(), &old) != 0)
        return errno == ENOENT;
    return ::fchmod(replacementHandle, old.st_mode & 07777) == 0;
}

} // namespace

void SyncFolderOf(const QString& fileName) {
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

FileStream* CreateReplacementFile(const QString& fileName) {
    for (int attempt = 0;; ++attempt) {
        const QString name =
            QStringLiteral("%1.%2-%3.tmp").arg(fileName).arg(::getpid()).arg(attempt);
        try {
            return Construct<FileStream>(name, FileMode::CreateExclusive, ShareMode::Exclusive);
        } catch (const EFCreateError& e) {
            // Only a name already taken is worth another number; after 101 names, 0 to 100, the
            // error goes to the caller.
            if (e.SystemCode() != EEXIST || attempt >= 100)
                throw;
        }
    }
}

bool IsLeftReplacement(const QString& fileName, const QString& name) {
    // Most names in a folder are no replacement: they are passed over before the pattern.
    if (!name.startsWith(fileName + u'.') || !name.endsWith(QStringLiteral(".tmp")))
        return false;
    const QRegularExpression replacement(
        QStringLiteral("^%1\\.(\\d+)-\\d+\\.tmp$").arg(QRegularExpression::escape(fileName)));
    const QRegularExpressionMatch match = replacement.match(name);
    bool ok = false;
    const pid_t writer = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
    // Signal 0 sends nothing and only tests for the process. ESRCH means it is gone; EPERM means
    // it runs under another user, so the name is not reported.
    return ok && writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH;
}

bool FinishReplacementFile(FileStream* replacement, const QString& fileName, bool keep) {
    const QByteArray temp = QFile::encodeName(replacement->FileName());
    // The order matters: the content is on the device before the rename exposes it, and the first
    // failing step skips the rest.
    keep = keep && replacement->Flush() && KeepModeOf(fileName, replacement->Handle()) &&
           std::rename(temp.constData(), QFile::encodeName(fileName).constData()) == 0;
    if (!keep)
        ::unlink(temp.constData());
    else
        SyncFolderOf(fileName);
    return keep;
}

} // namespace host
