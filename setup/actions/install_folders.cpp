/*
 * Judges by path text whether a folder can belong to one installation alone. SharedFolders gathers
 * the folders that hold other things, and IsOwnInstallFolder refuses a folder that equals one of
 * them or lies above one. The list is built anew on every such check. IsBelowFolder uses no list
 * and compares just the two paths it is given.
 */
#include "setup/actions/install_folders.h"

#include "setup/actions/file_actions.h"
#include "setup/base/string_functions.h"
#include "setup/base/user_folder_list.h"
#include "setup/base/xshell_utils.h"
#include "setup/base/xsys_utils.h"

#include <QStandardPaths>
#include <algorithm>

namespace XInstall {

QStringList SharedFolders() {
    const TXPathValues& paths = PathValues();
    QStringList folders{paths.Home,    paths.Desktop, paths.MyDocuments,  paths.MyMusic,
                        paths.AppData, paths.Temp,    paths.ProgramFiles, paths.UserPrograms};
    for (const QString& programs : {paths.ProgramFiles, paths.UserPrograms})
        if (!programs.isEmpty())
            folders << WithTrailingSlash(programs) + QStringLiteral("Uninstall Information/");
    for (int id : {0, 2, 5, 7, 13, 14, 23, 26, 38, 39, 40})
        folders << SpecialFolderPath(id);
    for (auto location :
         {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation})
        folders << QStandardPaths::writableLocation(location);
    const TXUserFolders& user = UserFolders();
    folders << user.Desktop << user.Documents << user.Download << user.Music << user.Pictures
            << user.Videos << user.Templates << user.PublicShare;
    // Every folder of the user's folder list, wherever it puts them, also those the desktop
    // knows no name for.
    folders << user.Listed;
    QStringList result;
    // Both sides carry the slash when compared, so "/home/ann" and "/home/ann/" are kept once.
    for (const QString& folder : folders)
        if (!folder.isEmpty() && !result.contains(WithTrailingSlash(folder)))
            result << WithTrailingSlash(folder);
    return result;
}

bool IsOwnInstallFolder(const QString& folder) {
    if (!IsInstallPath(folder))
        return false;
    const QString own = WithTrailingSlash(folder);
    // The root and every folder directly in it ("/", "/opt/", "/home/" ...).
    if (own.count(u'/') <= 2)
        return false;
    const QStringList shared = SharedFolders();
    // The closing slash makes the prefix match whole folder names: "/srv/an/" is not above
    // "/srv/ann/". A folder below a shared one, such as "/home/ann/app/", still passes.
    return std::none_of(shared.begin(), shared.end(),
                        [&](const QString& s) { return s == own || s.startsWith(own); });
}

bool IsBelowFolder(const QString& path, const QString& folder) {
    const QString base = WithTrailingSlash(folder);
    // The size test keeps a folder from counting as below itself.
    return path.size() > base.size() && path.startsWith(base);
}

} // namespace XInstall
