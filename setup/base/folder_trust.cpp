#include "setup/base/folder_trust.h"

#include "setup/base/access_list.h"
#include "setup/base/descriptor.h"
#include "setup/base/xsys_utils.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace XInstall {

namespace {

constexpr uint32_t kRoot = 0;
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
    if (groupWrites && folder.Group != user.PrivateGroup)
        return TXTrustRefusal::WritableByGroup;
    return TXTrustRefusal::None;
}

std::optional<QByteArray> AccessListOf(int fd) {
    // The list may change between asking its size and reading it: ask again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, kAccessListAttribute, nullptr, 0);
        if (size >= 0) {
            QByteArray blob(size, '\0');
            const ssize_t read = ::fgetxattr(fd, kAccessListAttribute, blob.data(), size_t(size));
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

TXFolderFacts FactsOf(int fd, const QString& path) {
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
    facts.AccessList = AccessListOf(fd);
    return facts;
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
    const QByteArray name = user->pw_name;
    const gid_t gid = user->pw_gid;
    std::vector<char> groupBuffer(16384);
    group gr{};
    group* found = nullptr;
    while (::getgrgid_r(gid, &gr, groupBuffer.data(), groupBuffer.size(), &found) == ERANGE)
        groupBuffer.resize(groupBuffer.size() * 2);
    if (!found || name != found->gr_name)
        return std::nullopt;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (name != *member)
            return std::nullopt;
    return gid;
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
        // Another may add entries to a sticky folder but not rename or remove the user's.
        const bool ownBelow =
            i + 1 < chain.size() && (!chain[i + 1].Exists || chain[i + 1].Owner == user.Uid);
        if ((folder.Mode & S_ISVTX) && ownBelow)
            continue;
        return {write, folder.Path};
    }
    return {};
}

TXUserFacts CurrentUserFacts() {
    // Looked up once: every step of an installation asks again.
    static const TXUserFacts user{::geteuid(), PrivateGroupOf(::geteuid())};
    return user;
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
    TXDescriptor fd(
        ::open(QFile::encodeName(current).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return {TXTrustRefusal::Unreachable, WithTrailingSlash(current)};
    std::vector<TXFolderFacts> chain{FactsOf(fd.get(), current)};
    for (const QString& part : path.mid(current.size()).split(u'/', Qt::SkipEmptyParts)) {
        current = WithTrailingSlash(current) + part;
        if (!chain.back().Exists) {
            chain.push_back({WithTrailingSlash(current), false});
            continue;
        }
        const QByteArray name = QFile::encodeName(part);
        TXDescriptor next(
            ::openat(fd.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) {
            const int error = errno;
            if (error != ENOENT)
                return {OpenRefusal(fd.get(), name, error), WithTrailingSlash(current)};
            chain.push_back({WithTrailingSlash(current), false});
            continue;
        }
        chain.push_back(FactsOf(next.get(), current));
        fd = std::move(next);
    }
    return JudgeFolders(chain, CurrentUserFacts());
}

} // namespace XInstall
