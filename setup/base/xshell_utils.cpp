/*
 * Turns folder ids into paths, opens files and writes shortcuts as desktop entries. A shortcut's
 * path and text are worked out first, then written through a replacement file. Program arguments
 * are split by SplitParameters both when a program is started directly and when its Exec line is
 * built, so both routes see the same list. A failure comes back as an empty path or False, and
 * exceptions raised while opening or writing end there.
 */
#include "setup/base/xshell_utils.h"

#include "setup/base/user_folder_list.h"
#include "setup/base/xparameters.h"
#include "setup/base/xsys_utils.h"

#include "host/ascii_case.h"
#include "host/file_replacement.h"
#include "host/owned.h"
#include "host/shell.h"
#include "host/system_folders.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <sys/stat.h>

namespace XInstall {

namespace {

// An empty path stays empty instead of becoming "/", so callers can still tell that there is no
// location.
QString WithSlash(const QString& path) {
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}

QString DataHome() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

// Folder when a folder is there (a link to one counts); else empty.
QString ExistingFolder(const QString& folder) {
    struct stat st {};
    return !folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &st) == 0 &&
                   S_ISDIR(st.st_mode)
               ? folder
               : QString();
}

// Any one of the three execute bits counts, so True does not mean that this user may run the file.
// Folders carry those bits too, which is why the regular-file test is needed.
bool IsExecutableFile(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// A value of the string type: backslash and the control characters escaped.
QString EscapeValue(const QString& text) {
    QString r;
    // Only a blank at the very start is escaped, because the desktop-entry format ignores blanks
    // after the "=" and the value would lose it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            r += QStringLiteral("\\\\");
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else if (c == u'\t')
            r += QStringLiteral("\\t");
        else if (c == u'\r')
            r += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            r += QStringLiteral("\\s");
        else
            r += c;
    }
    return r;
}

// One argument of an Exec line: quoted when it holds a reserved character, with '"', '`',
// '$' and '\' escaped inside the quotes; '%' doubled in any case.
QString ExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument has to be written as a quoted pair, or it would vanish from the line.
    bool quote = argument.isEmpty();
    // The whole argument is looked through before anything is written, since the backslash escapes
    // below are valid only inside quotes.
    for (QChar c : argument)
        quote = quote || reserved.contains(c);
    QString r;
    for (QChar c : argument) {
        if (c == u'%')
            r += QStringLiteral("%%");
        else if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) {
            r += u'\\';
            r += c;
        } else
            r += c;
    }
    return quote ? u'"' + r + u'"' : r;
}

} // namespace

QString SpecialFolderPath(int folderId) {
    const TXUserFolders& user = UserFolders();
    switch (folderId) {
    case 0:
    case 16:
        return ExistingFolder(user.Desktop);
    case 2:
        // The menu path is returned whether or not the folder exists. Without the empty test, a
        // missing data location would give the relative path "applications/".
        return DataHome().isEmpty() ? QString() : DataHome() + QStringLiteral("applications/");
    case 5:
        return ExistingFolder(user.Documents);
    case 7: {
        const QString config =
            WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        return config.isEmpty() ? QString() : config + QStringLiteral("autostart/");
    }
    case 13:
        return ExistingFolder(user.Music);
    case 14:
        return ExistingFolder(user.Videos);
    case 23:
        return QStringLiteral("/usr/share/applications/");
    case 39:
        return ExistingFolder(user.Pictures);
    case 26:
    case 38:
    case 40:
        return host::SystemFolderPath(folderId, false);
    default:
        return {};
    }
}

bool ShellOpen(const QString& operation, const QString& file, const QString& params,
               const QString& folder) {
    if (!operation.isEmpty() && !host::SameAsciiFolded(operation, QStringLiteral("open")))
        return false;
    if (file.isEmpty())
        return false;
    try {
        if (IsExecutableFile(file)) {
            // Without a folder the program starts in the one that holds it.
            const QString workFolder = folder.isEmpty() ? QFileInfo(file).absolutePath() : folder;
            // True says only that the process was started, not how it ended.
            return QProcess::startDetached(file, SplitParameters(params), workFolder);
        }
        // Params and Folder play no part for a file that is not executable.
        return host::ShellOpen(file);
    } catch (...) {
        return false;
    }
}

// The suffix is added, not swapped: "/opt/a/run.sh" gives "/opt/a/run.sh.png". An empty target
// stays empty so that it does not turn into a file called ".png".
QString ProgramIconFile(const QString& target) {
    return target.isEmpty() ? QString() : target + QStringLiteral(".png");
}

QString DesktopEntryPath(const QString& linkFile) {
    // "Tool.LNK" and "Tool" both give "Tool.desktop". A path that already ends in ".desktop" is
    // unchanged, so applying this twice does no harm.
    QString path = linkFile;
    if (path.endsWith(QStringLiteral(".lnk"), Qt::CaseInsensitive))
        path.chop(4);
    if (!path.endsWith(QStringLiteral(".desktop")))
        path += QStringLiteral(".desktop");
    return path;
}

QString DesktopEntryText(const QString& linkFile, const QString& description, const QString& target,
                         const QString& arguments, const QString& workingFolder,
                         const QString& iconFile, int iconIndex) {
    // The visible name comes from the entry's file name with only the last extension dropped:
    // "Tool 2.0.lnk" shows as "Tool 2.0".
    const QString name = QFileInfo(DesktopEntryPath(linkFile)).completeBaseName();
    QString text = QStringLiteral("[Desktop Entry]\n");
    // Decided by what is on disk at this moment, so the target must be in place with its execute
    // bit set before the text is made. Otherwise the entry becomes a link and the arguments and
    // working folder are left out.
    const bool application = IsExecutableFile(target);
    text += application ? QStringLiteral("Type=Application\n") : QStringLiteral("Type=Link\n");
    text += QStringLiteral("Name=") + EscapeValue(name) + u'\n';
    if (!description.isEmpty())
        text += QStringLiteral("Comment=") + EscapeValue(description) + u'\n';
    if (application) {
        QString exec = ExecArgument(target);
        for (const QString& argument : SplitParameters(arguments))
            exec += u' ' + ExecArgument(argument);
        // Two layers of escaping, in this order: each argument is quoted for the Exec line, then
        // the finished line is escaped as a string value. The argument a$b becomes "a\$b" and is
        // written as "a\\$b"; a reader undoes the layers in reverse.
        text += QStringLiteral("Exec=") + EscapeValue(exec) + u'\n';
        if (!workingFolder.isEmpty())
            text += QStringLiteral("Path=") + EscapeValue(workingFolder) + u'\n';
    } else {
        // Every byte of the file name but '/' and the unreserved ones percent-encoded, so the
        // name reads back as it was also where it holds characters the URL class recodes.
        text += QStringLiteral("URL=file://") +
                EscapeValue(QString::fromLatin1(QFile::encodeName(target).toPercentEncoding("/"))) +
                u'\n';
    }
    // IconIndex only decides whether the target itself serves as the icon; its number is not
    // written.
    const QString icon = !iconFile.isEmpty()                       ? iconFile
                         : ExistsAsItself(ProgramIconFile(target)) ? ProgramIconFile(target)
                         : iconIndex > 0                           ? target
                                                                   : QString();
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + EscapeValue(icon) + u'\n';
    return text;
}

bool CreateShellLink(const QString& linkFile, const QString& description, const QString& target,
                     const QString& arguments, const QString& workingFolder,
                     const QString& iconFile, int iconIndex) {
    if (linkFile.isEmpty() || target.isEmpty())
        return false;
    const QString path = DesktopEntryPath(linkFile);
    const QByteArray bytes = DesktopEntryText(linkFile, description, target, arguments,
                                              workingFolder, iconFile, iconIndex)
                                 .toUtf8();
    try {
        host::Owned<host::FileStream> file(host::CreateReplacementFile(path));
        bool written = true;
        // A failed write is caught here rather than by the outer handler, so that
        // FinishReplacementFile still runs and is told that the content is not complete.
        try {
            file->WriteBuffer(bytes.constData(), bytes.size());
        } catch (...) {
            written = false;
        }
        return host::FinishReplacementFile(file.get(), path, written);
    } catch (...) {
        return false;
    }
}

QStringList DroppedFiles(const QMimeData& data) {
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files << url.toLocalFile();
    return files;
}

} // namespace XInstall
