/*
 * Opens disk sources and fills in their volume facts and file-system kind. An image file takes its
 * facts from a text trailer near its end, a volume from its disk stream. Both opens finish with
 * DetectFileSystem, which needs the stream and the reported file-system name already in place.
 * Saving a volume writes its bytes and then the facts as text.
 */
#include "recovery/sources/disk_io.h"

#include "core/container/safe_reads.h"
#include "core/errors/thread_errors.h"
#include "core/volume/buf_disk_stream.h"
#include "host/owned.h"
#include "host/raw_volume.h"
#include "recovery/search/search.h"

#include <algorithm>
#include <cerrno>

namespace XQV {

void TXCustomDiskIO::SetDiskSize(int64_t size) {
    diskInfo_.DiskSize = size;
    if (XCore::TXCustomBufStream* stream = Stream())
        stream->SetSize(size);
}

X_DEFINE_CLASS(TXCustomDiskIO)
X_DEFINE_CLASS(TXFileDiskIO)
X_DEFINE_CLASS(TXDiskIO)

namespace {

// The 8 bytes at Offset without blanks and control characters at either end.
QByteArray typeText(host::Stream* stream, int64_t offset) {
    char bytes[8] = {};
    if (!XCore::SafeReadAt(stream, bytes, sizeof bytes, offset))
        return QByteArray();
    // The range narrows from both ends: FAT16 padded with three blanks ends at 0 and 5, while
    // eight blanks meet at 8 and give an empty text. The casts keep bytes from 0x80 up from
    // counting as negative and being trimmed.
    int first = 0, last = 8;
    while (first < last && uint8_t(bytes[first]) <= ' ')
        ++first;
    while (last > first && uint8_t(bytes[last - 1]) <= ' ')
        --last;
    return QByteArray(bytes + first, last - first);
}

uint8_t kindOfName(const QString& name) {
    if (name == QLatin1String("NTFS"))
        return fsNTFS;
    if (name == QLatin1String("CDFS"))
        return fsCDFS;
    if (name == QLatin1String("FAT32"))
        return fsFAT32;
    if (name == QLatin1String("FAT"))
        return fsFAT;
    if (name == QLatin1String("exFAT"))
        return fsExFAT;
    if (name == QLatin1String("HFS"))
        return fsHFS;
    return fsUnknown;
}

} // namespace

void TXCustomDiskIO::DetectFileSystem() {
    const bool noErrorBefore = XCore::GetThreadErrorCode() == XCore::xecNone;
    uint8_t kind = kindOfName(diskInfo_.FileSystemName);
    if (host::Stream* stream = GetStream()) {
        try {
            // Only fsUnknown and fsFAT lie below fsFAT12, so a name such as NTFS is kept without
            // these reads. A volume named FAT whose text here is FAT16 becomes fsFAT16, which also
            // skips the next probe.
            if (kind < fsFAT12) {
                const QByteArray text = typeText(stream, 54);
                if (text == "FAT12")
                    kind = fsFAT12;
                else if (text == "FAT16")
                    kind = fsFAT16;
            }
            if (kind < fsFAT12 && typeText(stream, 82) == "FAT32")
                kind = fsFAT32;
            // Stricter than the tests above: a volume named FAT that no text refined stays fsFAT.
            if (kind == fsUnknown && typeText(stream, 3) == "EXFAT")
                kind = fsExFAT;
        } catch (const std::exception&) {
            // A boot sector that cannot be read leaves the kind the name gave.
        }
    }
    fileSystemKind_ = kind;
    if (noErrorBefore)
        XCore::ClearThreadError();
}

void TXFileDiskIO::DoOpen() {
    // A FIFO, socket or character device is never read as an image: reading one could
    // block for ever or never end.
    int error = 0;
    // A path that does not exist passes this check, so that opening the stream below reports it.
    if (!host::IsMediumPath(Name(), error) && error != ENOENT)
        XCore::SetThreadError(XCore::xecSystem, error, Name(), 1);
    const bool write = Flags() & FlagWrite;
    SetStream(XCore::TXBufFileStream::CreateFromFile(
        Name(), write ? host::FileMode::OpenReadWrite : host::FileMode::OpenRead,
        write ? host::ShareMode::Exclusive : host::ShareMode::DenyWrite, BufferSize));
    XCore::TXDiskInfoRecord& info = MutableDiskInfo();
    info.Clear();
    const int64_t size = Stream()->Size();
    info.TotalBytes = size;
    info.DiskSize = size;
    {
        host::Owned<TXSearch> search(host::Construct<TXSearch>());
        search->SetSource(Stream());
        // For 100000 bytes the search covers 67232 to 99999; a file shorter than TrailerSearchSize
        // is searched from 0.
        const int64_t at = search->FindBytes(
            QByteArrayLiteral("<xml>"), std::max<int64_t>(0, size - TrailerSearchSize), size - 1);
        if (at >= 0) {
            QByteArray text(qsizetype(size - at), Qt::Uninitialized);
            Stream()->SetPosition(at);
            Stream()->ReadBuffer(text.data(), text.size());
            info.LoadFromText(text);
            info.DiskSize = size; // the trailer stays inside the scanned data
        }
    }
    DetectFileSystem();
}

void TXDiskIO::DoOpen() {
    // Cleared before the stream is built, so that a failed open does not leave the facts of the
    // volume opened before.
    MutableDiskInfo().Clear();
    auto* stream = host::Construct<XCore::TXBufDiskStream>(Name(), Flags(), BufferSize);
    // Handed over before the facts are read, so that the Close in Open frees the stream if a later
    // step raises.
    SetStream(stream);
    MutableDiskInfo() = stream->DiskInfo();
    DetectFileSystem();
}

bool TXDiskIO::DoReopen() {
    // Open closes the old stream first, so the facts and the kind are read afresh.
    return Open(Name(), Flags());
}

bool TXDiskIO::SaveTo(host::Stream* destination) {
    if (!TXStreamIO::SaveTo(destination))
        return false;
    try {
        // The volume's bytes are already in Destination here; a failure from now on gives False
        // without taking them back.
        const QByteArray trailer = DiskInfo().SaveToText();
        destination->WriteBuffer(trailer.constData(), trailer.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace XQV
