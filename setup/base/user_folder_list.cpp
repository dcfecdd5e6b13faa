#include "setup/base/user_folder_list.h"

#include "setup/base/checked_file.h"

#include <QDir>

namespace XInstall {

namespace {

// The value after "=": one double-quoted text with the shell's backslash escapes, or a bare
// word; empty when it is neither.
QString Unquoted(QStringView value) {
    value = value.trimmed();
    if (!value.startsWith(u'"'))
        return value.contains(u'"') || value.contains(u' ') ? QString() : value.toString();
    QString text;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'"')
            return i + 1 == value.size() ? text : QString();
        if (c == u'\\' && i + 1 < value.size())
            text += value[++i];
        else
            text += c;
    }
    return {};
}

// The folder a value names: "$HOME" or "${HOME}" followed by nothing or a "/" part, or an
// absolute path.
QString FolderOf(const QString& value, const QString& home) {
    for (const QLatin1String prefix : {QLatin1String("${HOME}"), QLatin1String("$HOME")})
        if (value.startsWith(prefix)) {
            const QString rest = value.mid(prefix.size());
            if (!rest.isEmpty() && !rest.startsWith(u'/'))
                return {};
            return home.startsWith(u'/') ? home + u'/' + rest : QString();
        }
    return value.startsWith(u'/') ? value : QString();
}

QString UserFolderListFile() {
    QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (!config.startsWith(u'/'))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/user-dirs.dirs");
}

} // namespace

QStringList UserFolderListFolders(const QByteArray& text, const QString& home) {
    QStringList folders;
    for (const QByteArray& rawLine : text.left(kUserFolderListLimit).split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u'#') || equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        if (!name.startsWith(QLatin1String("XDG_")) || !name.endsWith(QLatin1String("_DIR")) ||
            name.size() <= 8)
            continue;
        const QString folder = FolderOf(Unquoted(QStringView(line).mid(equals + 1)), home);
        if (folder.isEmpty() || folder.contains(QChar(0)))
            continue;
        QString cleaned = QDir::cleanPath(folder);
        // ".." above the root names nothing.
        if (cleaned.split(u'/').contains(QLatin1String("..")))
            continue;
        if (!cleaned.endsWith(u'/'))
            cleaned += u'/';
        if (!folders.contains(cleaned))
            folders << cleaned;
    }
    return folders;
}

QStringList UserFolderList() {
    QByteArray text;
    // The list may be a link into a folder of the user's settings files: it is followed.
    ReadCheckedFile(UserFolderListFile(), kUserFolderListLimit, TXFileCheck::AnyRegularFile, text);
    return UserFolderListFolders(text, QDir::homePath());
}

bool UserFolderListReadable(QString* refused) {
    QString qtConfig = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (qtConfig.isEmpty())
        qtConfig = QDir::homePath() + QStringLiteral("/.config");
    QStringList files = {UserFolderListFile(), qtConfig + QStringLiteral("/user-dirs.dirs")};
    files.removeDuplicates();
    for (const QString& file : files) {
        QByteArray text;
        if (ReadCheckedFile(file, kUserFolderListLimit, TXFileCheck::AnyRegularFile, text) ==
            TXFileRead::NotAFile) {
            if (refused)
                *refused = file;
            return false;
        }
    }
    return true;
}

} // namespace XInstall
