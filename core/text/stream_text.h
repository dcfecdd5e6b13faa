#pragma once
// Text read from and written to streams, and a stream over a raw byte string.
#include "host/stream.h"

#include <QByteArray>
#include <QString>

namespace XCore {

// Count bytes (-1: from the position to the end; 0: none) decoded from UTF-8. Never raises:
// a short stream or any failure gives an empty text.
QString ReadStreamText(host::Stream* stream, qint64 count);
// Exactly Count bytes (-1: to the end; other counts below 1: none) as UTF-8 bytes; a short
// stream raises the stream's read error.
QByteArray ReadStreamUTF8(host::Stream* stream, qint64 count);
void WriteStreamRaw(host::Stream* stream, const QByteArray& s);

// A stream over UTF-8 bytes. Writing cuts the data off after the written bytes, and seeking
// from the end counts a positive offset back from the end.
class TXRawStringStream : public host::Stream {
    X_OBJECT(TXRawStringStream, host::Stream)
public:
    const QByteArray& Data() const { return data_; }
    void Clear();

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, host::SeekOrigin origin) override;
    qint64 GetSize() override { return data_.size(); }
    void SetSize(qint64 newSize) override;

protected:
    TXRawStringStream() = default;
    explicit TXRawStringStream(QByteArray data) : data_(std::move(data)) {}

private:
    QByteArray data_;
    qint64 position_ = 0;
};

} // namespace XCore
