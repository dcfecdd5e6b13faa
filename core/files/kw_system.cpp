/*
 * Collects the system's folders and names once, when the object is initialized, and serves them as
 * path macros. Initialized registers ExpandMacros with the path macro list and the destructor
 * takes it out again, so the list does not keep a method of a dead object. Opening goes one way:
 * SendMail and OpenDocument end in ShellExecute, which passes on to the desktop only what
 * ShellTarget returns. StartupSystem must run before KWSystem is used.
 */
#include "core/files/kw_system.h"

#include "core/base/singleton.h"
#include "core/base/text_compare.h"
#include "core/files/file_routines.h"
#include "core/files/path_macros.h"
#include "core/text/text_replace.h"
#include "host/shell.h"
#include "host/system_folders.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace XCore {

X_DEFINE_CLASS(TXKWSystem)

namespace {

TXSingleton<TXKWSystem> instance;

// Folder, else the first environment variable that is set, with a trailing "/".
QString FirstFolder(QString folder, std::initializer_list<const char*> variables) {
    // The variables count only while the folder is still empty, so their order is their rank: with
    // no folder, TMP unset and TEMP "/var/t", the result is "/var/t/".
    for (const char* variable : variables)
        if (folder.isEmpty())
            folder = qEnvironmentVariable(variable);
    return folder.isEmpty() ? QString() : AddPathDelimiter(folder);
}

bool HasScheme(const QString& text, const char* scheme) {
    const QString prefix = QString::fromLatin1(scheme);
    return text.size() > prefix.size() && SameTextAscii(text.left(prefix.size()), prefix);
}

bool IsAddress(const QString& text) {
    return HasScheme(text, "http://") || HasScheme(text, "https://") || HasScheme(text, "mailto:");
}

// Files whose desktop handler starts them as programs whatever their mode bits.
bool IsLauncherType(const QString& path) {
    static const QStringList suffixes{"desktop", "jar", "exe", "msi", "com",
                                      "bat",     "cmd", "sh",  "run", "appimage"};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

bool IsOpenableFile(const QString& path) {
    struct stat st {};
    // stat follows links, so the type and mode bits of a link's target decide, while the suffix is
    // taken from the name given.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // One execute bit, for owner, group or others, is enough to refuse the file.
    return (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0 && !IsLauncherType(path);
}

} // namespace

TXKWSystem::~TXKWSystem() {
    // The list compares code and object, so a newly built method value finds the registered one.
    UnregisterPathMacro(TXPathMacroFunction(this, &TXKWSystem::ExpandMacros));
}

void TXKWSystem::Initialized() {
    RegisterPathMacro(TXPathMacroFunction(this, &TXKWSystem::ExpandMacros));
    WindowsDir = host::WindowsFolderStandIn();
    SystemDir = host::SystemFolderStandIn();
    TempDir = FirstFolder(host::TempFolder(), {"TMP", "TEMP", "HOME"});
    // Set before the home, application data, music and pictures folders, which fall back to it.
    MyDocumentsDir = GetSpecialFolderPath(host::sfPersonal);
    ProgramFilesDir = host::SystemFolderPath(host::sfProgramFiles, false);
    if (ProgramFilesDir.isEmpty())
        ProgramFilesDir = QStringLiteral("/opt/");
    HomeDir = FirstFolder(host::HomeFolder(), {});
    if (HomeDir.isEmpty())
        HomeDir = MyDocumentsDir;
    // Built from HomeDir, so it must come after the fallback above.
    UserProgramsDir = HomeDir + QStringLiteral("Programs/");
    DesktopDir = GetSpecialFolderPath(host::sfDesktop);
    AppDataDir = GetSpecialFolderPath(host::sfAppData);
    if (AppDataDir.isEmpty())
        AppDataDir = MyDocumentsDir;
    MyMusicDir = GetSpecialFolderPath(host::sfMyMusic);
    if (MyMusicDir.isEmpty())
        MyMusicDir = MyDocumentsDir + QStringLiteral("My Music/");
    MyPicturesDir = GetSpecialFolderPath(host::sfMyPictures);
    if (MyPicturesDir.isEmpty())
        MyPicturesDir = MyDocumentsDir + QStringLiteral("My Pictures/");
    ComputerName = host::ComputerName();
    UserName = host::UserName();
}

QString TXKWSystem::ExpandMacros(const QString& text) {
    const std::pair<const char*, const QString*> table[] = {
        {"<win>", &WindowsDir},
        {"<sys>", &SystemDir},
        {"<tmp>", &TempDir},
        {"<pf>", &ProgramFilesDir},
        {"<wpf>", &UserProgramsDir},
        {"<home>", &HomeDir},
        {"<desk>", &DesktopDir},
        {"<appdata>", &AppDataDir},
        {"<mydoc>", &MyDocumentsDir},
        {"<mymusic>", &MyMusicDir},
        {"<mypictures>", &MyPicturesDir},
        {"<com>", &ComputerName},
        {"<user>", &UserName},
    };
    // The macros are replaced one after another in table order, so a macro inside an inserted
    // value is expanded only if its row comes later. Folder values end with "/", so "<tmp>a.txt"
    // with "/tmp/" gives "/tmp/a.txt".
    QString result = text;
    for (const auto& [macro, value] : table)
        result.replace(QLatin1String(macro), *value, Qt::CaseSensitive);
    return result;
}

bool TXKWSystem::ShellExecute(int verb, const QString& fileName, const QString& parameters,
                              const QString&) {
    if (!parameters.isEmpty())
        return false;
    const QString target = ShellTarget(verb, fileName);
    return !target.isEmpty() && host::ShellOpen(target);
}

bool TXKWSystem::SendMail(const QString& address) {
    // An empty address becomes a bare "mailto:", which ShellTarget refuses, so the result is
    // False.
    return OpenDocument(address.contains(QStringLiteral("mailto:"))
                            ? address
                            : QStringLiteral("mailto:") + address);
}

QString ShellTarget(int verb, const QString& fileName, const QString& directory) {
    if (verb != svOpen && verb != svExplore)
        return QString();
    QString target = fileName.startsWith(u'"') ? Dequote(fileName) : fileName;
    if (target.isEmpty())
        return QString();
    // Addresses are settled before the path checks, since they do not start with "/" and would be
    // taken for relative names.
    if (verb == svOpen && IsAddress(target))
        return target;
    if (!target.startsWith(u'/')) {
        // The folder must itself be absolute, so the process's current folder never decides what
        // is opened: "a.txt" in "/home/u" becomes "/home/u/a.txt", but in "docs" it is refused.
        if (!directory.startsWith(u'/'))
            return QString();
        target = AddPathDelimiter(directory) + target;
    }
    if (IsExistingDir(target) || (verb == svOpen && IsOpenableFile(target)))
        return target;
    return QString();
}

QString GetSpecialFolderPath(int csidl) {
    return host::SystemFolderPath(csidl, true);
}

TXKWSystem* KWSystem() {
    return instance.Get();
}

void StartupSystem() {
    instance.Startup();
}

void ShutdownSystem() {
    instance.Shutdown();
}

} // namespace XCore
