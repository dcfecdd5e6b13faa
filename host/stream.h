#pragma once
// The class library's stream: 64-bit positions, Read/Write that return what they moved,
// ReadBuffer/WriteBuffer that raise on a short transfer, and an in-memory stream.
#include "host/object.h"

#include <QByteArray>

namespace host {

enum class SeekOrigin { Beginning = 0, Current = 1, End = 2 };

class Stream : public Object {
    X_OBJECT(Stream, Object)
public:
    virtual qint64 Read(void* buffer, qint64 count) = 0;
    virtual qint64 Write(const void* buffer, qint64 count) = 0;
    // Moves the position and returns the new one. For the basic streams an End origin adds
    // Offset to the size (negative offsets count back).
    virtual qint64 Seek(qint64 offset, SeekOrigin origin) = 0;
    virtual qint64 GetSize();
    virtual void SetSize(qint64 newSize);

    qint64 Size() { return GetSize(); }
    qint64 Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(qint64 value) { Seek(value, SeekOrigin::Beginning); }

    // Raise EReadError / EWriteError when fewer bytes than asked were moved.
    void ReadBuffer(void* buffer, qint64 count);
    void WriteBuffer(const void* buffer, qint64 count);
    // Copies Count bytes from Source's position (Count 0: all of Source from its start).
    qint64 CopyFrom(Stream* source, qint64 count);

protected:
    Stream() = default;
};

// A stream over a growable block of memory.
class MemoryStream : public Stream {
    X_OBJECT(MemoryStream, Stream)
public:
    MemoryStream() = default;
    explicit MemoryStream(QByteArray data) : data_(std::move(data)) {}

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, SeekOrigin origin) override;
    qint64 GetSize() override { return data_.size(); }
    void SetSize(qint64 newSize) override;

    const QByteArray& Data() const { return data_; }
    char* Memory() { return data_.data(); }
    // Room for Capacity bytes, allocated now and not filled: writes up to it do not move or
    // zero the memory. Emptying the stream (SetSize(0)) keeps the room.
    void Reserve(qint64 capacity);
    qint64 Capacity() const { return data_.capacity(); }
    // Reads Count bytes of Source from its position straight into the memory at this
    // stream's position (no buffer between, nothing zero-filled); raises as ReadBuffer does.
    void ReadFrom(Stream* source, qint64 count);
    void Clear();
    void LoadFromStream(Stream* source);
    void SaveToStream(Stream* dest);

private:
    // Makes the data End bytes long where it is shorter.
    void grow(qint64 end);

    QByteArray data_;
    qint64 position_ = 0;
};

} // namespace host
