#include "setup/base/folder_trust.h"

#include "setup/base/access_list.h"
#include "setup/base/descriptor.h"
#include "setup/base/xsys_utils.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace XInstall {

namespace {

constexpr uint32_t kRoot = 0;
constexpr uint32_t kRootGroup = 0;
constexpr char kAccessListAttribute[] = "system.posix_acl_access";

// What in Folder's facts lets someone else write in it; None when nothing does.
TXTrustRefusal WriteRefusal(const TXFolderFacts& folder, const TXUserFacts& user) {
    if (folder.Mode & S_IWOTH)
        return TXTrustRefusal::WritableByOthers;
    if (!folder.AccessList ||
        AccessListLetsOthersWrite(*folder.AccessList, user.Uid, user.PrivateGroup))
        return TXTrustRefusal::AccessList;
    const bool groupWrites =
        OwningGroupMayWrite(*folder.AccessList).value_or((folder.Mode & S_IWGRP) != 0);
    if (groupWrites && folder.Group != user.PrivateGroup && folder.Group != kRootGroup)
        return TXTrustRefusal::WritableByGroup;
    return TXTrustRefusal::None;
}

// The access list through Get, which reads the attribute into a buffer of the size given
// (asking for the size with none) as getxattr does.
std::optional<QByteArray> AccessListThrough(const std::function<ssize_t(void*, size_t)>& get) {
    // The list may change between asking its size and reading it: ask again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size >= 0) {
            QByteArray blob(size, '\0');
            const ssize_t read = get(blob.data(), size_t(size));
            if (read >= 0)
                return blob.left(read);
        }
        if (errno == ENODATA || errno == ENOTSUP)
            return QByteArray();
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// The access list of the folder open as Fd. A folder open as a path alone has no attributes
// to read through its handle (EBADF): its list is read through the process's own name for
// the handle in /proc, which leads to the very folder; nothing without /proc.
std::optional<QByteArray> AccessListOf(int fd, bool pathOnly) {
    if (!pathOnly)
        return AccessListThrough([fd](void* buffer, size_t size) {
            return ::fgetxattr(fd, kAccessListAttribute, buffer, size);
        });
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    return AccessListThrough([&name](void* buffer, size_t size) {
        return ::getxattr(name.constData(), kAccessListAttribute, buffer, size);
    });
}

// Whether the folder open as a path alone as Fd can be named through /proc.
bool NamedInProc(int fd) {
    struct stat named {
    }, held{};
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    return ::stat(name.constData(), &named) == 0 && ::fstat(fd, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

TXFolderFacts FactsOf(int fd, const QString& path, bool pathOnly) {
    TXFolderFacts facts;
    facts.Path = WithTrailingSlash(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Known to be there, nothing known about it: judged as a stranger's.
        facts.Exists = true;
        facts.Owner = uint32_t(-1);
        return facts;
    }
    facts.Exists = true;
    facts.Owner = st.st_uid;
    facts.Group = st.st_gid;
    facts.Mode = st.st_mode & 07777;
    facts.AccessList = AccessListOf(fd, pathOnly);
    return facts;
}

// Name in the folder At (AT_FDCWD: a path), opened as a folder with Follow (0 or
// O_NOFOLLOW). A folder the user may pass through but not list is opened as a path alone,
// with PathOnly set: the folders below are opened from it all the same.
int OpenFolderAt(int at, const QByteArray& name, int follow, bool& pathOnly) {
    pathOnly = false;
    const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | follow);
    if (fd >= 0 || errno != EACCES)
        return fd;
    const int path = ::openat(at, name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | follow);
    pathOnly = path >= 0;
    return path;
}

// Why Name in the folder Parent could not be opened as a folder (Error the errno value).
TXTrustRefusal OpenRefusal(int parent, const QByteArray& name, int error) {
    struct stat st {};
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            return TXTrustRefusal::Link;
        if (!S_ISDIR(st.st_mode))
            return TXTrustRefusal::NotAFolder;
    }
    return error == ELOOP ? TXTrustRefusal::Link : TXTrustRefusal::Unreachable;
}

std::optional<uint32_t> PrivateGroupOf(uint32_t uid) {
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* user = nullptr;
    while (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &user) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!user)
        return std::nullopt;
    const TXAccount account{user->pw_name, uid, user->pw_gid};
    std::vector<char> groupBuffer(16384);
    group gr{};
    group* found = nullptr;
    while (::getgrgid_r(account.Gid, &gr, groupBuffer.data(), groupBuffer.size(), &found) == ERANGE)
        groupBuffer.resize(groupBuffer.size() * 2);
    if (!found)
        return std::nullopt;
    TXGroupFacts facts{account.Gid, found->gr_name, {}};
    for (char** member = found->gr_mem; member && *member; ++member)
        facts.Members << QByteArray(*member);
    const auto accounts = LocalAccounts();
    if (!accounts || !IsPrivateGroup(account, facts, *accounts))
        return std::nullopt;
    return account.Gid;
}

} // namespace

TXTrustVerdict JudgeFolders(const std::vector<TXFolderFacts>& chain, const TXUserFacts& user) {
    for (size_t i = 0; i < chain.size() && chain[i].Exists; ++i) {
        const TXFolderFacts& folder = chain[i];
        if (folder.Owner != user.Uid && folder.Owner != kRoot)
            return {TXTrustRefusal::OtherOwner, folder.Path};
        const TXTrustRefusal write = WriteRefusal(folder, user);
        if (write == TXTrustRefusal::None)
            continue;
        // Another may add entries to a sticky folder but not rename or remove the user's, nor
        // root's.
        const bool ownBelow =
            i + 1 < chain.size() &&
            (!chain[i + 1].Exists || chain[i + 1].Owner == user.Uid || chain[i + 1].Owner == kRoot);
        if ((folder.Mode & S_ISVTX) && ownBelow)
            continue;
        return {write, folder.Path};
    }
    return {};
}

bool IsPrivateGroup(const TXAccount& user, const TXGroupFacts& group,
                    const std::vector<TXAccount>& accounts) {
    if (group.Gid != user.Gid || group.Name != user.Name)
        return false;
    for (const QByteArray& member : group.Members)
        if (member != user.Name)
            return false;
    for (const TXAccount& account : accounts) {
        const bool someoneElse = account.Name != user.Name || account.Uid != user.Uid;
        if (someoneElse && account.Gid == group.Gid)
            return false;
    }
    return true;
}

TXUserFacts CurrentUserFacts() {
    // Looked up once for the account file read: every step of an installation asks again.
    static std::mutex lock;
    static std::optional<std::pair<QString, TXUserFacts>> looked;
    const std::lock_guard<std::mutex> guard(lock);
    const QString accountFile = LocalAccountFile();
    if (!looked || looked->first != accountFile)
        looked.emplace(accountFile, TXUserFacts{::geteuid(), PrivateGroupOf(::geteuid())});
    return looked->second;
}

TXTrustVerdict CheckFolderTrust(const QString& folder) {
    const QString path = WithoutTrailingSlash(folder);
    if (!path.startsWith(u'/'))
        return {TXTrustRefusal::Unreachable, folder};
    const QString home = QDir::homePath();
    const bool inHome =
        home != QLatin1String("/") && (path == home || path.startsWith(home + u'/'));
    QString current = inHome ? home : QStringLiteral("/");
    // The home as the user reaches it, links and all; every folder below without a link.
    bool pathOnly = false;
    TXDescriptor fd(OpenFolderAt(AT_FDCWD, QFile::encodeName(current), 0, pathOnly));
    // Without /proc the access list of a folder open as a path alone cannot be read.
    const auto unreadable = [&] { return pathOnly && !NamedInProc(fd.get()); };
    if (fd.get() < 0 || unreadable())
        return {TXTrustRefusal::Unreachable, WithTrailingSlash(current)};
    std::vector<TXFolderFacts> chain{FactsOf(fd.get(), current, pathOnly)};
    for (const QString& part : path.mid(current.size()).split(u'/', Qt::SkipEmptyParts)) {
        current = WithTrailingSlash(current) + part;
        if (!chain.back().Exists) {
            chain.push_back({WithTrailingSlash(current), false});
            continue;
        }
        const QByteArray name = QFile::encodeName(part);
        TXDescriptor next(OpenFolderAt(fd.get(), name, O_NOFOLLOW, pathOnly));
        if (next.get() < 0) {
            const int error = errno;
            if (error != ENOENT)
                return {OpenRefusal(fd.get(), name, error), WithTrailingSlash(current)};
            chain.push_back({WithTrailingSlash(current), false});
            continue;
        }
        fd = std::move(next);
        if (unreadable())
            return {TXTrustRefusal::Unreachable, WithTrailingSlash(current)};
        chain.push_back(FactsOf(fd.get(), current, pathOnly));
    }
    return JudgeFolders(chain, CurrentUserFacts());
}

} // namespace XInstall
