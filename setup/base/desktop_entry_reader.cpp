/*
 * Parses text of the desktop-entry form and works out which program or file an entry leads to.
 * ForEachDesktopFileValue splits the text into group, key and raw value; its callers choose the
 * keys they need and resolve the string escapes. An Exec value then passes through SplitExecValue,
 * a second and separate round of unquoting, so the escapes must be resolved before it.
 * DesktopEntryFileTarget only loads the bytes and leaves the decision to DesktopEntryTarget.
 * Unclear input ends in an empty result.
 */
#include "setup/base/desktop_entry_reader.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace XInstall {

namespace {

// The string type's escapes: \s \n \t \r \\.
QString UnescapeValue(const QString& value) {
    QString r;
    r.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash that ends the value has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            r += c;
            continue;
        }
        // The character after the backslash is consumed with it, so an escaped backslash followed
        // by "s" gives a backslash and an "s", not a space.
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

// An absolute path with no "." or ".." parts and no doubled "/".
bool IsPlainAbsolute(const QString& path) {
    // cleanPath also drops a trailing "/", so "/opt/app/" is refused just as "/opt//app" and
    // "/opt/../app" are.
    return path.startsWith(u'/') && !path.contains(QChar(0)) && QDir::cleanPath(path) == path;
}

} // namespace

void ForEachDesktopFileValue(const QByteArray& text, const TXDesktopFileVisit& visit) {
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
            // A header without its "]" clears the group, so that the lines below it are passed
            // over instead of being counted to the group before.
            if (line.endsWith(u']'))
                group = line.mid(1, line.size() - 2);
            else
                group.clear();
            continue;
        }
        // The first "=" divides the line, so "Exec=app --x=1" has the value "app --x=1"; a line
        // with no "=" or nothing before it is skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || group.isEmpty())
            continue;
        // Values are trimmed while still escaped, so a leading space written as "\s" outlasts the
        // trimming.
        visit(group, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

QString DesktopEntryExec(const QByteArray& desktopEntryText) {
    QString exec;
    bool hidden = false;
    ForEachDesktopFileValue(
        desktopEntryText, [&](const QString& group, const QString& key, const QString& value) {
            if (group != QLatin1String("Desktop Entry"))
                return;
            // The first Exec that is not empty wins, whereas Hidden counts wherever it stands in
            // the group, which is why the choice waits until all lines are seen.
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
    // Ends the current argument. For app "" %f the quotes leave an empty argument that is kept,
    // since they clear onlyCodes, while the lone field code is dropped.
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
                // Within quotes a backslash makes the next character literal, so an escaped quote
                // does not end the quoted part.
                current += exec[i];
            } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
                // Within quotes only "%%" is reduced; any other "%" stays as written.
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
            // Steps over the code's letter as well, so --file=%f becomes --file= and stays an
            // argument because of its other characters.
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
    // The first argument is the program, so an empty one, as from a leading "", means there is
    // nothing to run.
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return arguments.clear(), false;
    return true;
}

QString DesktopEntryTarget(const QByteArray& text) {
    if (text.size() > kDesktopEntryLimit)
        return {};
    // Optionals tell a key that is absent from one given with an empty value; without that, a
    // second Exec after an empty one would not be noticed as a repeat.
    std::optional<QString> type, exec, url;
    bool twice = false;
    ForEachDesktopFileValue(
        text, [&](const QString& group, const QString& key, const QString& value) {
            if (group != QLatin1String("Desktop Entry"))
                return;
            std::optional<QString>* slot = key == QLatin1String("Type")   ? &type
                                           : key == QLatin1String("Exec") ? &exec
                                           : key == QLatin1String("URL")  ? &url
                                                                          : nullptr;
            if (!slot)
                return;
            // Must be tested before the slot is filled below, and stays true once set; even an
            // equal repeated value counts.
            twice = twice || slot->has_value();
            *slot = UnescapeValue(value);
        });
    if (twice || !type)
        return {};
    QString target;
    QStringList arguments;
    if (*type == QLatin1String("Application") && exec && SplitExecValue(*exec, arguments)) {
        target = arguments.first();
    } else if (*type == QLatin1String("Link") && url) {
        // The path's bytes decoded here rather than by the URL class, which gives some
        // encoded characters back as others; a URL that names a host is no local file.
        const QUrl address(*url, QUrl::StrictMode);
        if (address.isValid() && address.isLocalFile() && address.host().isEmpty())
            target = QFile::decodeName(
                QByteArray::fromPercentEncoding(address.path(QUrl::FullyEncoded).toLatin1()));
    }
    // A bare program name such as "app" fails here too: it would have to be looked up in PATH, so
    // it names no fixed file.
    return IsPlainAbsolute(target) ? target : QString();
}

QString DesktopEntryFileTarget(const QString& path) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting on a FIFO,
    // which the type check then refuses.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    QByteArray text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kDesktopEntryLimit) {
        text.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, size_t(text.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        // If the file shrank or a read failed, the part of the buffer never filled must not be
        // parsed.
        text.truncate(got);
    }
    ::close(fd);
    // When nothing was read the text is empty, has no Type, and so gives an empty target.
    return DesktopEntryTarget(text);
}

} // namespace XInstall
