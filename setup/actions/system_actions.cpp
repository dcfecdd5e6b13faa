/*
 * Edits profile files, delivers window messages and starts programs for the installation's items.
 * WriteProfileEntry picks the file and the change, then hands both to EditProfileFile, which reads
 * the file, lets the callback alter the text in memory and saves only a changed text. ReadProfile
 * also passes on the permission bits, so the replacement file is written with those of the old
 * one.
 */
#include "setup/actions/system_actions.h"

#include "host/registered_messages.h"
#include "host/registry.h"
#include "setup/actions/file_actions.h"
#include "setup/actions/profile_text.h"
#include "setup/actions/shell_actions.h"
#include "setup/base/xwin_utils.h"

#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace XInstall {

namespace {

// The bytes of the profile at Path: empty for a missing file; False for anything else that
// cannot be read as a file within the limit.
bool ReadProfile(const QString& path, QByteArray& bytes, mode_t& mode) {
    bytes.clear();
    // The mode a profile gets when there is no file yet.
    mode = 0644;
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
    // waiting for a writer when the path is a FIFO.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        // Only a path with nothing at it passes as an empty profile. errno is tested first because
        // lstat may overwrite it.
        return errno == ENOENT && ::lstat(name.constData(), &st) != 0;
    }
    struct stat st {};
    // Type and size are asked of the open descriptor, so they belong to the very file read below,
    // even if the path is renamed meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kProfileSizeLimit;
    if (ok) {
        mode = st.st_mode & 0777;
        QFile file;
        // DontCloseHandle leaves the descriptor to the close below; otherwise it would be closed
        // twice.
        ok = file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        if (ok)
            bytes = file.read(kProfileSizeLimit + 1);
        // The read asks for one byte more than the limit, which shows a file that grew after
        // fstat.
        ok = ok && bytes.size() <= kProfileSizeLimit;
    }
    ::close(fd);
    return ok;
}

} // namespace

QString SystemProfilePath() {
    return host::Registry::HiveFolder(host::RegistryHive::CurrentUser) +
           QStringLiteral("/profile.ini");
}

bool EditProfileFile(const QString& path, const std::function<bool(TXProfileText&)>& edit) {
    if (!IsInstallPath(path))
        return false;
    QByteArray bytes;
    mode_t mode = 0644;
    if (!ReadProfile(path, bytes, mode))
        return false;
    TXProfileText text(bytes);
    if (!edit(text))
        return false;
    // An edit that changes nothing succeeds without a save, so a missing profile is not created
    // for it.
    if (!text.Changed())
        return true;
    const int slash = int(path.lastIndexOf(u'/'));
    // A slash at position 0 means the file lies in the root, which needs no creating.
    if (slash > 0 && !QFile::exists(path.left(slash)) && !CreateInstallFolder(path.left(slash)))
        return false;
    return ReplaceFileContents(path, text.Text(), mode);
}

bool WriteProfileEntry(TXProfileKind kind, const QString& section, const QString& key,
                       const QString& value, const QString& fileName) {
    const bool isPrivate =
        kind == TXProfileKind::PrivateSection || kind == TXProfileKind::PrivateString;
    if (section.isEmpty() || (isPrivate && fileName.isEmpty()))
        return false;
    const QString path = isPrivate ? fileName : SystemProfilePath();
    switch (kind) {
    case TXProfileKind::Section:
    case TXProfileKind::PrivateSection: {
        // An empty value fails here and does not clear the section, unlike the string kinds, where
        // it deletes the key.
        if (value.isEmpty())
            return false;
        // "a=1\r\nb=2" gives two lines; NUL separates lines too. A value of line breaks alone
        // passes the test above and gives an empty list.
        QStringList lines =
            value.split(QRegularExpression(QStringLiteral("\r\n|\n|\r|\\x00")), Qt::SkipEmptyParts);
        return EditProfileFile(
            path, [&](TXProfileText& text) { return text.WriteSection(section, lines); });
    }
    case TXProfileKind::String:
    case TXProfileKind::PrivateString:
        // An empty key or value stands for none: the section or the key is deleted.
        return EditProfileFile(path, [&](TXProfileText& text) {
            // Empty texts are passed as null strings, so WriteString gets a single form for
            // "none".
            return text.WriteString(section, key.isEmpty() ? QString() : key,
                                    value.isEmpty() ? QString() : value);
        });
    }
    return false;
}

bool SendInstallMessage(const QString& msgName, uint32_t wndMsg, const QString& wndClass,
                        const QString& wndTitle, uint64_t wParam, int64_t lParam,
                        TXMessageMode mode, int timeoutMs, bool broadcast) {
    // A name takes precedence over the number, which is then ignored.
    const uint32_t msg = msgName.isEmpty() ? wndMsg : host::RegisterWindowMessage(msgName);
    if (msg == 0)
        return false;
    // No top-level window of another program is reachable by a broadcast here.
    if (broadcast)
        return true;
    // The delivery results are dropped: True means the message was handed over, not that a window
    // took it. Only SendTimeout uses timeoutMs.
    switch (mode) {
    case TXMessageMode::Send:
        SendToWindows(wndClass, wndTitle, msg, wParam, lParam);
        break;
    case TXMessageMode::SendTimeout:
        SendToWindowsTimeout(wndClass, wndTitle, msg, wParam, lParam, timeoutMs);
        break;
    case TXMessageMode::Post:
        PostToWindows(wndClass, wndTitle, msg, wParam, lParam);
        break;
    }
    return true;
}

bool RunInstallProgram(const QString& file, const QString& params, const QString& workingFolder,
                       bool minimized) {
    int error = 0;
    // The error code is dropped; the caller learns only whether the start succeeded.
    return RunProgram(file, params, workingFolder, true, false, minimized, error);
}

} // namespace XInstall
