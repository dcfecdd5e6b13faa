/*
 * Decides whether a folder may hold an installation and words the refusal when it may not.
 * CheckInstallFolder runs the tests in a fixed order and returns the first refusal: HOME, then the
 * text of the names, then where the folder lies, and last the links, owners and rights found on
 * disk. The result travels as a TXFolderCheck, whose verdict and paths FolderRefusalReason and
 * InstallFolderRefusal turn into a message. HOME and the file system are read anew on each call,
 * so a result holds only for the moment it was made.
 */
#include "setup/actions/install_folder_check.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/install_folders.h"
#include "setup/base/folder_trust.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <optional>
#include <sys/statvfs.h>
#include <unistd.h>

namespace XInstall {

namespace {

// Path and each folder above it, the root last.
QStringList PathAndParents(const QString& path) {
    // "/home/u/app" gives "/home/u/app", "/home/u", "/home", "/". An empty path gives an empty
    // list.
    QStringList paths;
    QString p = QDir::cleanPath(path);
    while (!p.isEmpty()) {
        paths << p;
        if (p == QLatin1String("/"))
            break;
        const qsizetype slash = p.lastIndexOf(u'/');
        // A slash at 0 ("/home") and no slash at all (-1) both lead to the root, which is what
        // ends the loop.
        p = slash <= 0 ? QStringLiteral("/") : p.left(slash);
    }
    return paths;
}

// The first hidden folder on the way of Folder (absolute, cleaned; below the home folder when
// Folder lies there), with a trailing "/": such folders hold the user's keys, settings and
// other programs' data (~/.ssh, ~/.config, ~/.local). Empty when there is none.
QString HiddenFolderOnTheWay(const QString& folder) {
    const QString home = WithTrailingSlash(QDir::homePath());
    const QString own = WithTrailingSlash(folder);
    // Starting below the home keeps a hidden part in the home's own path from counting. With the
    // home /home/u, "/home/u/.config/app" gives "/home/u/.config/".
    QString current = own.startsWith(home) ? home : QStringLiteral("/");
    for (const QString& part : own.mid(current.size()).split(u'/', Qt::SkipEmptyParts)) {
        current += part + u'/';
        if (part.startsWith(u'.'))
            return current;
    }
    return {};
}

// Path as the user names it: "~/" for the home, no trailing "/".
QString FromHome(const QString& path) {
    const QString home = WithTrailingSlash(QDir::homePath());
    const QString own = WithoutTrailingSlash(path);
    // With the root as home every absolute path would begin with it, so "/opt/app" would turn into
    // "~/opt/app"; it is left as it is. The home itself stays written out too, since its text
    // without the "/" does not start with the home's text with one.
    return home != QLatin1String("/") && own.startsWith(home)
               ? QStringLiteral("~/") + own.mid(home.size())
               : own;
}

// Why HOME cannot name the home: unset, or not an absolute path.
std::optional<TXFolderCheck> HomeRefusal() {
    const QByteArray home = qgetenv("HOME");
    // qgetenv gives the same empty bytes for a variable that is unset and one set to nothing, so
    // both are refused here.
    if (home.isEmpty())
        return TXFolderCheck{TXFolderVerdict::HomeNotSet, QString()};
    if (!home.startsWith('/'))
        return TXFolderCheck{TXFolderVerdict::HomeNotAbsolute, QFile::decodeName(home)};
    return std::nullopt;
}

// What the uninstall command cannot carry in its double quotes, nor a desktop entry's line.
bool HoldsForbiddenCharacter(const QString& path) {
    return std::any_of(path.begin(), path.end(), [](QChar c) {
        return c == u'"' || c == u'$' || c == u'`' || c == u'\\' ||
               c.category() == QChar::Other_Control;
    });
}

// Decoding puts U+FFFD where bytes are no text, so one is enough to refuse. A name that truly
// holds this character is refused as well, because the two cannot be told apart once decoded.
bool HoldsReplacementCharacter(const QString& path) {
    return path.contains(QChar(QChar::ReplacementCharacter));
}

// The home's name decodes to text that encodes back to the bytes it has ($HOME, without a
// trailing "/").
bool HomeNameIsText() {
    QByteArray bytes = qgetenv("HOME");
    // QDir::homePath() carries no trailing "/", so the bytes must lose theirs before the two are
    // compared. At least one byte stays, so "/" remains the root.
    while (bytes.size() > 1 && bytes.endsWith('/'))
        bytes.chop(1);
    return (bytes.isEmpty() ? QByteArray("/") : bytes) == QFile::encodeName(QDir::homePath());
}

// Why Path, once Ending is added (a file's temporary name), would pass the system's limits.
std::optional<TXFolderVerdict> LimitRefusal(const QString& path, const QString& ending) {
    // The limits count bytes, not characters, so the name is encoded before it is measured. The
    // trailing "/" goes first, or Ending would form a part of its own instead of lengthening the
    // last one.
    const QByteArray bytes = QFile::encodeName(WithoutTrailingSlash(path) + ending);
    // PATH_MAX counts the closing NUL and NAME_MAX does not, hence ">=" here and ">" below. With
    // Linux's 4096 and 255, a path of 4095 bytes and a part of 255 bytes still pass.
    if (bytes.size() >= PATH_MAX)
        return TXFolderVerdict::PathTooLong;
    const QList<QByteArray> parts = bytes.split('/');
    if (std::any_of(parts.begin(), parts.end(),
                    [](const QByteArray& part) { return part.size() > NAME_MAX; }))
        return TXFolderVerdict::NameTooLong;
    return std::nullopt;
}

// The first name of a new installation into Folder that its entry could not name or the
// system could not hold.
std::optional<TXFolderCheck> NameRefusal(const QString& folder, const TXInstallNames& names) {
    // Only the folder and the command's paths are tested for these characters; a packaged file may
    // have a "$" in its name.
    for (const QString& path : QStringList{folder} + names.Commands)
        if (HoldsForbiddenCharacter(path))
            return TXFolderCheck{TXFolderVerdict::ForbiddenCharacter, path};
    for (const QStringList* list : {&names.Commands, &names.Files, &names.Folders})
        for (const QString& path : *list)
            if (HoldsReplacementCharacter(path))
                return TXFolderCheck{TXFolderVerdict::UndecodableName, path};
    // The longest temporary name a file is written under: ReplaceFile's, or the log's, whose
    // writer tries one name more.
    const QString temporary = ReplaceFileTemporaryName(QString(), kReplaceAttempts);
    // The command's program and log are measured as files, with the temporary ending, so a name
    // that fits by itself can still be refused.
    for (const QString& path : names.Commands + names.Files)
        if (const auto refusal = LimitRefusal(path, temporary))
            return TXFolderCheck{*refusal, path};
    // Folders are measured by their own names, with no ending added.
    for (const QString& path : QStringList{folder} + names.Folders)
        if (const auto refusal = LimitRefusal(path, QString()))
            return TXFolderCheck{*refusal, path};
    return std::nullopt;
}

// There is no default case, so a compiler that warns about unhandled enumerators points out a new
// refusal. A value that no case names ends as Unreachable, a refusal, and not as Usable.
TXFolderVerdict VerdictOf(TXTrustRefusal refusal) {
    switch (refusal) {
    case TXTrustRefusal::None:
        return TXFolderVerdict::Usable;
    case TXTrustRefusal::OtherOwner:
        return TXFolderVerdict::OtherOwner;
    case TXTrustRefusal::WritableByOthers:
        return TXFolderVerdict::WritableByOthers;
    case TXTrustRefusal::WritableByGroup:
        return TXFolderVerdict::WritableByGroup;
    case TXTrustRefusal::AccessList:
        return TXFolderVerdict::AccessList;
    case TXTrustRefusal::Link:
        return TXFolderVerdict::Link;
    case TXTrustRefusal::NotAFolder:
        return TXFolderVerdict::NotAFolder;
    case TXTrustRefusal::Unreachable:
        break;
    }
    return TXFolderVerdict::Unreachable;
}

// Setup may make Folder: its nearest existing parent is writable.
TXFolderCheck WritableCheck(const QString& folder) {
    // The first part that exists decides, and nothing above it is asked. For "/opt/a/b" with only
    // /opt there, the rights of /opt count.
    for (const QString& part : PathAndParents(folder)) {
        if (!ExistsAsItself(part))
            continue;
        // Making an entry in a folder takes both the right to write it and the right to search it.
        if (::access(QFile::encodeName(part).constData(), W_OK | X_OK) == 0)
            return {};
        // The file system is looked at only after access was denied, to tell a read-only mount
        // from missing rights.
        return {OnReadOnlyFileSystem(part) ? TXFolderVerdict::ReadOnly
                                           : TXFolderVerdict::NotWritable,
                WithTrailingSlash(part)};
    }
    return {TXFolderVerdict::NotWritable, folder};
}

} // namespace

bool IsSystemFolder(const QString& folder) {
    // An uncleaned path could slip past the text comparisons below, so it is refused before them.
    if (!IsInstallPath(folder))
        return true;
    const QString home = WithTrailingSlash(QDir::homePath());
    // The count asks for a home at least two folders deep: "/home/u/" has three slashes and
    // passes, while "/var/" has two and "/" one. For those the list below still decides, so a home
    // of /usr does not open /usr to installations.
    if (home.count(u'/') > 2 && IsBelowFolder(WithTrailingSlash(folder), home))
        return false;
    // The "/" at the end of each root keeps "/etcetera" from matching "/etc/"; Folder gets one
    // below so that "/etc" itself matches.
    static const QStringList roots = {
        QStringLiteral("/bin/"),   QStringLiteral("/boot/"),   QStringLiteral("/dev/"),
        QStringLiteral("/etc/"),   QStringLiteral("/lib/"),    QStringLiteral("/lib32/"),
        QStringLiteral("/lib64/"), QStringLiteral("/libx32/"), QStringLiteral("/proc/"),
        QStringLiteral("/run/"),   QStringLiteral("/sbin/"),   QStringLiteral("/snap/"),
        QStringLiteral("/srv/"),   QStringLiteral("/sys/"),    QStringLiteral("/usr/"),
        QStringLiteral("/var/")};
    const QString own = folder.endsWith(u'/') ? folder : folder + u'/';
    return std::any_of(roots.begin(), roots.end(),
                       [&](const QString& root) { return own.startsWith(root); });
}

bool OnReadOnlyFileSystem(const QString& path) {
    // statvfs fails for a folder that is not there yet, so the walk climbs until one answers. When
    // none does, the result is False.
    for (QString at = path; !at.isEmpty(); at = ParentFolder(at)) {
        struct statvfs fs {};
        if (::statvfs(QFile::encodeName(at).constData(), &fs) == 0)
            return (fs.f_flag & ST_RDONLY) != 0;
    }
    return false;
}

// The path in the result is the folder the trust check names, which may be one on the way and not
// Folder itself.
TXFolderCheck CheckFolderRule(const QString& folder) {
    const TXTrustVerdict verdict = CheckFolderTrust(folder);
    return {VerdictOf(verdict.Refusal), verdict.Folder};
}

QString HomeFormOf(const QString& folder) {
    const QString home = QDir::homePath();
    const QString real = QFileInfo(home).canonicalFilePath();
    // Nothing is to be renamed when the home is the root, does not exist (its canonical path is
    // empty) or is reached through no link.
    if (home == QLatin1String("/") || real.isEmpty() || real == home)
        return folder;
    const QString own = WithTrailingSlash(folder);
    // Comparing with the "/" added keeps "/var/home2/user2" from passing as a folder below
    // "/var/home2/u".
    if (!own.startsWith(WithTrailingSlash(real)))
        return folder;
    // With the home /home2/u and its real path /var/home2/u (12 characters), "/var/home2/u/app"
    // keeps "/app" and becomes "/home2/u/app".
    return home + folder.mid(real.size());
}

TXFolderCheck CheckInstallFolder(const QString& folder, const TXInstallNames* names) {
    // HOME comes first because the later steps build on QDir::homePath(), which falls back to the
    // root when HOME is empty.
    if (const auto refusal = HomeRefusal())
        return *refusal;
    if (!HomeNameIsText())
        return {TXFolderVerdict::UndecodableHome, QDir::homePath()};
    if (HoldsReplacementCharacter(folder))
        return {TXFolderVerdict::UndecodableName, folder};
    if (names)
        if (const auto refusal = NameRefusal(folder, *names))
            return *refusal;
    // IsSystemFolder counts an uncleaned path as a system folder, so past this point Folder is
    // absolute and cleaned, as HiddenFolderOnTheWay requires.
    if (!IsOwnInstallFolder(folder) || IsSystemFolder(folder))
        return {TXFolderVerdict::Shared, folder};
    if (const QString hidden = HiddenFolderOnTheWay(folder); !hidden.isEmpty())
        return {TXFolderVerdict::Hidden, hidden};
    // The home and the folders above it may be links, as with /home leading to /var/home. A link
    // below the home, such as /home/u/data, is refused for "/home/u/data/app".
    const QStringList homeAndParents = PathAndParents(QDir::homePath());
    for (const QString& part : PathAndParents(folder))
        if (!homeAndParents.contains(part) && IsSymbolicLink(part))
            return {TXFolderVerdict::Link, WithTrailingSlash(part)};
    // The installation's folder stands first, so its refusal is reported before that of a
    // command's folder.
    QStringList ruled = {folder};
    // The uninstaller the entry starts lies in a folder no other user may change either.
    if (names)
        for (const QString& command : names->Commands)
            if (IsInstallPath(command) && !ruled.contains(ParentFolder(command)))
                ruled << ParentFolder(command);
    // The comparison with a bare verdict uses TXFolderCheck's operator==, from which C++20 derives
    // "!=".
    for (const QString& each : ruled)
        if (const TXFolderCheck rule = CheckFolderRule(each); rule != TXFolderVerdict::Usable)
            return rule;
    if (const TXFolderCheck writable = WritableCheck(folder); writable != TXFolderVerdict::Usable)
        return writable;
    // Inside the home the check above has said it already.
    const QString home = WithTrailingSlash(QDir::homePath());
    // Without Names no new entry is recorded in the home, so a read-only home does not matter
    // then.
    if (names && !IsBelowFolder(folder, home) && OnReadOnlyFileSystem(home))
        return {TXFolderVerdict::ReadOnlyHome, home};
    if (names)
        return CheckEntryFolders(names->EntryFolders);
    return {};
}

TXFolderCheck CheckEntryFolders(const QStringList& folders) {
    for (const QString& folder : folders) {
        // The name is tested before the rule, because a name with U+FFFD encodes to other bytes
        // and the rule would judge a different folder.
        TXFolderCheck check = HoldsReplacementCharacter(folder)
                                  ? TXFolderCheck{TXFolderVerdict::UndecodableName, folder}
                                  : CheckFolderRule(folder);
        if (check != TXFolderVerdict::Usable) {
            // Path keeps the folder that caused the refusal, while EntryFolder holds the one asked
            // about. InstallFolderRefusal picks its message by whether EntryFolder is set.
            check.EntryFolder = folder;
            return check;
        }
    }
    return {};
}

QString FolderRefusalReason(const TXFolderCheck& check) {
    // Each verdict either returns in the switch or sets the key. A new verdict needs a case here,
    // or the null key would be looked up as an empty text.
    const char* key = nullptr;
    switch (check.Verdict) {
    case TXFolderVerdict::Usable:
    case TXFolderVerdict::Shared:
        return {};
    case TXFolderVerdict::NotWritable:
        key = "ymwnfodxbvrz";
        break;
    case TXFolderVerdict::ReadOnly:
        key = "ymdihlempphf";
        break;
    case TXFolderVerdict::Link:
        key = "ymhtulykeeoq";
        break;
    case TXFolderVerdict::NotAFolder:
        key = "ymyrbpwrpfcx";
        break;
    case TXFolderVerdict::Unreachable:
        key = "ymycijekoxta";
        break;
    case TXFolderVerdict::OtherOwner:
        key = "ympkgwsxsnfp";
        break;
    case TXFolderVerdict::WritableByOthers:
        key = "ymyeoyubdkkv";
        break;
    case TXFolderVerdict::WritableByGroup:
        key = "ymxxjszriywi";
        break;
    case TXFolderVerdict::AccessList:
        key = "ymhxpctvayxb";
        break;
    case TXFolderVerdict::ForbiddenCharacter:
        key = "ymyjrxoqovcu";
        break;
    case TXFolderVerdict::UndecodableName:
        key = "ymbxiymhlbjy";
        break;
    case TXFolderVerdict::UndecodableHome:
        key = "ymcizcglaqxu";
        break;
    case TXFolderVerdict::PathTooLong:
        key = "ymmoxuduhdga";
        break;
    case TXFolderVerdict::NameTooLong:
        key = "ymwaunxalkzj";
        break;
    case TXFolderVerdict::Hidden:
        // This case returns by itself because its path is shown in the home's short form:
        // "/home/u/.config/" reads "~/.config".
        return SafeFormat(LgText(QStringLiteral("ymimrwnllrml")), {FromHome(check.Path)});
    case TXFolderVerdict::HomeNotSet:
        key = "ymarymhtbmhf";
        break;
    case TXFolderVerdict::HomeNotAbsolute:
        key = "ymqsaeotefhl";
        break;
    case TXFolderVerdict::ReadOnlyHome:
        key = "ymlsfugiickd";
        break;
    }
    return SafeFormat(LgText(QLatin1String(key)), {check.Path});
}

QString InstallFolderRefusal(const QString& folder, const TXFolderCheck& check) {
    // The entry folder is asked about first, since the verdict then concerns that folder and the
    // reason is set inside a message naming it.
    if (!check.EntryFolder.isEmpty())
        return SafeFormat(LgText(QStringLiteral("ymsvkqdhwtpo")),
                          {check.EntryFolder, FolderRefusalReason(check)});
    // These two verdicts have an empty reason, so their message takes the folder alone.
    if (check.Verdict == TXFolderVerdict::Shared || check.Verdict == TXFolderVerdict::Usable)
        return SafeFormat(LgText(QStringLiteral("ymhqlrtwdxzo")), {folder});
    return SafeFormat(LgText(QStringLiteral("ympdwostwyov")), {folder, FolderRefusalReason(check)});
}

} // namespace XInstall
