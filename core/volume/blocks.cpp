/*
 * Keeps ordered lists of physical extents and translates positions in their concatenation into
 * offsets on the medium. Lookups search a cached table of logical ends that is rebuilt when marked
 * stale; Append neither marks it nor adjusts the total, so UpdateTotal or Normalize has to follow
 * before the list is used. The iterator starts from such a lookup and can then step byte by byte
 * without one. Copying goes through the blocks in list order and reports failures through the
 * thread's error record.
 */
#include "core/volume/blocks.h"

#include "core/errors/thread_errors.h"
#include "host/file_stream.h"

#include <algorithm>
#include <memory>

namespace XCore {

void TXBlock::Span(int64_t start, int64_t count) {
    const int64_t first = std::min(Start, start);
    // Last is inclusive, so {10,5} spanned with start 12 and count 10 ends at 21 and gets Count
    // 12.
    const int64_t last = std::max(Last(), start + count - 1);
    Start = first;
    Count = std::max<int64_t>(last - first + 1, 0);
}

int CompareBlocks(const TXBlock& a, const TXBlock& b) {
    if (a.Start != b.Start)
        return a.Start < b.Start ? -1 : 1;
    if (a.Count != b.Count)
        return a.Count < b.Count ? -1 : 1;
    return 0;
}

int CompareBlockLists(const TXBlocks& a, const TXBlocks& b) {
    if (a.Count() != b.Count())
        return a.Count() < b.Count() ? -1 : 1;
    for (int i = 0; i < a.Count(); ++i)
        if (int c = CompareBlocks(a.Items(i), b.Items(i)))
            return c;
    return 0;
}

void TXBlocks::Clear() {
    items_.clear();
    total_ = 0;
    prefixValid_ = false;
}

void TXBlocks::Add(int64_t start, int64_t count) {
    if (count <= 0)
        return;
    prefixValid_ = false;
    if (!items_.empty()) {
        TXBlock& last = items_.back();
        // Just the last block is compared: a start from one byte before it to directly behind it
        // widens it. Any other start gets a block of its own, so the list keeps the order of the
        // calls.
        if (last.Start - 1 <= start && start <= last.Start + last.Count) {
            // Overlapping bytes count once: with {10,5} as the last block, adding {12,10} raises
            // the total by 7, not 10.
            const int64_t before = last.Count;
            last.Span(start, count);
            total_ += last.Count - before;
            return;
        }
    }
    items_.push_back(TXBlock{start, count});
    total_ += count;
}

void TXBlocks::UpdateTotal() {
    total_ = 0;
    for (const TXBlock& b : items_)
        total_ += b.Count;
    prefixValid_ = false;
}

void TXBlocks::Normalize() {
    // Sorting first allows each block to be checked against the last merged one alone: {20,5},
    // {10,5}, {15,5} end up as {10,15}.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const TXBlock& a, const TXBlock& b) { return CompareBlocks(a, b) < 0; });
    std::vector<TXBlock> merged;
    merged.reserve(items_.size());
    for (const TXBlock& c : items_) {
        if (!merged.empty()) {
            TXBlock& p = merged.back();
            if (p.Start - 1 <= c.Start && c.Start <= p.Start + p.Count) {
                p.SpanBlock(c);
                continue;
            }
        }
        merged.push_back(c);
    }
    items_ = std::move(merged);
    UpdateTotal();
}

// Source must be a different list, because Clear empties this one first. With blocks {10,5} and
// {30,10} and size 50 the gaps are {0,10}, {15,15} and {40,10}; end holds the offset directly
// behind the block handled last.
void TXBlocks::AssignGaps(const TXBlocks& source, int64_t size) {
    Clear();
    if (source.IsEmpty()) {
        Add(0, size);
        UpdateTotal();
        return;
    }
    const TXBlock& first = source.Items(0);
    if (first.Start > 0)
        Add(0, std::min(first.Start, size));
    int64_t end = first.Start + first.Count;
    for (int i = 1; i < source.Count() && end < size; ++i) {
        const TXBlock& next = source.Items(i);
        Add(end, next.Start - end);
        end = next.Start + next.Count;
    }
    if (end < size)
        Add(end, size - end);
    UpdateTotal();
}

// Finds the block holding first, then clips blocks until last is reached: {100,10} and {200,10}
// with 105 to 203 give {105,5} and {200,4}. If no block holds first, the list stays empty. Source
// must be a different list here too.
void TXBlocks::AssignRange(const TXBlocks& source, int64_t first, int64_t last) {
    Clear();
    if (last < first)
        return;
    int i = 0;
    while (i < source.Count() &&
           !(source.Items(i).Start <= first && first <= source.Items(i).Last()))
        ++i;
    for (; i < source.Count(); ++i) {
        const TXBlock& b = source.Items(i);
        const int64_t from = std::max(first, b.Start);
        if (from > last)
            break;
        Add(from, std::min(b.Last(), last) - from + 1);
        if (last <= b.Last())
            break;
    }
    UpdateTotal();
}

void TXBlocks::rebuildPrefix() const {
    prefix_.resize(items_.size());
    int64_t end = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        // An empty block repeats the previous end, as counts 10, 0, 20 give 10, 10, 30, so the
        // search for a larger end passes over it.
        end += std::max<int64_t>(items_[i].Count, 0);
        prefix_[i] = end; // logical end (exclusive) of block i
    }
    prefixValid_ = true;
}

int64_t TXBlocks::LogicalToPhysical(int64_t logical, int& index) const {
    index = 0;
    if (logical < 0 || items_.empty())
        return -1;
    if (!prefixValid_)
        rebuildPrefix();
    // The first block whose logical end lies beyond the position holds the byte.
    auto it = std::upper_bound(prefix_.begin(), prefix_.end(), logical);
    // Positions at or past the end all map to the offset directly behind the last block.
    if (it == prefix_.end()) {
        index = int(items_.size()) - 1;
        return items_.back().Start + items_.back().Count;
    }
    index = int(it - prefix_.begin());
    const int64_t blockStart = index == 0 ? 0 : prefix_[size_t(index) - 1];
    return items_[size_t(index)].Start + (logical - blockStart);
}

namespace {

// Records why a copy failed when nothing more specific was recorded, then lets the
// thread's policy decide whether the failure unwinds the caller.
void recordCopyFailure(int32_t code, int32_t sysCode = 0, const QString& text = QString()) {
    SetThreadErrorIfEmpty(code, sysCode, text);
    CheckThreadError();
}

} // namespace

bool TXBlocks::CopyData(host::Stream* source, host::Stream* destination) const {
    // Failures are recorded only into an empty error slot, so an old error has to go before the
    // copy starts.
    ClearThreadError();
    try {
        for (const TXBlock& b : items_) {
            if (b.Count <= 0)
                continue;
            source->Seek(b.Start, host::SeekOrigin::Beginning);
            destination->CopyFrom(source, b.Count);
        }
        return true;
    } catch (const EXError&) {
        recordCopyFailure(xecRead);
    } catch (const host::EWriteError& e) {
        recordCopyFailure(xecWrite, e.SystemCode());
    } catch (const host::Exception& e) {
        recordCopyFailure(xecRead, e.SystemCode());
    }
    return false;
}

bool TXBlocks::SaveToFile(host::Stream* source, const QString& fileName) const {
    // The deleter frees the file on every way out, including an exception that leaves CopyData.
    std::unique_ptr<host::FileStream, void (*)(host::FileStream*)> file(
        nullptr, [](host::FileStream* f) { f->Free(); });
    try {
        file.reset(host::Construct<host::FileStream>(fileName, host::FileMode::CreateExclusive,
                                                     host::ShareMode::Exclusive));
    } catch (const host::Exception& e) {
        ClearThreadError();
        recordCopyFailure(xecWrite, e.SystemCode(), fileName);
        return false;
    }
    return CopyData(source, file.get());
}

TXBlocksIterator TXBlocksIterator::Create(const TXBlocks& list) {
    TXBlocksIterator it;
    it.List = &list;
    it.PhysicalPosition = list.LogicalToPhysical(0, it.BlockIndex);
    return it;
}

void TXBlocksIterator::SetPosition(int64_t position) {
    // Position 0 is looked up again each time, while a step of one below goes through Next and
    // spares the binary search.
    if (position != 0 && position == LogicalPosition)
        return;
    if (position > 0 && position == LogicalPosition + 1) {
        Next();
        return;
    }
    LogicalPosition = position;
    PhysicalPosition = List->LogicalToPhysical(position, BlockIndex);
}

bool TXBlocksIterator::Next() {
    if (Eof())
        return false;
    ++LogicalPosition;
    ++PhysicalPosition;
    if (PhysicalPosition > List->Items(BlockIndex).Last()) {
        int next = BlockIndex + 1;
        while (next < List->Count() && List->Items(next).Count <= 0)
            ++next;
        // Stepping off the last byte already returns false, with LogicalPosition at the total and
        // PhysicalPosition one past the block.
        if (next >= List->Count())
            return false;
        BlockIndex = next;
        PhysicalPosition = List->Items(next).Start;
    }
    return true;
}

} // namespace XCore
