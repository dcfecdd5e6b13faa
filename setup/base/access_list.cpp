/*
 * Decodes an access list blob and answers two questions from it: whether the owning group may
 * write, and whether somebody besides the given user may. Both answers rest on ParseAccessList,
 * which gives the whole list or nothing, and both cut an entry's permissions by the mask before
 * testing the write bit. They part on a blob that cannot be read: the first gives no answer, the
 * second says yes.
 */
#include "setup/base/access_list.h"

#include <QtEndian>
#include <algorithm>

namespace XInstall {

namespace {

constexpr uint32_t kAccessListVersion = 2;
constexpr qsizetype kHeaderSize = 4;
constexpr qsizetype kEntrySize = 8;
// Root's uid, and the id of its group 0.
constexpr uint32_t kRoot = 0;

bool IsKnownTag(uint16_t tag) {
    return tag == aclUserObj || tag == aclUser || tag == aclGroupObj || tag == aclGroup ||
           tag == aclMask || tag == aclOther;
}

} // namespace

std::optional<std::vector<TXAccessEntry>> ParseAccessList(const QByteArray& blob) {
    // The first test keeps the four-byte version read in bounds, the second keeps the loop on
    // whole entries: 20 bytes hold two, 21 are refused, and a bare header gives an empty list.
    if (blob.size() < kHeaderSize || (blob.size() - kHeaderSize) % kEntrySize != 0)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(blob.constData());
    if (qFromLittleEndian<uint32_t>(bytes) != kAccessListVersion)
        return std::nullopt;
    std::vector<TXAccessEntry> entries;
    entries.reserve(size_t((blob.size() - kHeaderSize) / kEntrySize));
    for (qsizetype at = kHeaderSize; at < blob.size(); at += kEntrySize) {
        const TXAccessEntry entry{qFromLittleEndian<uint16_t>(bytes + at),
                                  qFromLittleEndian<uint16_t>(bytes + at + 2),
                                  qFromLittleEndian<uint32_t>(bytes + at + 4)};
        if (!IsKnownTag(entry.Tag))
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

namespace {

// The permissions the mask entry leaves the named entries and the owning group; all when
// there is none.
uint16_t MaskOf(const std::vector<TXAccessEntry>& entries) {
    for (const TXAccessEntry& e : entries)
        if (e.Tag == aclMask)
            return e.Permissions;
    // All bits set, so that and-ing with it changes nothing.
    return 0xFFFF;
}

} // namespace

std::optional<bool> OwningGroupMayWrite(const QByteArray& blob) {
    const auto entries = blob.isEmpty() ? std::nullopt : ParseAccessList(blob);
    if (!entries)
        return std::nullopt;
    const uint16_t mask = MaskOf(*entries);
    for (const TXAccessEntry& e : *entries)
        if (e.Tag == aclGroupObj)
            return (e.Permissions & mask & kAccessWrite) != 0;
    return std::nullopt;
}

bool AccessListLetsOthersWrite(const QByteArray& blob, uint32_t uid,
                               std::optional<uint32_t> privateGroup) {
    if (blob.isEmpty())
        return false;
    const auto entries = ParseAccessList(blob);
    if (!entries)
        return true;
    const uint16_t mask = MaskOf(*entries);
    return std::any_of(entries->begin(), entries->end(), [&](const TXAccessEntry& e) {
        // Without a private group, a named group other than group 0 counts as someone else.
        const bool someoneElse =
            (e.Tag == aclUser && e.Id != uid && e.Id != kRoot) ||
            (e.Tag == aclGroup && e.Id != kRoot && (!privateGroup || e.Id != *privateGroup));
        // Permissions 7 under a mask of 5 give 7 & 5 & 2 = 0: no write.
        return someoneElse && (e.Permissions & mask & kAccessWrite) != 0;
    });
}

} // namespace XInstall
