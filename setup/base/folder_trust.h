#pragma once
// The folder rule: no other user can change the folders an installation works in. Inside the
// home every folder from the installation's folder up to the home itself is looked at,
// outside it every folder up to the root; the folders above the home are the user's as the
// system gives them to him. A folder is refused when it is owned by neither the user nor
// root, when everyone may write in it, when a group may that is neither the user's private
// group (named after him, with no other account having it as primary group or listed as its
// member) nor root's group 0, or when its access list lets anyone else write. Root, and group
// 0, are trusted wherever they stand: they may change any folder anyway. A sticky folder
// (whose entries only their owners may rename or remove) is accepted on the way all the same
// where the folder below it is the user's own or root's, or is not there yet: the installer
// makes it, and it is judged like any other once made.
//
// JudgeFolders is the rule over the folders' facts; CheckFolderTrust gathers them on handles,
// each folder opened from the one above it without following a link (the home itself may be
// reached through one, as the user has it), and judges them. A folder the user may only pass
// through (root's 0711) is opened as a path alone and judged by its owner, mode and access
// list all the same.
#include "setup/base/account_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace XInstall {

struct TXFolderFacts {
    // With a trailing "/".
    QString Path;
    // A folder not there yet is the installer's to make: nothing else about it is known.
    bool Exists = false;
    uint32_t Owner = 0;
    uint32_t Group = 0;
    // The permission bits with the sticky bit (st_mode & 07777).
    uint32_t Mode = 0;
    // Its "system.posix_acl_access" attribute (setup/base/access_list.h): empty when it has
    // none, nothing when it could not be read.
    std::optional<QByteArray> AccessList = QByteArray();
};

struct TXUserFacts {
    uint32_t Uid = 0;
    std::optional<uint32_t> PrivateGroup;
};

enum class TXTrustRefusal {
    None,
    OtherOwner,
    WritableByOthers,
    WritableByGroup,
    AccessList,
    // Found while gathering: a link or a file where a folder of the way should be, or a
    // folder that cannot be opened.
    Link,
    NotAFolder,
    Unreachable,
};

struct TXTrustVerdict {
    TXTrustRefusal Refusal = TXTrustRefusal::None;
    // The folder refused, with a trailing "/".
    QString Folder;
};

// The rule over Chain, the folders from the top (the home or the root) down to the
// installation's folder: the first folder it refuses and why.
TXTrustVerdict JudgeFolders(const std::vector<TXFolderFacts>& chain, const TXUserFacts& user);

// A user's primary group as the system names it.
struct TXGroupFacts {
    uint32_t Gid = 0;
    QByteArray Name;
    QList<QByteArray> Members;
};

// Whether Group, the primary group of User (an account of the local account file or of the
// system's account services), is his alone: named after him, no other account of Accounts
// has it as primary group, and no other user is listed as its member.
bool IsPrivateGroup(const TXAccount& user, const TXGroupFacts& group,
                    const std::vector<TXAccount>& accounts);

// The user running the program (looked up once for each local account file,
// setup/base/account_file.h): his uid and his private group, when he has one. Without the
// local account file no group is taken as his alone.
TXUserFacts CurrentUserFacts();

// The rule over Folder (absolute, in its cleaned form) as the folders stand now.
TXTrustVerdict CheckFolderTrust(const QString& folder);

} // namespace XInstall
