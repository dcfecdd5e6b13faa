/*
 * Turns an error record into one sentence for the user. FailureMessage picks a sentence by the
 * error's code, words the reason from the system's error number and fills both into the sentence's
 * placeholders. Every text is fetched through FailureTextOf, which asks an installed lookup first
 * and falls back to the built-in English. The lookup is shared by all threads and guarded by one
 * mutex.
 */
#include "recovery/files/failure_texts.h"

#include "core/files/file_routines.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace XQV {

namespace {

std::mutex g_mutex;
std::function<QString(uint32_t)> g_lookup;

// A replacement text from the lookup needs the same placeholders in the same order, because the
// arguments are filled in by position.
QString builtIn(uint32_t id) {
    switch (id) {
    case ftDeviceDenied:
        return QStringLiteral("The disk %s cannot be opened: permission denied. Reading a disk "
                              "needs membership of the \"disk\" group, or root.");
    case ftOpenDenied:
        return QStringLiteral("%s cannot be opened: permission denied.");
    case ftDeviceNotReady:
        return QStringLiteral("The disk %s cannot be read: it is not ready or was "
                              "disconnected.");
    case ftCannotWrite:
        return QStringLiteral("%s cannot be written: %s.");
    case ftCannotRead:
        return QStringLiteral("%s cannot be read: %s.");
    case ftFailed:
        return QStringLiteral("%s: %s.");
    case ftDiskFull:
        return QStringLiteral("the disk is full");
    case ftPermissionDenied:
        return QStringLiteral("permission denied");
    case ftReadOnly:
        return QStringLiteral("the disk is read-only");
    case ftUnreadableSectors:
        return QStringLiteral("some sectors are unreadable");
    case ftUnexpected:
        return QStringLiteral("an unexpected error (code %d)");
    case ftDeviceBusy:
        return QStringLiteral("The disk %s cannot be opened: it is in use by the system.");
    case ftDeviceRefused:
        return QStringLiteral("The disk %s cannot be opened: the system does not allow reading "
                              "it, not even as root (a security setting or a container may "
                              "keep it closed).");
    }
    return QString();
}

// Fills the %s (or %d) placeholders of Text in order.
QString fill(QString text, const QStringList& args) {
    // Each argument takes the first %s left, and a %d only when no %s remains. Surplus arguments
    // are dropped, and placeholders without an argument stay in the text.
    for (const QString& arg : args) {
        qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0)
            at = text.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        text.replace(at, 2, arg);
    }
    return text;
}

// The text for a block device that could not be opened for SysCode.
uint32_t deviceDeniedText(int32_t sysCode) {
    // Tested before the user check, since a busy device is refused to root as well.
    if (sysCode == EBUSY)
        return ftDeviceBusy;
    // Root already has the rights that the ftDeviceDenied text advises getting, so it is told of a
    // refusal by the system instead.
    return ::geteuid() == 0 ? ftDeviceRefused : ftDeviceDenied;
}

bool isBlockDevice(const QString& path) {
    // stat follows symbolic links, so a link to a disk counts as a block device. A path that
    // cannot be examined counts as none.
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISBLK(st.st_mode);
}

// The system's reason for SysCode, in plain words where there are some.
QString reasonOf(int32_t sysCode) {
    switch (sysCode) {
    case ENOSPC:
    // A used-up quota is reported as a full disk.
    case EDQUOT:
        return FailureTextOf(ftDiskFull);
    case EACCES:
    case EPERM:
        return FailureTextOf(ftPermissionDenied);
    case EROFS:
        return FailureTextOf(ftReadOnly);
    // No system error was recorded; the empty result lets FailureMessage choose its own wording.
    case 0:
        return QString();
    default:
        // Lower case, because the reason stands after a colon inside a sentence.
        return QString::fromLocal8Bit(std::strerror(sysCode)).toLower();
    }
}

} // namespace

QString FailureTextOf(uint32_t id) {
    std::lock_guard lock(g_mutex);
    if (g_lookup) {
        // Called with the mutex held, which is not recursive: a lookup that calls FailureTextOf or
        // SetFailureTextLookup would lock up its own thread.
        const QString text = g_lookup(id);
        if (!text.isEmpty())
            return text;
    }
    return builtIn(id);
}

// An empty function brings back the built-in texts. The call waits until a lookup running on
// another thread has returned.
void SetFailureTextLookup(std::function<QString(uint32_t)> lookup) {
    std::lock_guard lock(g_mutex);
    g_lookup = std::move(lookup);
}

// With the built-in texts, a write error with ENOSPC for "a.jpg" in folder "/out" gives
// "/out/a.jpg cannot be written: the disk is full." An absolute path is kept as it is.
QString FailureMessage(const XCore::TXErrorData& error, const QString& folder) {
    QString path = error.Text;
    if (!folder.isEmpty() && !path.isEmpty() && QDir::isRelativePath(path))
        path = XCore::AddPathDelimiter(folder) + path;
    QString reason = reasonOf(error.SysCode);
    // Without a system reason the error's own code is shown, so the sentence does not end in a
    // bare colon.
    if (reason.isEmpty())
        reason = fill(FailureTextOf(ftUnexpected), {QString::number(error.Code)});
    switch (error.Code) {
    case XCore::xecAccessDenied:
        return fill(
            FailureTextOf(isBlockDevice(path) ? deviceDeniedText(error.SysCode) : ftOpenDenied),
            {path});
    case XCore::xecFileAccessDenied:
        // A file that a restore creates is written; any other one is opened.
        if (!folder.isEmpty())
            return fill(FailureTextOf(ftCannotWrite),
                        {path, error.SysCode ? reason : FailureTextOf(ftPermissionDenied)});
        return fill(FailureTextOf(ftOpenDenied), {path});
    case XCore::xecDeviceNotReady:
        return fill(FailureTextOf(ftDeviceNotReady), {path});
    case XCore::xecWrite:
        return fill(FailureTextOf(ftCannotWrite), {path, reason});
    case XCore::xecRead:
        // A read that failed without a system error number is put down to unreadable sectors.
        return fill(FailureTextOf(ftCannotRead),
                    {path, error.SysCode ? reason : FailureTextOf(ftUnreadableSectors)});
    default:
        // Other codes can also carry a denied or busy device; the system's number then selects the
        // more helpful device text.
        if ((error.SysCode == EACCES || error.SysCode == EPERM || error.SysCode == EBUSY) &&
            isBlockDevice(path))
            return fill(FailureTextOf(deviceDeniedText(error.SysCode)), {path});
        return fill(FailureTextOf(ftFailed), {path, reason});
    }
}

} // namespace XQV
