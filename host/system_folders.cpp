/*
 * Finds the system's folders and the names of the host, user and program through Qt, POSIX calls
 * and /proc. SystemFolderPath takes a place from PlaceOf, makes sure it exists and closes it with
 * a slash. The other folder functions return their path without checking that it exists.
 */
#include "host/system_folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

QString WithDelimiter(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

QString PlaceOf(int id) {
    switch (id) {
    case sfDesktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case sfPersonal:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case sfMyMusic:
        return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    case sfMyVideo:
        return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    case sfAppData:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case sfProgramFiles:
        return QStringLiteral("/opt");
    case sfMyPictures:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case sfProfile:
        return QDir::homePath();
    default:
        return QString();
    }
}

} // namespace

QString SystemFolderPath(int id, bool create) {
    const QString place = PlaceOf(id);
    if (place.isEmpty())
        return QString();
    // mkpath runs only for a missing folder with create set; a missing /opt with create false
    // gives an empty string.
    if (!QDir(place).exists() && (!create || !QDir().mkpath(place)))
        return QString();
    return WithDelimiter(place);
}

QString WindowsFolderStandIn() {
    return QStringLiteral("/");
}

QString SystemFolderStandIn() {
    return QStringLiteral("/usr/lib/");
}

QString TempFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString HomeFolder() {
    return QDir::homePath();
}

QString ComputerName() {
    char name[256] = {};
    // One byte is held back, so the zeroed array stays terminated even if the name fills the rest.
    if (gethostname(name, sizeof name - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name);
}

QString UserName() {
    // sysconf gives -1 when there is no fixed limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found null, so both are tested. The name points into
    // buffer and is converted while that still lives.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    return QString::fromLocal8Bit(found->pw_name);
}

QString ProgramFilePath() {
    char path[PATH_MAX + 1] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
    // readlink adds no terminator, so the length comes from n.
    return n > 0 ? QFile::decodeName(QByteArray(path, int(n))) : QString();
}

} // namespace host
