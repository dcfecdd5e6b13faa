/*
 * Presents scattered extents of an inner stream as one continuous read-only stream. Seeking moves
 * an iterator that pairs the logical position with its physical place, and reading takes it
 * through the extents, fetching one contiguous run at a time. The extent list is held by pointer,
 * so it has to outlive the stream.
 */
#include "core/volume/block_stream.h"

#include <algorithm>

namespace XCore {

X_DEFINE_CLASS(TXCustomBlockStream)
X_DEFINE_CLASS(TXBlockStream)

qint64 TXCustomBlockStream::moveTo(int64_t logical) {
    iterator_.SetPosition(std::max<int64_t>(logical, 0));
    const qint64 inner =
        Inner() ? Inner()->Seek(iterator_.PhysicalPosition, host::SeekOrigin::Beginning) : 0;
    // Only a failed inner seek is passed on: an extent may well start at physical offset 0.
    return inner < 0 ? inner : iterator_.LogicalPosition;
}

qint64 TXCustomBlockStream::Seek(qint64 offset, host::SeekOrigin origin) {
    switch (origin) {
    case host::SeekOrigin::Beginning:
        // Staying in place leaves the inner stream where it is, which is enough because Read seeks
        // it before each run.
        if (offset != 0 && offset == iterator_.LogicalPosition)
            return offset;
        return moveTo(offset);
    case host::SeekOrigin::Current:
        if (offset == 0)
            return iterator_.LogicalPosition;
        return moveTo(iterator_.LogicalPosition + offset);
    case host::SeekOrigin::End:
        return moveTo(blocks_->Total() - offset);
    default:
        return 0;
    }
}

bool TXCustomBlockStream::PhysicalRun(int64_t logical, int64_t& physical, int64_t& length) const {
    if (logical < 0 || logical >= blocks_->Total())
        return false;
    int index = 0;
    physical = blocks_->LogicalToPhysical(logical, index);
    // With extents 100..109 and 500..519, logical 12 maps to physical 502 and the length is 18.
    length = blocks_->Items(index).Last() - physical + 1;
    return true;
}

qint64 TXCustomBlockStream::Read(void* buffer, qint64 count) {
    if (!Inner() || count <= 0 || iterator_.Eof())
        return 0;
    auto* out = static_cast<char*>(buffer);
    qint64 done = 0;
    while (done < count && !iterator_.Eof()) {
        const TXBlock& block = blocks_->Items(iterator_.BlockIndex);
        const int64_t run =
            std::min<int64_t>(count - done, block.Last() - iterator_.PhysicalPosition + 1);
        Inner()->Seek(iterator_.PhysicalPosition, host::SeekOrigin::Beginning);
        const qint64 got = std::max<qint64>(Inner()->Read(out + done, run), 0);
        done += got;
        iterator_.SetPosition(iterator_.LogicalPosition + got);
        // A short or failed read ends the loop, and the position has advanced by just the bytes
        // received.
        if (got < run)
            break;
    }
    return done;
}

} // namespace XCore
