#pragma once
// A stream that forwards to an inner stream, optionally owning it: the base of the windowed,
// extent and buffered streams over files and volumes.
#include "host/stream.h"

namespace XCore {

class TXStreamWrapper : public host::Stream {
    X_OBJECT(TXStreamWrapper, host::Stream)
public:
    ~TXStreamWrapper() override;

    host::Stream* Inner() const { return inner_; }
    bool OwnsInner() const { return ownsInner_; }

    // Forwarded to the inner stream; a transfer result of -1 becomes 0.
    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, host::SeekOrigin origin) override;
    qint64 GetSize() override;
    void SetSize(qint64 newSize) override;

protected:
    TXStreamWrapper(host::Stream* inner, bool ownsInner) : inner_(inner), ownsInner_(ownsInner) {}

private:
    host::Stream* inner_;
    bool ownsInner_;
};

} // namespace XCore
