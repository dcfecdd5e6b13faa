#include "setup/engine/store_at_start.h"

#include "setup/actions/registry_actions.h"
#include "setup/base/folder_handle.h"
#include "setup/base/xsys_utils.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace XInstall {

namespace {

// Whether nothing is at Path: a folder on the way missing, or a file in its place.
bool NothingAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 &&
           (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

TXStoreAtStart::TXStoreAtStart(uint32_t root)
    : hive_(root == kHKeyLocalMachine ? host::RegistryHive::LocalMachine
                                      : host::RegistryHive::CurrentUser),
      file_(host::Registry::HiveFileName(hive_)) {
    existed_ = !NothingAt(file_);
    lockExisted_ = !NothingAt(host::Registry::LockFileName(hive_));
    if (const std::optional<host::RegistrySave> save = host::Registry::LastSave(hive_))
        lastSave_ = save->Number;
    // The home and the root are never the store's own.
    const QString home = WithoutTrailingSlash(QDir::homePath());
    for (QString folder = WithoutTrailingSlash(ParentFolder(file_));
         !folder.isEmpty() && folder != QStringLiteral("/") && folder != home && NothingAt(folder);
         folder = WithoutTrailingSlash(ParentFolder(folder)))
        missingFolders_ << folder;
}

bool TXStoreAtStart::RemoveWhenLeftEmpty() const {
    if (existed_) {
        if (!lockExisted_)
            host::Registry::RemoveLockFile(hive_);
        return false;
    }
    const std::optional<host::RegistrySave> save = host::Registry::LastSave(hive_);
    if (!save || save->Number <= lastSave_)
        return false;
    // Checked and removed with the store locked, so that no save of another process can be
    // renamed over it in between and go with it.
    const bool removed =
        host::Registry::RemoveHiveFileIf(hive_, [&](const host::RegistryFileRead& read) {
            return quint64(read.status.st_dev) == save->Device &&
                   quint64(read.status.st_ino) == save->Inode && read.text == save->Text &&
                   RegStoreTextHoldsNothing(read.text);
        });
    if (!removed)
        return false;
    for (const QString& made : missingFolders_) {
        const QString parent = ParentFolder(made);
        if (!TXFolderHandle::Open(parent).RemoveEmptyFolder(made.mid(parent.size())))
            break;
    }
    return true;
}

} // namespace XInstall
