/*
 * Chooses, prepares and names the contents of a per-user runtime folder. The functions share no
 * state. RuntimeFolderCandidates only lists paths, so a folder from it may be missing until
 * PrepareRuntimeFolder has made and checked it, and RuntimeFileName returns a bare file name with
 * no folder.
 */
#include "host/runtime_folder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

const char* const kFolderName = "corvello";

QString subFolder(const QString& base) {
    return base.isEmpty() ? QString() : base + u'/' + QLatin1String(kFolderName);
}

} // namespace

QStringList RuntimeFolderCandidates() {
    QStringList folders;
    const QString xdg = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (xdg.startsWith(u'/'))
        folders << subFolder(xdg);
    // Qt checks the variable's folder and falls back to a private folder of its own.
    const QString qtRuntime =
        subFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (!qtRuntime.isEmpty() && !folders.contains(qtRuntime))
        folders << qtRuntime;
    return folders;
}

bool PrepareRuntimeFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link fails the folder test below even when it
    // leads to a folder of the user.
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        errno = EPERM;
        return false;
    }
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

QString RuntimeFileName(const QString& name, const QString& suffix) {
    QString clean;
    for (QChar c : name.left(40)) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                          (u >= '0' && u <= '9') || u == '-' || u == '_' || u == '.';
        clean += keep ? c : QChar(u'_');
    }
    // Keeps names apart that look alike once cleaned or cut: "a b" and "a_b" both become "a_b" but
    // differ in the digest.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    return clean + u'-' + QString::fromLatin1(digest.left(4).toHex()) + suffix;
}

} // namespace host
