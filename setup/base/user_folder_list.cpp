/*
 * Finds the user's standard folders by reading the desktop's folder list with a parser of its own;
 * no shell runs. ListLines turns the bytes into pairs of key and cleaned folder, and both public
 * parsing functions build on it. ReadOnce fetches the file and keeps the outcome in one static
 * reading, from which UserFolders and UserFolderListReadable answer. The parser takes the home
 * folder as a parameter, so it can be run on given bytes without touching the disk.
 */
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
        // The closing quote must be the last character: "a" followed by more text makes the whole
        // value empty.
        if (c == u'"')
            return i + 1 == value.size() ? text : QString();
        // The character after a backslash is taken as it stands, so \" puts a quote into the text
        // instead of ending it.
        if (c == u'\\' && i + 1 < value.size())
            text += value[++i];
        else
            text += c;
    }
    // No closing quote was found; the empty result makes ListLines pass over the line.
    return {};
}

// The folder a value names: "$HOME" or "${HOME}" followed by nothing or a "/" part, or an
// absolute path.
QString FolderOf(const QString& value, const QString& home) {
    for (const QLatin1String prefix : {QLatin1String("${HOME}"), QLatin1String("$HOME")})
        if (value.startsWith(prefix)) {
            const QString rest = value.mid(prefix.size());
            // "$HOMEX/a" names another variable and is refused.
            if (!rest.isEmpty() && !rest.startsWith(u'/'))
                return {};
            // With home "/home/u", "$HOME/Music" gives "/home/u//Music"; ListLines cleans the
            // doubled slash away.
            return home.startsWith(u'/') ? home + u'/' + rest : QString();
        }
    return value.startsWith(u'/') ? value : QString();
}

// An unset or relative XDG_CONFIG_HOME counts as missing, and ~/.config takes its place.
QString UserFolderListFile() {
    QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (!config.startsWith(u'/'))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/user-dirs.dirs");
}

// One line of a list that names a folder: its key (XDG_<NAME>_DIR) and the folder.
struct TXListLine {
    QString Key;
    QString Folder;
};

// The lines of Text that name a folder, in their order.
QList<TXListLine> ListLines(const QByteArray& text, const QString& home) {
    QList<TXListLine> lines;
    // The limit is applied here as well, because the public functions accept bytes of any length.
    // Splitting comes before decoding, so a broken UTF-8 sequence spoils no line but its own.
    for (const QByteArray& rawLine : text.left(kUserFolderListLimit).split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u'#') || equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        // The prefix and the ending take 8 characters together. The length test drops "XDG__DIR",
        // whose middle is empty, and "XDG_DIR", where the two overlap.
        if (!name.startsWith(QLatin1String("XDG_")) || !name.endsWith(QLatin1String("_DIR")) ||
            name.size() <= 8)
            continue;
        const QString folder = FolderOf(Unquoted(QStringView(line).mid(equals + 1)), home);
        // System calls end a path at a null character, so such a folder would be a different one
        // there.
        if (folder.isEmpty() || folder.contains(QChar(0)))
            continue;
        QString cleaned = QDir::cleanPath(folder);
        // ".." above the root names nothing.
        if (cleaned.split(u'/').contains(QLatin1String("..")))
            continue;
        // cleanPath takes a trailing slash off except from the root "/", which must not get a
        // second one.
        if (!cleaned.endsWith(u'/'))
            cleaned += u'/';
        lines << TXListLine{name, cleaned};
    }
    return lines;
}

QStringList FoldersOf(const QList<TXListLine>& lines) {
    QStringList folders;
    for (const TXListLine& line : lines)
        if (!folders.contains(line.Folder))
            folders << line.Folder;
    return folders;
}

// What the process read of the list: whether it was refused, and the folders it gives.
struct TXListReading {
    bool Done = false;
    QString Refused;
    TXUserFolders Folders;
};

TXListReading& Reading() {
    static TXListReading reading;
    return reading;
}

const TXListReading& ReadOnce() {
    TXListReading& reading = Reading();
    if (reading.Done)
        return reading;
    // Set before the reading, so a refused list is remembered too and not tried again.
    reading.Done = true;
    // The path as Qt takes it: only an empty variable is replaced, a relative one stays. For an
    // absolute or unset variable it equals ours, and removeDuplicates leaves one file to read.
    QString qtConfig = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (qtConfig.isEmpty())
        qtConfig = QDir::homePath() + QStringLiteral("/.config");
    const QString ours = UserFolderListFile();
    QStringList files = {ours, qtConfig + QStringLiteral("/user-dirs.dirs")};
    files.removeDuplicates();
    QByteArray list;
    for (const QString& file : files) {
        QByteArray text;
        const TXFileRead read =
            ReadCheckedFile(file, kUserFolderListLimit, TXFileCheck::AnyRegularFile, text);
        if (read == TXFileRead::NotAFile) {
            // If our own list is refused, list stays empty and the folders become the defaults; if
            // the second is refused, the bytes already read from ours are still used.
            reading.Refused = file;
            break;
        }
        // The other file is read just for the check; its bytes are dropped.
        if (file == ours)
            list = text;
    }
    reading.Folders = UserFoldersFrom(list, QDir::homePath());
    return reading;
}

} // namespace

QStringList UserFolderListFolders(const QByteArray& text, const QString& home) {
    return FoldersOf(ListLines(text, home));
}

TXUserFolders UserFoldersFrom(const QByteArray& text, const QString& home) {
    struct Standard {
        const char* Key;
        const char* Default;
        QString TXUserFolders::*Field;
    };
    static constexpr Standard kStandard[] = {
        {"XDG_DESKTOP_DIR", "Desktop", &TXUserFolders::Desktop},
        {"XDG_DOCUMENTS_DIR", "Documents", &TXUserFolders::Documents},
        {"XDG_DOWNLOAD_DIR", "Downloads", &TXUserFolders::Download},
        {"XDG_MUSIC_DIR", "Music", &TXUserFolders::Music},
        {"XDG_PICTURES_DIR", "Pictures", &TXUserFolders::Pictures},
        {"XDG_VIDEOS_DIR", "Videos", &TXUserFolders::Videos},
        {"XDG_TEMPLATES_DIR", "Templates", &TXUserFolders::Templates},
        {"XDG_PUBLICSHARE_DIR", "Public", &TXUserFolders::PublicShare},
    };
    const QList<TXListLine> lines = ListLines(text, home);
    TXUserFolders folders;
    for (const Standard& standard : kStandard) {
        QString& folder = folders.*standard.Field;
        // The default goes in first and lines of the list replace it. With home "/home/u" and no
        // documents line the folder is "/home/u/Documents/".
        if (home.startsWith(u'/'))
            folder = QDir::cleanPath(home + u'/' + QLatin1String(standard.Default)) + u'/';
        // The loop runs on after a match, which is what lets the last line of a key win.
        for (const TXListLine& line : lines)
            if (line.Key == QLatin1String(standard.Key))
                folder = line.Folder;
    }
    folders.Listed = FoldersOf(lines);
    return folders;
}

bool UserFolderListReadable(QString* refused) {
    const TXListReading& reading = ReadOnce();
    if (refused)
        *refused = reading.Refused;
    return reading.Refused.isEmpty();
}

const TXUserFolders& UserFolders() {
    return ReadOnce().Folders;
}

// The object behind UserFolders is overwritten in place, so a reference taken earlier shows the
// emptied folders until the next reading.
void ForgetUserFolderList() {
    Reading() = TXListReading();
}

} // namespace XInstall
