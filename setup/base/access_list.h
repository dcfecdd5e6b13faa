#pragma once
// A folder's access list as the kernel stores it in the "system.posix_acl_access" attribute:
// a 4-byte version (2), then one 8-byte entry per grant {tag u16, permissions u16, id u32},
// all little-endian. The folder rule (setup/base/folder_trust.h) reads from it who besides
// the owner may write in a folder; the attribute is outside data like any file's contents.
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace XInstall {

enum TXAccessTag : uint16_t {
    aclUserObj = 0x01,
    aclUser = 0x02,
    aclGroupObj = 0x04,
    aclGroup = 0x08,
    aclMask = 0x10,
    aclOther = 0x20,
};
inline constexpr uint16_t kAccessWrite = 0x02;

struct TXAccessEntry {
    uint16_t Tag = 0;
    uint16_t Permissions = 0;
    uint32_t Id = 0;
};

// The entries of Blob in their order; nothing when Blob is no access list of this form
// (another version, a size that is no whole number of entries, a tag not listed above).
std::optional<std::vector<TXAccessEntry>> ParseAccessList(const QByteArray& blob);

// Whether the access list Blob lets anyone but the user Uid and his PrivateGroup write: a
// named user or group with the write permission that the mask entry leaves. Root and group 0
// are trusted as the user is: they may change anything anyway. The owner and everyone else
// are in the folder's mode bits. An empty Blob is no list; one that cannot be read counts as
// letting others write.
bool AccessListLetsOthersWrite(const QByteArray& blob, uint32_t uid,
                               std::optional<uint32_t> privateGroup);
// Whether the access list Blob lets the folder's owning group write (its entry as the mask
// leaves it: with a list, the mode's group bits show the mask, not the group); nothing when
// Blob is no list, whose mode's group bits say it.
std::optional<bool> OwningGroupMayWrite(const QByteArray& blob);

} // namespace XInstall
