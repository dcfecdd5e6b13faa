#pragma once
// A read-only stream over the extents of an extent list: logical positions run over the
// concatenated extents, and every read fetches its bytes from their physical places.
#include "core/volume/blocks.h"
#include "core/volume/stream_wrapper.h"

namespace XCore {

class TXCustomBlockStream : public TXStreamWrapper {
    X_OBJECT(TXCustomBlockStream, TXStreamWrapper)
public:
    const TXBlocks& Blocks() const { return *blocks_; }
    const TXBlocksIterator& Iterator() const { return iterator_; }

    // Reads from the physical place of the current position, extent by extent. The inner
    // stream is positioned before every read, since others may have moved it meanwhile.
    qint64 Read(void* buffer, qint64 count) override;
    // Read-only: writes store nothing.
    qint64 Write(const void*, qint64) override { return 0; }
    // An End origin counts a positive offset back from the end; negative positions become 0.
    qint64 Seek(qint64 offset, host::SeekOrigin origin) override;
    qint64 GetSize() override { return blocks_->Total(); }
    void SetSize(qint64) override {}

    // The physical offset of the byte at Logical and how many bytes follow it contiguously
    // on the medium (to the end of its extent); False outside the list.
    bool PhysicalRun(int64_t logical, int64_t& physical, int64_t& length) const;

protected:
    TXCustomBlockStream(host::Stream* inner, const TXBlocks& blocks, bool ownsInner = false)
        : TXStreamWrapper(inner, ownsInner), blocks_(&blocks),
          iterator_(TXBlocksIterator::Create(blocks)) {}

private:
    qint64 moveTo(int64_t logical);
    const TXBlocks* blocks_;
    TXBlocksIterator iterator_;
};

class TXBlockStream : public TXCustomBlockStream {
    X_OBJECT(TXBlockStream, TXCustomBlockStream)
protected:
    using TXCustomBlockStream::TXCustomBlockStream;
};

} // namespace XCore
