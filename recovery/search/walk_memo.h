#pragma once
// What the end finders remember between the candidates of one pass over a source, so that
// no stretch of it is walked again for every candidate that leads into it: the last chain
// of headers a walk followed (JPEG segments, MOV atoms) and the last stretch searched for a
// closing mark.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace XQV {

// One walk's chain: the positions of its headers in order, the walk's state at each, and
// how it ended. Chains are deterministic from any header on, so a later walk that reaches a
// header of this chain in the same state ends as this one did.
class TXChainMemo {
public:
    void Clear();
    bool IsEmpty() const { return positions_.empty(); }

    // The index of the header at Position walked in State, or -1.
    int Find(int64_t position, uint8_t state) const;
    // The headers from Index to the end of the chain.
    int64_t StepsFrom(int index) const { return int64_t(positions_.size()) - index; }
    // Whether any header from Index on carried Mark (a format's finding along the way).
    bool MarkedFrom(int index) const {
        return index >= 0 && index < int(markedFrom_.size()) && markedFrom_[size_t(index)];
    }
    int64_t Result() const { return result_; }
    // True when the walk gave up at its step cap rather than ending by the data.
    bool Capped() const { return capped_; }

    // A new chain, recorded beside the remembered one as a walk goes; End makes it the
    // remembered chain. A walk that meets the remembered chain records nothing.
    void Begin();
    void Add(int64_t position, uint8_t state, bool mark);
    void End(int64_t result, bool capped);

private:
    std::vector<int64_t> positions_;
    std::vector<uint8_t> states_;
    std::vector<bool> markedFrom_;
    std::vector<int64_t> newPositions_;
    std::vector<uint8_t> newStates_;
    std::vector<bool> newMarks_;
    int64_t result_ = -1;
    bool capped_ = false;
};

// The last stretch searched for a mark: from From no occurrence lies before Found (-1: none
// up to the end), so a search that starts within it has its answer at once.
struct TXFindMemo {
    int64_t From = -1;
    int64_t Found = -1;
    bool Covers(int64_t start) const {
        return From >= 0 && start >= From && (Found < 0 || start <= Found);
    }
};

struct TXWalkMemo {
    TXChainMemo JpegSegments;
    TXFindMemo JpegEnd;
    TXChainMemo MovAtoms;
    void Clear() {
        JpegSegments.Clear();
        JpegEnd = TXFindMemo{};
        MovAtoms.Clear();
    }
};

} // namespace XQV
