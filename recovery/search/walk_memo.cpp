/*
 * Keeps one remembered chain as parallel arrays of positions and states, and builds its
 * replacement in a second pair. A walk calls Begin, then Add for each header, then End, which
 * swaps the new arrays in. After Extend, Add appends to the remembered arrays instead, and End
 * replaces only the outcome. Find is a binary search, so it depends on the strictly rising
 * positions that Add enforces.
 */
#include "recovery/search/walk_memo.h"

#include <algorithm>

namespace XQV {

void TXChainMemo::Clear() {
    positions_.clear();
    states_.clear();
    first_ = 0;
    lastMark_ = -1;
    result_ = -1;
    capped_ = false;
    next_ = -1;
    nextState_ = 0;
    Begin();
}

void TXChainMemo::Prune(int64_t start) {
    const auto from = positions_.begin() + ptrdiff_t(first_);
    first_ = size_t(std::lower_bound(from, positions_.end(), start) - positions_.begin());
    if (first_ < positions_.size() / 2 || first_ == 0)
        return;
    // Half of the memory holds forgotten headers: the remembered ones move to the front.
    const ptrdiff_t drop = ptrdiff_t(first_);
    positions_.erase(positions_.begin(), positions_.begin() + drop);
    states_.erase(states_.begin(), states_.begin() + drop);
    // The mark is an index into the arrays, so it shifts with them: when 6 of 10 headers are
    // dropped, mark 8 becomes 2, while mark 3 belonged to a dropped header and becomes -1.
    lastMark_ = std::max<int64_t>(lastMark_ - drop, -1);
    first_ = 0;
}

int64_t TXChainMemo::Find(int64_t position, uint8_t state) const {
    const auto it =
        std::lower_bound(positions_.begin() + ptrdiff_t(first_), positions_.end(), position);
    if (it == positions_.end() || *it != position)
        return -1;
    const size_t index = size_t(it - positions_.begin());
    return states_[index] == state ? int64_t(index) : -1;
}

void TXChainMemo::Begin() {
    extending_ = false;
    newPositions_.clear();
    newStates_.clear();
    newLastMark_ = -1;
}

void TXChainMemo::Extend() {
    Begin();
    extending_ = true;
}

void TXChainMemo::Add(int64_t position, uint8_t state, bool mark) {
    std::vector<int64_t>& positions = extending_ ? positions_ : newPositions_;
    // Headers of one chain only move forward; anything else is no chain to remember.
    if (!positions.empty() && position <= positions.back())
        return;
    positions.push_back(position);
    (extending_ ? states_ : newStates_).push_back(state);
    if (mark)
        (extending_ ? lastMark_ : newLastMark_) = int64_t(positions.size()) - 1;
}

void TXChainMemo::End(int64_t result, bool capped, int64_t next, uint8_t nextState) {
    if (!extending_) {
        positions_.swap(newPositions_);
        states_.swap(newStates_);
        // The forgotten headers were in the arrays just swapped out, so none of the new chain is
        // skipped.
        first_ = 0;
        lastMark_ = newLastMark_;
    }
    result_ = result;
    capped_ = capped;
    next_ = next;
    nextState_ = nextState;
    Begin();
}

} // namespace XQV
