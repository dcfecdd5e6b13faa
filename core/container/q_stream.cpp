/*
 * Reads, extends and copies a container built as a file header and a chain of links, each giving
 * the position just past the record that follows it, up to an end record. Scan walks the chain and
 * fills Groups. New records go in at ChainPos: a group in one WriteGroup call, a header through
 * BeginHeader, one AddItem or AddStreamItem per entry in table order, then EndHeader. A record's
 * link is written after its contents, so until then the chain still ends where it did. Pack copies
 * the valid, undeleted records to another stream under new links.
 */
#include "core/container/q_stream.h"

#include "core/container/crc32.h"
#include "core/container/worker_progress.h"
#include "core/container/zlib_streams.h"
#include "core/errors/thread_errors.h"
#include "host/exceptions.h"

namespace XCore {

X_DEFINE_CLASS(TXQStream)

namespace {

uint32_t tagOf(uint16_t base, char first, char second) {
    // The base fills the low 16 bits and the letters the two bytes above. Base 0x1234 with 'F' and
    // 'Q' gives 0x51461234, stored as 34 12 46 51.
    return uint32_t(base) + (uint32_t(uint8_t(first)) << 16) + (uint32_t(uint8_t(second)) << 24);
}

bool bodyMatches(const QByteArray& record) {
    // Expects the whole record: the stored CRC is at offset 4 and covers everything from offset 8
    // on.
    return UpdateCRC32(0, record.constData() + kRecordPrefixSize,
                       uint64_t(record.size() - kRecordPrefixSize)) ==
           GetLE32(record.constData() + 4);
}

} // namespace

void TXQStream::SetTagBase(uint16_t base) {
    // Only the first letter tells the record kinds apart. A container written under another base
    // fails the FileTag comparison in ReadFileHeader.
    FileTag = tagOf(base, 'F', 'Q');
    LinkTag = tagOf(base, 'N', 'Q');
    GroupTag = tagOf(base, 'G', 'Q');
    HeaderTag = tagOf(base, 'H', 'Q');
    EndTag = tagOf(base, 'E', 'Q');
}

bool TXQStream::WriteFileHeader() {
    try {
        Header.Version = 1;
        WriteAt(0, MakeRecord(FileTag, Header.EncodeBody()) +
                       QByteArray(kFileHeaderSize - kRecordPrefixSize - kFileHeaderBodySize, '\0'));
        // ChainPos is set only while nothing is chained. Rewriting the header later must not move
        // it back, or the next record would overwrite the first one.
        if (Groups.Count() == 0 && !IsAppending())
            ChainPos = kFileHeaderSize;
        return true;
    } catch (const std::exception&) {
        NoteWriteFailed();
        SetThreadError(xecWrite);
        return false;
    }
}

bool TXQStream::ReadFileHeader() {
    if (RelativeSize() < kRecordPrefixSize + kFileHeaderBodySize) {
        SetThreadError(xecRead);
        return false;
    }
    const QByteArray record = ReadAt(0, kRecordPrefixSize + kFileHeaderBodySize);
    // The version comes first: a foreign version reports 42, not a checksum error.
    const TXRFileHeader read = TXRFileHeader::DecodeBody(record.constData() + kRecordPrefixSize);
    if (read.Version != 1) {
        SetThreadError(xecBadContainerHeader);
        return false;
    }
    if (GetLE32(record.constData()) != FileTag || !bodyMatches(record)) {
        SetThreadError(xecChecksumMismatch);
        return false;
    }
    // Header is replaced before the event runs, so the handler can examine the fields just read.
    // Without a handler the header is accepted.
    Header = read;
    bool accept = true;
    if (OnCheckHeader)
        OnCheckHeader(this, accept);
    if (!accept) {
        SetThreadError(xecChecksumMismatch);
        return false;
    }
    return true;
}

TXQStream::ChainEnd
TXQStream::WalkChain(const std::function<void(int64_t record, int64_t next)>& visit,
                     int64_t& position) {
    const int64_t size = RelativeSize();
    // position is also the result: it ends up on the link or end record where the walk stopped,
    // which Scan keeps as the place to append. A group with 100 stored bytes right after the file
    // header has its link at 107, its record at 123 and next = 123 + 93 + 100 = 316.
    position = kFileHeaderSize;
    while (position < size) {
        if (position > size - kLinkSize)
            return ChainEnd::StreamEnd; // cut inside the last record
        const QByteArray link = ReadAt(position, kLinkSize);
        const uint32_t tag = GetLE32(link.constData());
        if (tag == EndTag)
            return ChainEnd::EndRecord;
        if (tag != LinkTag)
            return ChainEnd::BadRecord;
        const int64_t next = GetLE64(link.constData() + 8);
        // Tested before the CRC, so a link without a target counts as an ended chain and not as
        // damage.
        if (next == 0)
            return ChainEnd::StreamEnd;
        if (UpdateCRC32(0, link.constData() + 8, 8) != GetLE32(link.constData() + 4))
            return ChainEnd::BadRecord;
        if (next < position + kLinkSize)
            return ChainEnd::BadRecord; // a link back into the chain would never end
        if (next > size)
            return ChainEnd::StreamEnd; // the record after the link is cut off
        // position moves on only after the visit, so an exception leaves it at the link of the
        // record that failed.
        visit(position + kLinkSize, next);
        position = next;
    }
    return ChainEnd::StreamEnd;
}

bool TXQStream::Scan(IXWorker* worker) {
    try {
        if (!ReadFileHeader())
            return false;
        SetEndFound(false);
        const int64_t size = RelativeSize();
        TXPercentReporter progress;
        progress.Setup(worker, size);
        // A damaged group or header record leaves its error code and the walk goes on, since the
        // link alone tells where the next record is. Records with other tags are passed over.
        const ChainEnd end = WalkChain(
            [&](int64_t record, int64_t next) {
                if (record <= size - kRecordPrefixSize) {
                    const uint32_t tag = GetLE32(ReadAt(record, 4).constData());
                    if (tag == GroupTag)
                        ReadGroupRecord(record, worker);
                    else if (tag == HeaderTag)
                        ReadHeaderRecord(record);
                }
                progress.Report(next);
            },
            ChainPos);
        if (end == ChainEnd::BadRecord) {
            SetThreadError(xecChecksumMismatch);
            return false;
        }
        if (end == ChainEnd::EndRecord) {
            SetEndFound(true);
            return true;
        }
        // A chain that just stops is still usable, so the scan succeeds. The code is set only if
        // no record has left one before.
        SetThreadErrorIfEmpty(xecEndRecordMissing);
        return true;
    } catch (const std::exception&) {
        SetThreadErrorIfEmpty(xecContainerScan);
        SetScanFailed();
        return false;
    }
}

void TXQStream::ReadGroupRecord(int64_t pos, IXWorker* worker) {
    if (pos > RelativeSize() - kGroupRecordSize) {
        SetThreadError(xecRead);
        return;
    }
    const QByteArray record = ReadAt(pos, kGroupRecordSize);
    if (!bodyMatches(record)) {
        SetThreadError(xecChecksumMismatch);
        return;
    }
    const TXRGroupBody body = TXRGroupBody::Decode(record.constData() + kRecordPrefixSize);
    TXRGroupObject* group = Groups.FindByID(body.GroupID);
    // Pos 0 marks a group created by GroupForHeader for a header that came first. It is filled in
    // below and keeps the headers gathered so far. No real record can be at 0, where the file
    // header is.
    if (group && group->Pos != 0)
        return; // the first record of a GroupID stands
    if (!group) {
        group = Construct<TXQGroupObject>();
        Groups.Add(group);
    }
    group->Pos = pos;
    group->Valid = true;
    group->Body = body;
    group->Data.Clear();
    group->ReadData(*this, worker);
}

TXRGroupObject* TXQStream::GroupForHeader(int32_t groupID) {
    TXRGroupObject* group = Groups.FindByID(groupID);
    if (!group) {
        // Pos stays 0, which tells ReadGroupRecord that the group's own record may still come and
        // Pack that there is none to copy.
        group = Construct<TXQGroupObject>();
        group->Valid = true;
        group->Body.GroupID = groupID;
        Groups.Add(group);
    }
    return group;
}

void TXQStream::ReadHeaderRecord(int64_t pos) {
    if (pos > RelativeSize() - kHeaderRecordSize) {
        SetThreadError(xecRead);
        return;
    }
    const QByteArray record = ReadAt(pos, kHeaderRecordSize);
    if (!bodyMatches(record)) {
        SetThreadError(xecChecksumMismatch);
        return;
    }
    auto* header = Construct<TXQHeaderObject>();
    header->Pos = pos;
    header->Valid = true;
    header->Body = TXRHeaderBody::Decode(record.constData() + kRecordPrefixSize);
    // Listed before the table is read, so a header whose table fails its check still shows up in
    // its group.
    GroupForHeader(header->Body.GroupID)->Headers.Add(header);
    header->ReadEntries(*this);
}

int32_t TXQStream::HighestChainGroupID() {
    int32_t highest = 0;
    const int64_t size = RelativeSize();
    // A local end position keeps this extra walk from moving ChainPos.
    int64_t end = 0;
    try {
        WalkChain(
            [&](int64_t record, int64_t) {
                // Group and header records both hold their GroupID at body +4.
                if (record > size - kRecordPrefixSize - 8)
                    return;
                // Sixteen bytes reach through the GroupID: 8 of prefix, 4 of CRC, then the ID at
                // offset 12. The body CRC is not checked here.
                const QByteArray head = ReadAt(record, kRecordPrefixSize + 8);
                const uint32_t tag = GetLE32(head.constData());
                if (tag == GroupTag || tag == HeaderTag)
                    highest = std::max(highest, int32_t(GetLE32(head.constData() + 12)));
            },
            end);
    } catch (const std::exception&) {
    }
    // After an exception this is the highest ID met up to that point, and 0 when there was none.
    return highest;
}

void TXQStream::WriteEndRecord(int64_t pos) {
    // The same size as a link, so WriteLink can later replace it in place.
    QByteArray record(kLinkSize, '\0');
    PutLE32(record.data(), EndTag);
    WriteAt(pos, record);
}

void TXQStream::WriteLink(int64_t pos, int64_t next) {
    QByteArray record(kLinkSize, '\0');
    PutLE32(record.data(), LinkTag);
    PutLE64(record.data() + 8, next);
    // The CRC covers only the 8 bytes of the target, so the target must already be in the record.
    PutLE32(record.data() + 4, UpdateCRC32(0, record.constData() + 8, 8));
    WriteAt(pos, record);
}

bool TXQStream::WriteGroup(int32_t groupID, const QByteArray& name, host::Stream* source,
                           IXWorker* worker) {
    bool ok = false;
    TXRGroupObject* group = nullptr;
    try {
        if (CanWrite()) {
            // Closes the chain at ChainPos while the new record is laid down 16 bytes further on,
            // where a walk does not reach it yet.
            WriteEndRecord(ChainPos);
            group = Construct<TXQGroupObject>();
            group->Valid = true;
            group->Pos = ChainPos + kLinkSize;
            group->Body.GroupID = groupID;
            group->Body.Name = name.left(kShortNameLength);
            if (source)
                group->Data.LoadFromStream(source);
            if (group->WriteData(*this, worker)) {
                // StoredSize is known only after WriteData has packed the data.
                const int64_t end = group->Pos + group->RecordSize() + group->Body.StoredSize;
                // Replacing the old end record with the link is what makes the group part of the
                // chain.
                WriteLink(ChainPos, end);
                ChainPos = end;
                WriteEndRecord(ChainPos);
                Groups.Add(group);
                // The list holds the group now; clearing the pointer keeps the cleanup below from
                // freeing it.
                group = nullptr;
                ok = true;
            }
        }
    } catch (const std::exception&) {
    }
    if (group)
        group->Free();
    if (!ok)
        NoteWriteFailed();
    SetThreadResult(ok, xecWrite);
    return ok;
}

bool TXQStream::BeginHeader(int32_t groupID, int32_t param, uint16_t count, IXWorker* /*worker*/) {
    // A header begun but not taken over by EndHeader is dropped here. Its bytes were never linked,
    // so the chain is unaffected.
    if (writing_)
        writing_->Free();
    writing_ = nullptr;
    writingFailed_ = false;
    nextEntry_ = 0;
    bool ok = false;
    try {
        if (CanWrite()) {
            WriteEndRecord(ChainPos);
            writing_ = Construct<TXQHeaderObject>();
            writing_->Valid = true;
            writing_->Pos = ChainPos + kLinkSize;
            writing_->Body.GroupID = groupID;
            writing_->Body.Param = param;
            writing_->Body.Count = count;
            // Blank entries reserve the table's space, because sizes and CRCs are known only once
            // the payloads are written. With count 3 the table takes 48 bytes and payloads start
            // at Pos + 84.
            writing_->Entries.assign(count, TXRResRec{});
            ok = writing_->WriteEntries(*this);
            writePos_ = writing_->PayloadStart();
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        NoteWriteFailed();
        // Makes AddSection and EndHeader refuse until the next BeginHeader.
        writingFailed_ = true;
    }
    SetThreadResult(ok, xecWrite);
    return ok;
}

bool TXQStream::AddSection(int32_t id,
                           const std::function<bool(uint8_t level, TXRResRec&)>& write) {
    if (!CanWrite() || !writing_ || writingFailed_ || nextEntry_ >= writing_->Body.Count) {
        SetThreadError(xecWrite);
        return false;
    }
    // A reference into the table: the writer fills in CRC and Size here, and EndHeader stores
    // them.
    TXRResRec& entry = writing_->Entries[nextEntry_];
    entry.Id = id;
    try {
        // writePos_ is relative to the container, while the stream needs an absolute position.
        Stream()->SetPosition(Base + writePos_);
        // The section writers raise on failure, which ends the item here.
        write(id < 0 ? Level : 0, entry);
        // Advances by the stored size, not the plain one, because PayloadPos adds up the same
        // sizes when reading.
        writePos_ += entry.Size;
        ++nextEntry_;
        return true;
    } catch (const std::exception&) {
        // The half-written payload would misalign every later one: the header is spoilt.
        writingFailed_ = true;
        NoteWriteFailed();
        SetThreadErrorIfEmpty(xecWrite);
        return false;
    }
}

bool TXQStream::AddItem(int32_t id, const void* buffer, int32_t size, IXWorker* worker) {
    // AddSection picks the level from the sign of id: a negative one is compressed at the
    // container's level, any other is stored at level 0.
    return AddSection(id, [&](uint8_t level, TXRResRec& entry) {
        int64_t offset = 0;
        return WriteSectionCRC(Stream(), entry.CRC, offset, entry.Size, buffer, size, level, worker,
                               true);
    });
}

bool TXQStream::AddStreamItem(int32_t id, host::Stream* source, int64_t start, int64_t count,
                              IXWorker* worker) {
    return AddSection(id, [&](uint8_t level, TXRResRec& entry) {
        int64_t offset = 0;
        return WriteStreamSectionCRC(Stream(), entry.CRC, offset, entry.Size, source, start, count,
                                     level, worker, true);
    });
}

bool TXQStream::EndHeader() {
    bool ok = false;
    try {
        if (CanWrite() && writing_ && !writingFailed_) {
            const int64_t end = writePos_;
            // Writes the table a second time over the blank one, now with the real entries and
            // their CRC. It has the same length, so the payloads behind it stay put.
            if (writing_->WriteEntries(*this)) {
                // Only after the table is complete does the link take the place of the end record.
                WriteLink(ChainPos, end);
                ChainPos = end;
                WriteEndRecord(ChainPos);
                // The current group saves a search when it has the right ID; otherwise the group
                // is looked up or created.
                TXRGroupObject* group = Groups.Current();
                if (!group || group->Body.GroupID != writing_->Body.GroupID)
                    group = GroupForHeader(writing_->Body.GroupID);
                group->Headers.Add(writing_);
                // The group's list has the header now, so the next BeginHeader must not free it.
                writing_ = nullptr;
                ok = true;
            }
        }
    } catch (const std::exception&) {
    }
    if (!ok)
        NoteWriteFailed();
    SetThreadResult(ok, xecWrite);
    return ok;
}

bool TXQStream::ReadStreamItem(TXRHeaderObject* header, int index, host::Stream* dest,
                               IXWorker* worker) {
    // Both limits are needed: a header whose table lay outside the stream has a Count but no
    // entries.
    if (!CanRead() || !header || !dest || index < 0 || index >= header->Body.Count ||
        size_t(index) >= header->Entries.size()) {
        SetThreadError(xecRead);
        return false;
    }
    const TXRResRec& entry = header->Entries[size_t(index)];
    const int64_t pos = header->PayloadPos(index);
    // PayloadPos gives -1 for damaged sizes. A position equal to the container's size passes, as
    // an empty payload may end it.
    if (pos < 0 || pos > RelativeSize()) {
        SetThreadError(xecRead);
        return false;
    }
    return ReadStreamSectionCheckCRC(Stream(), entry.CRC, dest, Base + pos, entry.Size,
                                     entry.Id < 0, worker, false, InflateLimit);
}

bool TXQStream::ReadItem(TXRHeaderObject* header, int index, QByteArray& data, IXWorker* worker) {
    host::MemoryStream plain;
    const bool ok = ReadStreamItem(header, index, &plain, worker);
    // After a failure data is empty, so partly read bytes do not reach the caller.
    data = ok ? plain.Data() : QByteArray();
    return ok;
}

void TXQStream::CopyRecord(host::Stream* dest, int64_t pos, int64_t size) {
    const int64_t here = dest->Position();
    // Also catches the -1 that TotalSize returns for damaged sizes, which makes Pack fail as a
    // whole. Subtracting size avoids an overflow in pos + size.
    if (size < 0 || pos < 0 || pos > RelativeSize() - size)
        throw host::EReadError(QStringLiteral("Record past the end of the container"));
    QByteArray link(kLinkSize, '\0');
    PutLE32(link.data(), LinkTag);
    // Targets count from the start of dest, so the copy must begin at position 0 there. From 107 a
    // record of 193 bytes links to 107 + 16 + 193 = 316. The record itself holds no positions and
    // is copied unchanged.
    PutLE64(link.data() + 8, here + kLinkSize + size);
    PutLE32(link.data() + 4, UpdateCRC32(0, link.constData() + 8, 8));
    dest->WriteBuffer(link.constData(), kLinkSize);
    if (size > 0) {
        Stream()->SetPosition(Base + pos);
        dest->CopyFrom(Stream(), size);
    }
}

bool TXQStream::Pack(host::Stream* dest, IXWorker* worker, bool raise) {
    if (!CanRead() || !dest) {
        SetThreadError(xecRead, 0, QString(), raise);
        return false;
    }
    bool ok = false;
    try {
        // dest is emptied before the container is read, so it must be a different stream.
        dest->SetSize(0);
        dest->SetPosition(0);
        const QByteArray head = ReadAt(0, kFileHeaderSize);
        dest->WriteBuffer(head.constData(), head.size());
        uint32_t headers = 0;
        for (int g = 0; g < Groups.Count(); ++g)
            headers += uint32_t(Groups.Items(g)->Headers.Count());
        // One step per header and three fixed ones: after the file header, after the groups and
        // after the end record.
        SetWorkerSteps(worker, 3 + headers);
        StepWorker(worker);
        for (int g = 0; g < Groups.Count(); ++g) {
            TXRGroupObject* group = Groups.Items(g);
            // Skipping a group also leaves out its headers, even those not marked deleted
            // themselves.
            if (!group->Valid || group->Body.Deleted)
                continue;
            // A group known only from its headers has no record of its own to copy.
            if (group->Pos != 0) {
                // A stored size no container could hold is damage, not a size to add to.
                if (group->Body.StoredSize < 0 || group->Body.StoredSize > RelativeSize())
                    throw host::EReadError(QStringLiteral("Record past the end of the container"));
                CopyRecord(dest, group->Pos, group->RecordSize() + group->Body.StoredSize);
            }
            for (int h = 0; h < group->Headers.Count(); ++h) {
                TXRHeaderObject* header = group->Headers.Items(h);
                if (header->Valid && !header->Body.Deleted)
                    CopyRecord(dest, header->Pos, header->TotalSize());
                StepWorker(worker);
            }
        }
        StepWorker(worker);
        QByteArray end(kLinkSize, '\0');
        PutLE32(end.data(), EndTag);
        dest->WriteBuffer(end.constData(), kLinkSize);
        StepWorker(worker);
        ok = true;
    } catch (const std::exception&) {
    }
    // Outside the try, so an exception asked for by raise gets through. After a failure dest may
    // hold a partial copy.
    SetThreadResult(ok, xecWrite, 0, QString(), raise);
    return ok;
}

} // namespace XCore
