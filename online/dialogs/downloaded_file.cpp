#include "online/dialogs/downloaded_file.h"

#include "appframe/shell/shell_execute.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <sys/stat.h>

namespace XLoom {

namespace {

// Kinds that start something, whatever else they are.
const char* const kProgramTypes[] = {
    "application/x-executable",  "application/x-sharedlib",
    "application/x-desktop",     "application/x-ms-dos-executable",
    "application/x-msi",         "application/x-java-archive",
    "application/javascript",    "application/x-php",
    "application/x-shellscript", "application/vnd.debian.binary-package",
    "application/x-rpm",         "application/x-iso9660-appimage",
    "application/x-appimage",    "text/html",
    "application/xhtml+xml",     "image/svg+xml",
};

const char* const kDocumentTypes[] = {
    "text/plain",         "application/pdf",          "application/rtf",
    "application/zip",    "application/gzip",         "application/x-7z-compressed",
    "application/x-tar",  "application/x-xz",         "application/epub+zip",
    "application/msword", "application/vnd.ms-excel", "application/vnd.ms-powerpoint",
};

const char* const kDocumentPrefixes[] = {
    "image/",
    "audio/",
    "video/",
    "application/vnd.oasis.opendocument.",
    "application/vnd.openxmlformats-officedocument.",
};

bool IsProgram(const QMimeType& type) {
    for (const char* name : kProgramTypes)
        if (type.inherits(QLatin1String(name)))
            return true;
    return false;
}

bool IsDocument(const QMimeType& type) {
    if (!type.isValid() || IsProgram(type))
        return false;
    for (const char* name : kDocumentTypes)
        if (type.inherits(QLatin1String(name)))
            return true;
    for (const char* prefix : kDocumentPrefixes)
        if (type.name().startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace

bool CanOpenDownloadedFile(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 ||
        !S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0)
        return false;
    // The name and the content must both say document: a picture named ".sh" or a script
    // named ".txt" is refused.
    const QMimeDatabase types;
    return IsDocument(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension)) &&
           IsDocument(types.mimeTypeForFile(path, QMimeDatabase::MatchContent));
}

bool OpenDownloadedFile(const QString& path) {
    if (!CanOpenDownloadedFile(path))
        return false;
    const QFileInfo file(path);
    return ShellExecuteFile(QStringLiteral("open"), file.absoluteFilePath(), QString(),
                            file.absolutePath());
}

bool OpenDownloadFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    return ShellExecuteFile(QStringLiteral("open"), folder, QString(), folder);
}

} // namespace XLoom
