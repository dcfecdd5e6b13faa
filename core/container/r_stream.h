#pragma once
// The reader and writer of the container chain: a file header, then links that each lead
// to one group or header record and on to the next link, and an end record. Opening,
// closing, the header checks and the operations by group name live here; the record
// format itself is TXQStream's.
#include "core/base/persistent.h"
#include "core/container/container_objects.h"
#include "core/container/sections.h"
#include "host/method.h"

namespace host {
class FileStream;
}

namespace XCore {

// Open flags.
enum : uint8_t {
    xqoCreate = 1,        // write a new file header at the base
    xqoCreateIfEmpty = 2, // a new header when the stream ends at the base, else read it
    xqoRead = 4,
    xqoWrite = 8,
};

class TXRStream : public TXPersistent {
    X_OBJECT(TXRStream, TXPersistent)
public:
    using TCheckHeaderEvent = host::Method<void(TXRStream* sender, bool& accept)>;

    // Record tags.
    uint32_t FileTag = 0, LinkTag = 0, GroupTag = 0, HeaderTag = 0, EndTag = 0;
    TXRFileHeader Header;
    int64_t Base = 0;
    int64_t ChainPos = 0; // where the next link or end record goes
    uint8_t Level = 2;    // compression level of items with negative Ids
    // Most plain bytes one group or item may decompress to.
    int64_t InflateLimit = kDefaultInflateLimit;
    TCheckHeaderEvent OnCheckHeader;
    TXRGroupList Groups;

    host::Stream* Stream() const { return stream_; }
    const QString& FileName() const { return fileName_; }
    bool IsOpen() const { return openState_ & 1; }
    bool IsAppending() const { return openState_ & 2; }
    uint8_t OpenFlags() const { return openFlags_; }
    bool ScanFailed() const { return scanFailed_; }
    bool EndFound() const { return endFound_; }
    bool CanRead() const { return IsOpen() && (openFlags_ & xqoRead); }
    bool CanWrite() const { return IsOpen() && (openFlags_ & xqoWrite); }

    virtual void SetTagBase(uint16_t base) = 0;
    // Frees the owned file (completing or dropping a pending replacement), forgets the
    // stream, clears the groups and the state.
    virtual void Close();
    void Deactivate();
    virtual bool Scan(IXWorker* worker) = 0;
    virtual bool WriteGroup(int32_t groupID, const QByteArray& name, host::Stream* source,
                            IXWorker* worker) = 0;
    virtual bool BeginHeader(int32_t groupID, int32_t param, uint16_t count, IXWorker* worker) = 0;
    virtual bool AddItem(int32_t id, const void* buffer, int32_t size, IXWorker* worker) = 0;
    virtual bool AddStreamItem(int32_t id, host::Stream* source, int64_t start, int64_t count,
                               IXWorker* worker) = 0;
    virtual bool EndHeader() = 0;
    // Item Index of Header, decompressed when its Id is negative, CRC checked. The buffer
    // form sizes its own buffer.
    virtual bool ReadItem(TXRHeaderObject* header, int index, QByteArray& data,
                          IXWorker* worker) = 0;
    virtual bool ReadStreamItem(TXRHeaderObject* header, int index, host::Stream* dest,
                                IXWorker* worker) = 0;

    bool Open(uint8_t flags, host::Stream* stream, int64_t base, IXWorker* worker, bool raise);
    bool OpenFile(uint8_t flags, const QString& fileName, int64_t base, IXWorker* worker,
                  bool raise);
    virtual bool OpenAppend(uint8_t flags, host::Stream* stream, int64_t base, IXWorker* worker,
                            bool raise);
    virtual bool OpenFileAppend(uint8_t flags, const QString& fileName, int64_t base,
                                IXWorker* worker, bool raise);
    // A compacted copy of the open container into Dest from position 0.
    virtual bool Pack(host::Stream* dest, IXWorker* worker, bool raise) = 0;

    void SetHeaderInfo(const TXRFileHeader& source);
    bool CheckHeaderIDs(const TXRFileHeader& expected, bool raise = false);
    bool CheckHeaderFull(const TXRFileHeader& expected, bool raise = false);
    bool CheckHeaderTemplate(const TXRFileHeader& expected, bool raise = false);

    bool AddGroupFromStream(const QString& name, host::Stream* source);
    bool AddGroupFromString(const QString& name, const QString& text);
    bool BeginHeaderInGroup(const QString& groupName, int32_t param, uint16_t count,
                            IXWorker* worker, bool raise);
    bool AddStreamItemWhole(int32_t id, host::Stream* source, IXWorker* worker, bool raise);
    bool AddStringItem(int32_t id, const QString& text, IXWorker* worker, bool raise);
    bool WriteStreamItemHeader(const QString& groupName, int32_t param, int32_t id,
                               host::Stream* source, IXWorker* worker, bool raise);
    bool ReadStreamItemByIndex(const QString& groupName, int headerIndex, int entryIndex,
                               host::Stream* dest, IXWorker* worker, bool raise);
    bool ReadStringItem(const QString& groupName, int headerIndex, int entryIndex, QString& text,
                        IXWorker* worker, bool raise);
    bool ReadStreamItemChecked(const QString& groupName, int32_t id, int headerIndex,
                               int entryIndex, host::Stream* dest, IXWorker* worker, bool raise);

    // Little helpers of the record classes: Count bytes at relative position Pos.
    void WriteAt(int64_t pos, const QByteArray& bytes);
    QByteArray ReadAt(int64_t pos, int64_t count);
    int64_t RelativeSize() const;

protected:
    TXRStream() = default;
    void Initialize() override;
    void BeforeDestruction() override;

    // Writes the file header (Version 1) at the base.
    virtual bool WriteFileHeader() = 0;
    // Reads and checks the file header at the base.
    virtual bool ReadFileHeader() = 0;
    // The highest GroupID the existing chain holds, for groups added while appending.
    virtual int32_t HighestChainGroupID() = 0;

    void SetAppending() { openState_ |= 2; }
    void SetScanFailed() { scanFailed_ = true; }
    void SetEndFound(bool value) { endFound_ = value; }
    // A failed write: a pending replacement of the file is then dropped at Close.
    void NoteWriteFailed() { writeFailed_ = true; }
    int32_t AppendGroupFloor() const { return appendGroupFloor_; }

    TXRHeaderObject* writing_ = nullptr; // the header being written
    uint16_t nextEntry_ = 0;
    bool writingFailed_ = false; // an item of the header being written failed
    int64_t writePos_ = 0;       // relative position of the next payload

private:
    bool OpenStream(uint8_t flags, host::Stream* stream, int64_t base, IXWorker* worker,
                    bool append);
    // Open and OpenAppend: a failure of any kind closes the container and reports a read error.
    bool OpenOver(uint8_t flags, host::Stream* stream, int64_t base, IXWorker* worker, bool append,
                  bool raise);
    // OpenFile and OpenFileAppend: the same, over a file of the container's own.
    bool OpenFileOver(uint8_t flags, const QString& fileName, int64_t base, IXWorker* worker,
                      bool append, bool raise);
    bool OpenOwnFile(uint8_t flags, const QString& fileName, int64_t base);
    void FinishReplacement();
    TXRGroupObject* GroupOrFail(const QString& groupName, int headerIndex,
                                TXRHeaderObject*& header);

    host::Stream* stream_ = nullptr;
    host::FileStream* ownedFile_ = nullptr;
    QString fileName_;
    QString replacing_; // the file a new container replaces on Close (written beside it)
    uint8_t openState_ = 0;
    uint8_t openFlags_ = 0;
    bool scanFailed_ = false;
    bool endFound_ = false;
    bool writeFailed_ = false;
    int32_t appendGroupFloor_ = 1;
};

} // namespace XCore
