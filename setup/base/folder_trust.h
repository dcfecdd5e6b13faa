#pragma once
// The folder rule: no other user can change the folders an installation works in. Inside the
// home every folder from the installation's folder up to the home itself is looked at,
// outside it every folder up to the root; the folders above the home are the user's as the
// system gives them to him. A folder is refused when it is owned by neither the user nor
// root, when everyone may write in it, when a group may that is not the user's private group
// (his primary group, named after him, with no other member listed), or when its access list
// lets anyone else write. A sticky folder (whose entries only their owners may rename or
// remove) is accepted on the way all the same where the folder below it is the user's own, or
// is not there yet: the installer makes it, and it is judged like any other once made.
//
// JudgeFolders is the rule over the folders' facts; CheckFolderTrust gathers them on handles,
// each folder opened from the one above it without following a link (the home itself may be
// reached through one, as the user has it), and judges them.
#include <QByteArray>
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

// The user running the program (looked up once): his uid and his private group, when he has
// one.
TXUserFacts CurrentUserFacts();

// The rule over Folder (absolute, in its cleaned form) as the folders stand now.
TXTrustVerdict CheckFolderTrust(const QString& folder);

} // namespace XInstall
