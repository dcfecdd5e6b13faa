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

// Calls Visit(group, key, value) for each "key=value" line; lines of no group, comments and
// anything else are passed over.
template <typename Visit> void ForEachEntry(const QByteArray& text, const Visit& visit) {
    QString group;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArray raw = text.mid(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (line.endsWith(u']'))
                group = line.mid(1, line.size() - 2);
            else
                group.clear();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || group.isEmpty())
            continue;
        visit(group, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

// The string type's escapes: \s \n \t \r \\.
QString UnescapeValue(const QString& value) {
    QString r;
    r.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            r += c;
            continue;
        }
        const QChar n = value[++i];
        switch (n.unicode()) {
        case 's':
            r += u' ';
            break;
        case 'n':
            r += u'\n';
            break;
        case 't':
            r += u'\t';
            break;
        case 'r':
            r += u'\r';
            break;
        case '\\':
            r += u'\\';
            break;
        default: // not a string escape: kept for the Exec quoting rules
            r += c;
            r += n;
        }
    }
    return r;
}

bool AcceptableDesktopId(const QString& id) {
    return id.endsWith(QLatin1String(".desktop")) && id.size() > 8 && !id.contains(u'/') &&
           !id.startsWith(u'.') && !id.contains(QChar(0));
}

QByteArray ReadSmallFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.read(kMaxEntryFile + 1);
    return data.size() > kMaxEntryFile ? QByteArray() : data;
}

QStringList EnvironmentFolders(const char* variable, const QString& fallback) {
    QStringList folders;
    const QString value = qEnvironmentVariable(variable);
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
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':'))
        if (!name.isEmpty() && !name.contains(u'/'))
            desktops << name.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");
    QStringList folders{HomeBased("XDG_CONFIG_HOME", QStringLiteral(".config"))};
    folders += EnvironmentFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString& data : DataFolders())
        folders << data + QStringLiteral("/applications");
    QStringList lists;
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
    if (extension.isEmpty() || extension.contains(u'.'))
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension,
                                                           QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

} // namespace

QStringList DefaultApplicationsOf(const QByteArray& mimeAppsText, const QString& mimeType) {
    QStringList ids;
    ForEachEntry(mimeAppsText, [&](const QString& group, const QString& key, const QString& value) {
        if (group != QLatin1String("Default Applications") || key != mimeType)
            return;
        for (const QString& id : value.split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = id.trimmed();
            if (AcceptableDesktopId(trimmed) && !ids.contains(trimmed))
                ids << trimmed;
        }
    });
    return ids;
}

QString DesktopEntryExec(const QByteArray& desktopEntryText) {
    QString exec;
    bool hidden = false;
    ForEachEntry(desktopEntryText,
                 [&](const QString& group, const QString& key, const QString& value) {
                     if (group != QLatin1String("Desktop Entry"))
                         return;
                     if (key == QLatin1String("Exec") && exec.isEmpty())
                         exec = UnescapeValue(value);
                     else if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
                         hidden = true;
                 });
    return hidden ? QString() : exec;
}

bool SplitExecValue(const QString& exec, QStringList& arguments) {
    arguments.clear();
    QString current;
    bool inArgument = false; // something (perhaps an empty quote) was written
    bool onlyCodes = true;   // the argument so far held nothing but field codes
    bool quoted = false;
    const auto finish = [&] {
        if (inArgument && !(onlyCodes && current.isEmpty()))
            arguments << current;
        current.clear();
        inArgument = false;
        onlyCodes = true;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                if (++i == exec.size())
                    return arguments.clear(), false;
                current += exec[i];
            } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
                current += u'%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            finish();
            continue;
        }
        inArgument = true;
        if (c == u'"') {
            quoted = true;
            onlyCodes = false;
        } else if (c == u'%') {
            if (i + 1 < exec.size() && exec[i + 1] == u'%') {
                current += u'%';
                onlyCodes = false;
            }
            ++i; // a field code (or a lone "%" at the end) stands for nothing here
        } else if (c == u'\\') {
            if (++i == exec.size())
                return arguments.clear(), false;
            current += exec[i];
            onlyCodes = false;
        } else {
            current += c;
            onlyCodes = false;
        }
    }
    if (quoted)
        return arguments.clear(), false;
    finish();
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return arguments.clear(), false;
    return true;
}

bool FindFileTypeProgram(const QString& fileType, TXFileTypeProgram& result) {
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
                if (entry.isEmpty() || !SplitExecValue(DesktopEntryExec(entry), arguments))
                    continue;
                QString program = arguments.takeFirst();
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
