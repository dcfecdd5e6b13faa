/*
 * Shows a part of the inner stream as a stream of its own by adding the window's offset on the way
 * in and taking it off on the way out. The position is the inner stream's, so moving that stream
 * elsewhere also moves this one.
 */
#include "core/volume/sub_stream.h"

#include <algorithm>

namespace XCore {

X_DEFINE_CLASS(TXCustomSubStream)
X_DEFINE_CLASS(TXSubStream)

TXCustomSubStream::TXCustomSubStream(host::Stream* inner, bool ownsInner, qint64 offset,
                                     qint64 size)
    : TXStreamWrapper(inner, ownsInner), offset_(offset) {
    resize(size);
}

void TXCustomSubStream::SetSize(qint64 newSize) {
    resize(newSize);
}

void TXCustomSubStream::resize(qint64 newSize) {
    newSize = std::max<qint64>(newSize, 0);
    if (Inner()) {
        const qint64 innerSize = Inner()->Size();
        // With an offset of 100 in an inner stream of 150 bytes, a requested size of 80 is cut to
        // 50; an offset past the end gives 0.
        if (offset_ + newSize > innerSize)
            newSize = std::max<qint64>(innerSize - offset_, 0);
    }
    size_ = newSize;
}

qint64 TXCustomSubStream::Seek(qint64 offset, host::SeekOrigin origin) {
    if (!Inner())
        return 0;
    qint64 moved;
    switch (origin) {
    case host::SeekOrigin::Beginning:
        moved = Inner()->Seek(offset_ + offset, host::SeekOrigin::Beginning);
        break;
    case host::SeekOrigin::Current:
        moved = Inner()->Seek(offset, host::SeekOrigin::Current);
        break;
    case host::SeekOrigin::End:
        // With offset 100 and size 50, an End offset of 10 seeks the inner stream to 140 and
        // returns 40.
        moved = Inner()->Seek(offset_ + size_ - offset, host::SeekOrigin::Beginning);
        break;
    default:
        return 0;
    }
    return moved - offset_;
}

qint64 TXCustomSubStream::Read(void* buffer, qint64 count) {
    if (!Inner())
        return 0;
    qint64 position = Inner()->Position();
    // The inner stream may stand before the window, so reading then starts at the window's first
    // byte.
    if (position < offset_)
        position = Inner()->Seek(offset_, host::SeekOrigin::Beginning);
    // At or past the window's end the room left is 0, and a negative count also becomes 0.
    count = std::clamp<qint64>(count, 0, std::max<qint64>(offset_ + size_ - position, 0));
    return count == 0 ? 0 : std::max<qint64>(Inner()->Read(buffer, count), 0);
}

} // namespace XCore
