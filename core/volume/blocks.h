#pragma once
// Extents (64-bit runs of bytes on a medium) and ordered lists of them: the fragment list
// of a found file, the bytes already claimed by found files, the gaps left to carve.
#include "core/base/lists.h"

#include <QString>
#include <cstdint>

namespace host {
class Stream;
}

namespace XCore {

struct TXBlock {
    int64_t Start = 0;
    int64_t Count = 0;

    static TXBlock Create(int64_t start, int64_t count) { return TXBlock{start, count}; }
    int64_t Last() const { return Start + Count - 1; }
    // Grows the block to the smallest extent covering itself and the other one.
    void Span(int64_t start, int64_t count);
    void SpanBlock(const TXBlock& other) { Span(other.Start, other.Count); }
    bool operator==(const TXBlock&) const = default;
};

// Orders by Start, then by Count.
int CompareBlocks(const TXBlock& a, const TXBlock& b);

class TXBlocks {
public:
    TXBlocks() = default;
    TXBlocks(const TXBlocks&) = default;
    TXBlocks& operator=(const TXBlocks&) = default;

    int Count() const { return int(items_.size()); }
    const TXBlock& Items(int index) const { return items_.at(size_t(index)); }
    const TXBlock& Last() const { return items_.back(); }
    bool IsEmpty() const { return items_.empty(); }
    int64_t Total() const { return total_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Clear();
    // Appends an extent, widening the last block when the new one touches or overlaps its end.
    void Add(int64_t start, int64_t count);
    void Add(const TXBlock& block) { Add(block.Start, block.Count); }
    // Appends a block as it is, without merging (callers then UpdateTotal or Normalize).
    void Append(const TXBlock& block) { items_.push_back(block); }
    bool Equals(const TXBlocks& other) const { return items_ == other.items_; }
    void UpdateTotal();
    // Sorted, with no two blocks overlapping or touching.
    void Normalize();
    // The parts of [0, Size) that the normalized Source leaves uncovered.
    void AssignGaps(const TXBlocks& source, int64_t size);
    // The bytes of Source between the physical offsets First and Last, cut to its blocks.
    void AssignRange(const TXBlocks& source, int64_t first, int64_t last);
    // The physical offset of the byte at logical position Logical of the concatenated
    // blocks, and the index of its block (-1 for a negative position or an empty list).
    int64_t LogicalToPhysical(int64_t logical, int& index) const;
    int64_t PhysicalOffset(int64_t logical) const {
        int index = 0;
        return LogicalToPhysical(logical, index);
    }
    // Copies the blocks' bytes of Source, in list order, to Destination.
    bool CopyData(host::Stream* source, host::Stream* destination) const;
    // Creates FileName (never an existing file) and copies the blocks' bytes into it.
    bool SaveToFile(host::Stream* source, const QString& fileName) const;

private:
    void rebuildPrefix() const;
    std::vector<TXBlock> items_;
    int64_t total_ = 0;
    // Logical start of each block, rebuilt on demand for the binary search of LogicalToPhysical.
    mutable std::vector<int64_t> prefix_;
    mutable bool prefixValid_ = false;
};

// Orders lists by their number of blocks, then block by block; 0 means identical.
int CompareBlockLists(const TXBlocks& a, const TXBlocks& b);

// Walks the bytes of a list in logical order.
struct TXBlocksIterator {
    const TXBlocks* List = nullptr;
    int64_t PhysicalPosition = 0;
    int64_t LogicalPosition = 0;
    int BlockIndex = 0;

    static TXBlocksIterator Create(const TXBlocks& list);
    bool Eof() const { return LogicalPosition < 0 || LogicalPosition >= List->Total(); }
    int64_t Size() const { return List->Total(); }
    void SetPosition(int64_t position);
    bool Next();
};

} // namespace XCore
