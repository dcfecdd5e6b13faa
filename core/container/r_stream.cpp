/*
 * Opens and closes a container over a caller's stream or a file of its own, and builds the
 * operations by group name on the virtual record methods. An open closes whatever was open, then
 * writes a file header, scans the chain, or sets ChainPos for appending. Writing goes from a group
 * to a header, its items and EndHeader; reading looks up group and header, then hands an item
 * index to ReadStreamItem. Positions are relative to Base, which WriteAt and ReadAt add. Failures
 * return false and leave a thread error code.
 */
#include "core/container/r_stream.h"

#include "core/container/worker_progress.h"
#include "core/errors/thread_errors.h"
#include "core/files/file_writing.h"
#include "core/text/ansi_codec.h"
#include "host/exceptions.h"
#include "host/file_stream.h"

#include <cstdlib>

namespace XCore {

X_DEFINE_CLASS(TXRStream)

namespace {

// Records Code unless a more specific code is already recorded; Raise raises what is held.
bool fail(int32_t code, bool raise) {
    SetThreadErrorIfEmpty(code, 0, QString(), raise);
    return false;
}

} // namespace

void TXRStream::Initialize() {
    TXPersistent::Initialize();
    SetTagBase(0x5858); // "XX"
}

void TXRStream::BeforeDestruction() {
    Close();
    TXPersistent::BeforeDestruction();
}

void TXRStream::WriteAt(int64_t pos, const QByteArray& bytes) {
    stream_->SetPosition(Base + pos);
    stream_->WriteBuffer(bytes.constData(), bytes.size());
}

QByteArray TXRStream::ReadAt(int64_t pos, int64_t count) {
    // Subtracting count from the size, instead of adding it to pos, cannot overflow on a huge pos.
    // With size 100 and count 20, pos 80 passes and 81 throws. The test also comes before the
    // buffer is allocated.
    if (pos < 0 || count < 0 || pos > RelativeSize() - count)
        throw host::EReadError(QStringLiteral("Read past the end of the container"));
    QByteArray bytes(count, Qt::Uninitialized);
    stream_->SetPosition(Base + pos);
    stream_->ReadBuffer(bytes.data(), count);
    return bytes;
}

// Zero without a stream, and negative when the stream ends before Base; ReadAt then refuses any
// range.
int64_t TXRStream::RelativeSize() const {
    return stream_ ? stream_->Size() - Base : 0;
}

void TXRStream::FinishReplacement() {
    if (replacing_.isEmpty() || !ownedFile_)
        return;
    // The last argument decides whether the new file is kept or dropped. Clearing the name
    // afterwards stops a second Close from finishing it again.
    FinishReplacementFile(ownedFile_, replacing_, !writeFailed_);
    replacing_.clear();
}

void TXRStream::Close() {
    // This comes first because it needs the file still alive and writeFailed_ not yet reset. A
    // caller's stream is only forgotten below, not freed.
    FinishReplacement();
    if (ownedFile_)
        ownedFile_->Free();
    ownedFile_ = nullptr;
    stream_ = nullptr;
    if (writing_)
        writing_->Free();
    writing_ = nullptr;
    nextEntry_ = 0;
    writingFailed_ = false;
    Groups.Clear();
    Base = 0;
    // Only Version is reset in Header. The other fields outlive Close, so values given to
    // SetHeaderInfo before a creating open are still there when WriteFileHeader runs.
    Header.Version = 1;
    fileName_.clear();
    openState_ = 0;
    openFlags_ = 0;
    scanFailed_ = false;
    endFound_ = false;
    writeFailed_ = false;
    appendGroupFloor_ = 1;
}

void TXRStream::Deactivate() {
    // Clears the open bit (1) and the appending bit (2) before Close, so an overriding Close
    // already sees the container as not open.
    openState_ &= uint8_t(~3);
    Close();
}

bool TXRStream::OpenStream(uint8_t flags, host::Stream* stream, int64_t base, IXWorker* worker,
                           bool append) {
    if (!stream || base < 0)
        return false;
    stream_ = stream;
    openFlags_ = flags;
    Base = base;
    openState_ = 1;
    Header.Version = 1;
    // Creation wins over append, so IsAppending stays false for a new container. For
    // xqoCreateIfEmpty, base 16 with a stream of 16 bytes writes a header, while 17 bytes go on to
    // be read.
    if ((flags & xqoCreate) || ((flags & xqoCreateIfEmpty) && stream->Size() == base))
        return WriteFileHeader();
    if (!append)
        return Scan(worker);
    // The next write replaces the final end record (or final link).
    SetAppending();
    if (!ReadFileHeader())
        return false;
    ChainPos = RelativeSize();
    // The size test keeps the step back from reaching into the file header. If the last kLinkSize
    // bytes start with an end or link tag, the next link overwrites them; otherwise it goes at the
    // very end.
    if (ChainPos >= kFileHeaderSize + kLinkSize) {
        const uint32_t tag = GetLE32(ReadAt(ChainPos - kLinkSize, 4).constData());
        if (tag == EndTag || tag == LinkTag)
            ChainPos -= kLinkSize;
    }
    // New groups are numbered above those in the chain: a highest ID of 7 gives 8. The sum is made
    // in 64 bits, so INT32_MAX does not wrap and the result is capped there.
    appendGroupFloor_ = int32_t(std::min<int64_t>(int64_t(HighestChainGroupID()) + 1, INT32_MAX));
    return true;
}

bool TXRStream::OpenOwnFile(uint8_t flags, const QString& fileName, int64_t base) {
    try {
        if ((flags & xqoCreate) && base == 0) {
            // A new container replaces the file only when it is complete.
            ownedFile_ = CreateReplacementFile(fileName);
            // Set only after the file was created, so a failed creation leaves Close nothing to
            // finish.
            replacing_ = fileName;
        } else if (flags & (xqoCreate | xqoCreateIfEmpty)) {
            // A create at a nonzero base comes here too and works on the file in place, without a
            // replacement.
            ownedFile_ = OpenOrCreateFile(fileName);
        } else if (flags & xqoWrite) {
            ownedFile_ = host::Construct<host::FileStream>(fileName, host::FileMode::OpenReadWrite,
                                                           host::ShareMode::Exclusive);
        } else {
            ownedFile_ = host::Construct<host::FileStream>(fileName, host::FileMode::OpenRead,
                                                           host::ShareMode::DenyWrite);
        }
    } catch (const std::exception&) {
        return false;
    }
    fileName_ = fileName;
    return true;
}

bool TXRStream::Open(uint8_t flags, host::Stream* stream, int64_t base, IXWorker* worker,
                     bool raise) {
    return OpenOver(flags, stream, base, worker, false, raise);
}

bool TXRStream::OpenOver(uint8_t flags, host::Stream* stream, int64_t base, IXWorker* worker,
                         bool append, bool raise) {
    // Clearing the old error first lets fail record xecRead only when the steps below left no code
    // of their own. The previous container is closed even if this open then fails.
    ClearThreadError();
    Close();
    bool ok = false;
    try {
        ok = OpenStream(flags, stream, base, worker, append);
    } catch (const std::exception&) {
    }
    if (ok)
        return true;
    Deactivate();
    return fail(xecRead, raise);
}

bool TXRStream::OpenFile(uint8_t flags, const QString& fileName, int64_t base, IXWorker* worker,
                         bool raise) {
    return OpenFileOver(flags, fileName, base, worker, false, raise);
}

bool TXRStream::OpenFileOver(uint8_t flags, const QString& fileName, int64_t base, IXWorker* worker,
                             bool append, bool raise) {
    ClearThreadError();
    Close();
    bool ok = false;
    try {
        ok = OpenOwnFile(flags, fileName, base) &&
             OpenStream(flags, ownedFile_, base, worker, append);
    } catch (const std::exception&) {
    }
    if (ok)
        return true;
    // Must be set before Deactivate, whose Close would otherwise complete a half-made replacement
    // over the existing file.
    writeFailed_ = true;
    Deactivate();
    return fail(xecRead, raise);
}

bool TXRStream::OpenAppend(uint8_t flags, host::Stream* stream, int64_t base, IXWorker* worker,
                           bool raise) {
    return OpenOver(flags, stream, base, worker, true, raise);
}

bool TXRStream::OpenFileAppend(uint8_t flags, const QString& fileName, int64_t base,
                               IXWorker* worker, bool raise) {
    return OpenFileOver(flags, fileName, base, worker, true, raise);
}

void TXRStream::SetHeaderInfo(const TXRFileHeader& source) {
    Header = source;
    Header.Version = 1;
}

// The three checks nest, each calling the weaker one and adding fields. With raise set, the weaker
// check raises by itself; a closed container fails them all.
bool TXRStream::CheckHeaderIDs(const TXRFileHeader& expected, bool raise) {
    const bool ok = IsOpen() && Header.FileType == expected.FileType &&
                    Header.AppID == expected.AppID && Header.AppVer == expected.AppVer;
    return ok || fail(xecBadContainerHeader, raise);
}

bool TXRStream::CheckHeaderFull(const TXRFileHeader& expected, bool raise) {
    const bool ok = CheckHeaderIDs(expected, raise) && Header.Reserved1 == expected.Reserved1 &&
                    Header.Reserved2 == expected.Reserved2;
    return ok || fail(xecBadContainerHeader, raise);
}

bool TXRStream::CheckHeaderTemplate(const TXRFileHeader& expected, bool raise) {
    const bool ok = CheckHeaderFull(expected, raise) && Header.Name == expected.Name;
    return ok || fail(xecBadContainerHeader, raise);
}

bool TXRStream::AddGroupFromStream(const QString& name, host::Stream* source) {
    // The name is cut before the lookup, so names that differ only past kShortNameLength share one
    // group. For a name already present the source is ignored and the result is true.
    const QByteArray ansi = TextToAnsi(name).left(kShortNameLength);
    if (Groups.FindByName(ansi))
        return true;
    return WriteGroup(Groups.NextGroupID(appendGroupFloor_), ansi, source, nullptr);
}

bool TXRStream::AddGroupFromString(const QString& name, const QString& text) {
    host::MemoryStream data(TextToAnsi(text));
    return AddGroupFromStream(name, &data);
}

bool TXRStream::BeginHeaderInGroup(const QString& groupName, int32_t param, uint16_t count,
                                   IXWorker* worker, bool raise) {
    // An unfinished header is dropped even when the group turns out not to exist.
    if (writing_)
        writing_->Free();
    writing_ = nullptr;
    TXRGroupObject* group = Groups.FindByName(TextToAnsi(groupName));
    if (!group) {
        SetThreadError(xecWrite, 0, QString(), raise);
        return false;
    }
    return BeginHeader(group->Body.GroupID, param, count, worker) || fail(xecWrite, raise);
}

bool TXRStream::AddStreamItemWhole(int32_t id, host::Stream* source, IXWorker* worker, bool raise) {
    int64_t size = 0;
    try {
        // Size may throw, so it is read inside the try and a failure becomes a false result.
        size = source ? source->Size() : 0;
    } catch (const std::exception&) {
        return fail(xecWrite, raise);
    }
    return AddStreamItem(id, source, 0, size, worker) || fail(xecWrite, raise);
}

bool TXRStream::AddStringItem(int32_t id, const QString& text, IXWorker* worker, bool raise) {
    const QByteArray bytes = TextToAnsi(text);
    return AddItem(id, bytes.constData(), int32_t(bytes.size()), worker) || fail(xecWrite, raise);
}

bool TXRStream::WriteStreamItemHeader(const QString& groupName, int32_t param, int32_t id,
                                      host::Stream* source, IXWorker* worker, bool raise) {
    // The sections split progress 10, 80 and 10. The steps get raise as false so that each section
    // is ended before the final fail raises. After a failed item EndHeader is not called.
    BeginWorkerSection(worker, 10);
    bool ok = BeginHeaderInGroup(groupName, param, 1, worker, false);
    EndWorkerSection(worker);
    if (ok) {
        BeginWorkerSection(worker, 80);
        ok = AddStreamItemWhole(id, source, worker, false);
        EndWorkerSection(worker);
    }
    if (ok) {
        BeginWorkerSection(worker, 10);
        ok = EndHeader();
        EndWorkerSection(worker);
    }
    return ok || fail(xecWrite, raise);
}

TXRGroupObject* TXRStream::GroupOrFail(const QString& groupName, int headerIndex,
                                       TXRHeaderObject*& header) {
    // Header stays null on every failure, and a group is returned only together with a header.
    header = nullptr;
    TXRGroupObject* group = Groups.FindByName(TextToAnsi(groupName));
    if (group && headerIndex >= 0 && headerIndex < group->Headers.Count())
        header = group->Headers.Items(headerIndex);
    return header ? group : nullptr;
}

bool TXRStream::ReadStreamItemByIndex(const QString& groupName, int headerIndex, int entryIndex,
                                      host::Stream* dest, IXWorker* worker, bool raise) {
    TXRHeaderObject* header = nullptr;
    if (!GroupOrFail(groupName, headerIndex, header)) {
        SetThreadError(xecRead, 0, QString(), raise);
        return false;
    }
    return ReadStreamItem(header, entryIndex, dest, worker) || fail(xecRead, raise);
}

bool TXRStream::ReadStringItem(const QString& groupName, int headerIndex, int entryIndex,
                               QString& text, IXWorker* worker, bool raise) {
    // Cleared first, so a failed read leaves the text empty.
    text.clear();
    host::MemoryStream data;
    if (!ReadStreamItemByIndex(groupName, headerIndex, entryIndex, &data, worker, raise))
        return false;
    text = AnsiToText(data.Data());
    return true;
}

bool TXRStream::ReadStreamItemChecked(const QString& groupName, int32_t id, int headerIndex,
                                      int entryIndex, host::Stream* dest, IXWorker* worker,
                                      bool raise) {
    TXRHeaderObject* header = nullptr;
    const bool found =
        GroupOrFail(groupName, headerIndex, header) && entryIndex >= 0 &&
        size_t(entryIndex) < header->Entries.size() &&
        std::llabs(int64_t(header->Entries[size_t(entryIndex)].Id)) == std::llabs(int64_t(id));
    if (!found) {
        SetThreadError(xecRead, 0, QString(), raise);
        return false;
    }
    return ReadStreamItem(header, entryIndex, dest, worker) || fail(xecRead, raise);
}

} // namespace XCore
