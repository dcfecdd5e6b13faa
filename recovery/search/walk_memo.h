#pragma once
// What the end finders remember between the candidates of one pass over a source, so that
// no stretch of it is walked again for every candidate that leads into it: the chain of
// headers walks followed (JPEG segments, MOV atoms) and the last stretch searched for a
// closing mark.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace XQV {

// A chain of headers: their positions in order, the walk's state at each, and how the chain
// ended. A chain is deterministic from any header on, so a later walk that reaches one of its
// headers in the same state ends as it did; one that gave up at its step cap tells where it
// stood, so a later walk goes on from there instead of walking the known part again.
class TXChainMemo {
public:
    void Clear();

    // Forgets the headers before Start: candidates only move forward. The forgotten headers
    // stay in memory until they are half of it, so that each one costs its removal once.
    void Prune(int64_t start);
    // The index of the header at Position walked in State, or -1; good until the next Prune.
    int64_t Find(int64_t position, uint8_t state) const;
    // The headers from Index to the end of the chain.
    int64_t StepsFrom(int64_t index) const { return int64_t(positions_.size()) - index; }
    // Whether a header from Index on carried a mark (a format's finding along the way).
    bool MarkedFrom(int64_t index) const { return lastMark_ >= index; }
    int64_t Result() const { return result_; }
    // True when the walk gave up at its step cap rather than ending by the data; Next is
    // then the header it would have read next.
    bool Capped() const { return capped_; }
    int64_t Next() const { return next_; }
    uint8_t NextState() const { return nextState_; }

    // A new chain, recorded beside the remembered one as a walk goes; End makes it the
    // remembered chain. A walk that meets the remembered chain records nothing, unless it
    // goes on past its end (Extend), which then grows the remembered chain.
    void Begin();
    void Extend();
    void Add(int64_t position, uint8_t state, bool mark);
    void End(int64_t result, bool capped, int64_t next = -1, uint8_t nextState = 0);

private:
    // The remembered headers are those from first_ on.
    std::vector<int64_t> positions_;
    std::vector<uint8_t> states_;
    size_t first_ = 0;
    int64_t lastMark_ = -1;
    int64_t result_ = -1;
    bool capped_ = false;
    int64_t next_ = -1;
    uint8_t nextState_ = 0;
    bool extending_ = false;
    std::vector<int64_t> newPositions_;
    std::vector<uint8_t> newStates_;
    int64_t newLastMark_ = -1;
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
        ForgetChains();
        JpegEnd = TXFindMemo{};
    }
    // The chains, for candidates that start again further back; the stretch searched for a
    // mark is a fact of the source and stays.
    void ForgetChains() {
        JpegSegments.Clear();
        MovAtoms.Clear();
    }
};

} // namespace XQV
