#pragma once
// A window over part of an inner stream: positions and sizes are relative to the window.
#include "core/volume/stream_wrapper.h"

namespace XCore {

class TXCustomSubStream : public TXStreamWrapper {
    X_OBJECT(TXCustomSubStream, TXStreamWrapper)
public:
    qint64 Offset() const { return offset_; }

    // Reads never pass the window's end.
    qint64 Read(void* buffer, qint64 count) override;
    // An End origin counts a positive offset back from the window's end.
    qint64 Seek(qint64 offset, host::SeekOrigin origin) override;
    qint64 GetSize() override { return size_; }
    // Cut so that the window never ends beyond the inner stream.
    void SetSize(qint64 newSize) override;

protected:
    TXCustomSubStream(host::Stream* inner, bool ownsInner, qint64 offset, qint64 size);

private:
    void resize(qint64 newSize);
    qint64 offset_;
    qint64 size_ = 0;
};

class TXSubStream : public TXCustomSubStream {
    X_OBJECT(TXSubStream, TXCustomSubStream)
protected:
    using TXCustomSubStream::TXCustomSubStream;
};

} // namespace XCore
