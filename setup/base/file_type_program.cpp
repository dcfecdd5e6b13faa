/*
 * Finds the command the desktop opens a file type with. The type is first turned into a MIME name;
 * then each mimeapps.list is read in order of precedence, its default applications are taken in
 * turn, and each one's entry is sought through the data folders. The first entry with a command
 * that can be split decides, and the search stops there. The environment is read afresh in every
 * search, so nothing is cached between calls.
 */
#include "setup/base/file_type_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace XInstall {

namespace {

// A list or desktop entry larger than this is not one.
constexpr qint64 kMaxEntryFile = 1 << 20;

// The id is appended to a folder's path, so a "/" in it is refused to keep it a plain file name
// there.
bool AcceptableDesktopId(const QString& id) {
    return id.endsWith(QLatin1String(".desktop")) && id.size() > 8 && !id.contains(u'/') &&
           !id.startsWith(u'.') && !id.contains(QChar(0));
}

QByteArray ReadSmallFile(const QString& path) {
    QFile file(path);
    // The type is tested before opening, as opening a FIFO for reading could wait for a writer.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // One byte past the limit tells a file that is too large from one of exactly that size; the
    // former then looks like an empty file to the callers.
    QByteArray data = file.read(kMaxEntryFile + 1);
    return data.size() > kMaxEntryFile ? QByteArray() : data;
}

QStringList EnvironmentFolders(const char* variable, const QString& fallback) {
    QStringList folders;
    const QString value = qEnvironmentVariable(variable);
    // The fallback stands in only for a variable that is unset or empty. Relative folders are
    // dropped, so a value made up of them alone gives no folders.
    for (const QString& folder : (value.isEmpty() ? fallback : value).split(u':'))
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
    return folders;
}

QString HomeBased(const char* variable, const QString& underHome) {
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + underHome);
}

QStringList DataFolders() {
    return QStringList{HomeBased("XDG_DATA_HOME", QStringLiteral(".local/share"))} +
           EnvironmentFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

// The mimeapps.list files in the order they are consulted.
QStringList MimeAppsLists() {
    QStringList desktops;
    // For "A:B" the names are a-mimeapps.list, b-mimeapps.list and then mimeapps.list.
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':'))
        if (!name.isEmpty() && !name.contains(u'/'))
            desktops << name.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");
    QStringList folders{HomeBased("XDG_CONFIG_HOME", QStringLiteral(".config"))};
    folders += EnvironmentFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString& data : DataFolders())
        folders << data + QStringLiteral("/applications");
    QStringList lists;
    // Folders form the outer loop, so even the general list of an earlier folder comes before the
    // desktop's own list in a later one.
    for (const QString& folder : folders)
        for (const QString& name : desktops)
            lists << folder + u'/' + name;
    return lists;
}

QString MimeTypeOf(const QString& fileType) {
    if (fileType.contains(u'/'))
        return fileType.trimmed().toLower();
    QString extension = fileType.trimmed();
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    // Only a single extension is taken: ".txt" works, while "tar.gz" gives no type.
    if (extension.isEmpty() || extension.contains(u'.'))
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension,
                                                           QMimeDatabase::MatchExtension);
    // The default type is what the database gives for an unknown extension, so it counts as no
    // match.
    return type.isDefault() ? QString() : type.name();
}

} // namespace

QStringList DefaultApplicationsOf(const QByteArray& mimeAppsText, const QString& mimeType) {
    QStringList ids;
    ForEachDesktopFileValue(
        mimeAppsText, [&](const QString& group, const QString& key, const QString& value) {
            if (group != QLatin1String("Default Applications") || key != mimeType)
                return;
            for (const QString& id : value.split(u';', Qt::SkipEmptyParts)) {
                const QString trimmed = id.trimmed();
                // Keeps the order of preference and the first of any repeats:
                // "a.desktop;b.desktop;a.desktop" gives a, then b.
                if (AcceptableDesktopId(trimmed) && !ids.contains(trimmed))
                    ids << trimmed;
            }
        });
    return ids;
}

bool FindFileTypeProgram(const QString& fileType, TXFileTypeProgram& result) {
    // Reset first, so that a failed search leaves no program from an earlier one.
    result = {};
    const QString mimeType = MimeTypeOf(fileType);
    if (mimeType.isEmpty())
        return false;
    const QStringList dataFolders = DataFolders();
    for (const QString& list : MimeAppsLists()) {
        for (const QString& id : DefaultApplicationsOf(ReadSmallFile(list), mimeType)) {
            for (const QString& folder : dataFolders) {
                const QByteArray entry =
                    ReadSmallFile(folder + QStringLiteral("/applications/") + id);
                QStringList arguments;
                // An entry that is missing or gives no command leads on to the next folder. Past
                // this test there is at least one argument, which takeFirst below relies on.
                if (entry.isEmpty() || !SplitExecValue(DesktopEntryExec(entry), arguments))
                    continue;
                QString program = arguments.takeFirst();
                // Only a bare name is looked up in PATH; when it is not found there, the name
                // itself is returned and the search still succeeds.
                if (!program.contains(u'/')) {
                    const QString found = QStandardPaths::findExecutable(program);
                    if (!found.isEmpty())
                        program = found;
                }
                result.Program = program;
                result.Arguments = arguments;
                result.Parameters = arguments.join(u' ');
                return true;
            }
        }
    }
    return false;
}

} // namespace XInstall
