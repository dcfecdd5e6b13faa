// The user's folder list (user-dirs.dirs) as the installer reads it to know the user's own
// folders: every folder it gives is absolute, cleaned, ends with "/" and is given once, and
// each standard folder is one of them or its default below the home.
#include "setup/actions/file_actions.h"
#include "setup/base/user_folder_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(2 * kUserFolderListLimit))
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList folders =
        UserFolderListFolders(text, QStringLiteral("/nonexistent/corvello-fuzz/home"));
    const auto isFolder = [](const QString& folder) {
        return folder.endsWith(u'/') && (folder == QStringLiteral("/") || IsInstallPath(folder));
    };
    for (qsizetype i = 0; i < folders.size(); ++i)
        if (!isFolder(folders[i]) || folders.indexOf(folders[i]) != i)
            std::abort();
    // The standard folders: each one the list gives, or its default below the home.
    const TXUserFolders user =
        UserFoldersFrom(text, QStringLiteral("/nonexistent/corvello-fuzz/home"));
    for (const QString* folder : {&user.Desktop, &user.Documents, &user.Download, &user.Music,
                                  &user.Pictures, &user.Videos, &user.Templates, &user.PublicShare})
        if (!isFolder(*folder) ||
            (!folders.contains(*folder) &&
             !folder->startsWith(QStringLiteral("/nonexistent/corvello-fuzz/home/"))))
            std::abort();
    if (user.Listed != folders)
        std::abort();
    return 0;
}
