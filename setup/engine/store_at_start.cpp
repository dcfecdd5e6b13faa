#include "setup/engine/store_at_start.h"

#include "setup/actions/registry_actions.h"
#include "setup/base/checked_file.h"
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

// Whether a hive file's Text holds no key and no value.
bool HoldsNothing(const QByteArray& text) {
    host::RegistryKeyNode root;
    const host::RegistryParseResult parsed = host::ParseRegistryFile(text, root);
    return parsed.headerOk && parsed.badLines == 0 && root.values.isEmpty() &&
           root.subkeys.isEmpty();
}

} // namespace

TXStoreAtStart::TXStoreAtStart(uint32_t root)
    : hive_(root == kHKeyLocalMachine ? host::RegistryHive::LocalMachine
                                      : host::RegistryHive::CurrentUser),
      file_(host::Registry::HiveFileName(hive_)) {
    existed_ = !NothingAt(file_);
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
    if (existed_)
        return false;
    const std::optional<host::RegistrySave> save = host::Registry::LastSave(hive_);
    if (!save || save->Number <= lastSave_)
        return false;
    QByteArray text;
    TXFileIdentity identity;
    if (ReadCheckedFile(file_, host::kRegistryFileLimit, TXFileCheck::OwnFileItself, text,
                        &identity) != TXFileRead::Read ||
        identity != TXFileIdentity{save->Device, save->Inode} || text != save->Text ||
        !HoldsNothing(text))
        return false;
    const QString folder = ParentFolder(file_);
    if (!TXFolderHandle::Open(folder).RemoveFile(file_.mid(folder.size())))
        return false;
    for (const QString& made : missingFolders_) {
        const QString parent = ParentFolder(made);
        if (!TXFolderHandle::Open(parent).RemoveEmptyFolder(made.mid(parent.size())))
            break;
    }
    return true;
}

} // namespace XInstall
