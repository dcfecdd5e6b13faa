/*
 * Locates, reads and writes header tables and group data. Payloads lie back to back after a
 * header's table, so a payload's position is a running sum of the stored sizes before it. Reading
 * checks the bytes against a CRC held in the record body, and writing computes that CRC before the
 * body is encoded.
 */
#include "core/container/container_objects.h"

#include "core/container/crc32.h"
#include "core/container/r_stream.h"
#include "core/container/sections.h"
#include "core/errors/thread_errors.h"

namespace XCore {

X_DEFINE_CLASS(TXRHeaderObject)
X_DEFINE_CLASS(TXRGroupObject)
X_DEFINE_CLASS(TXQHeaderObject)
X_DEFINE_CLASS(TXQGroupObject)

int64_t TXRHeaderObject::PayloadPos(int index) const {
    // With Pos 200, Count 2 and sizes 10 and 20, the payloads start at 200 + 36 + 32 = 268, entry
    // 1 is at 278 and index 2 gives the end, 298.
    int64_t pos = PayloadStart();
    for (int i = 0; i < index && size_t(i) < Entries.size(); ++i) {
        const int64_t size = Entries[size_t(i)].Size;
        if (size < 0 || __builtin_add_overflow(pos, size, &pos))
            return -1;
    }
    return pos;
}

int64_t TXRHeaderObject::TotalSize() const {
    const int64_t end = PayloadPos(int(Entries.size()));
    return end < 0 ? -1 : end - Pos;
}

bool TXQHeaderObject::ReadEntries(TXRStream& container) {
    // Count has 16 bits, so this is at most 65535 * 16 = 1048560 bytes.
    const int64_t tableSize = kEntrySize * Body.Count;
    const int64_t at = Pos + kHeaderRecordSize;
    Entries.clear();
    // The table is sized by Count only once it is known to lie inside the stream.
    if (at > container.RelativeSize() - tableSize) {
        SetThreadError(xecRead);
        return false;
    }
    const QByteArray table = container.ReadAt(at, tableSize);
    Entries.resize(Body.Count);
    for (int i = 0; i < Body.Count; ++i)
        Entries[size_t(i)] = DecodeEntry(table.constData() + qsizetype(i) * kEntrySize);
    if (UpdateCRC32(0, table.constData(), uint64_t(table.size())) != Body.TableCRC) {
        SetThreadError(xecChecksumMismatch);
        return false;
    }
    return true;
}

bool TXQHeaderObject::WriteEntries(TXRStream& container) {
    const QByteArray table = EncodeEntries(Entries.data(), int(Entries.size()));
    // TableCRC is part of the body, so it must be set before Body.Encode runs.
    Body.TableCRC = UpdateCRC32(0, table.constData(), uint64_t(table.size()));
    container.WriteAt(Pos, MakeRecord(container.HeaderTag, Body.Encode()) + table);
    return true;
}

bool TXQGroupObject::ReadData(TXRStream& container, IXWorker* worker) {
    return ReadStreamSectionCheckCRC(container.Stream(), Body.DataCRC, &Data,
                                     container.Base + Pos + kGroupRecordSize, Body.StoredSize, true,
                                     worker, false, container.InflateLimit);
}

bool TXQGroupObject::WriteData(TXRStream& container, IXWorker* worker) {
    // Group data is always compressed at the default level, whatever the container's.
    host::MemoryStream packed;
    int64_t offset = 0;
    // The record precedes the data in the container but holds its CRC and stored size, so the data
    // is packed into memory first. A failed packing leaves the container untouched.
    int64_t stored = 0;
    if (!WriteWholeStreamSectionCRC(&packed, Body.DataCRC, offset, stored, &Data, 2, worker, false))
        return false;
    Body.StoredSize = stored;
    container.WriteAt(Pos, MakeRecord(container.GroupTag, Body.Encode()) + packed.Data());
    return true;
}

TXRGroupObject* TXRGroupList::FindByID(int32_t groupID) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Body.GroupID == groupID)
            return Items(i);
    return nullptr;
}

TXRGroupObject* TXRGroupList::FindByName(const QByteArray& name) {
    // Stored names are cut to this length, so a longer name could not match uncut.
    const QByteArray key = name.left(kShortNameLength);
    // IndexOf compares pointers only, which shows that current_ is still listed before it is
    // dereferenced.
    if (current_ && IndexOf(current_) >= 0 && current_->Body.Name == key)
        return current_;
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Body.Name == key) {
            current_ = Items(i);
            return current_;
        }
    }
    return nullptr;
}

int32_t TXRGroupList::NextGroupID(int32_t floor) const {
    // 64 bits keep INT32_MAX + 1 from wrapping before the cap below. IDs 3 and 7 give 8, or 10
    // with a floor of 10.
    int64_t next = std::max(floor, 1);
    for (int i = 0; i < Count(); ++i)
        next = std::max<int64_t>(next, int64_t(Items(i)->Body.GroupID) + 1);
    return int32_t(std::min<int64_t>(next, INT32_MAX));
}

} // namespace XCore
