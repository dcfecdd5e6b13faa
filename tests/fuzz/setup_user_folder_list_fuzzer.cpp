// The user's folder list (user-dirs.dirs) as the installer reads it to know the user's own
// folders: every folder it gives is absolute, cleaned, ends with "/" and is given once.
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
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString& folder = folders[i];
        if (!folder.endsWith(u'/') || (folder != QStringLiteral("/") && !IsInstallPath(folder)) ||
            folders.indexOf(folder) != i)
            std::abort();
    }
    return 0;
}
