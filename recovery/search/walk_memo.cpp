#include "recovery/search/walk_memo.h"

#include <algorithm>

namespace XQV {

void TXChainMemo::Clear() {
    positions_.clear();
    states_.clear();
    lastMark_ = -1;
    result_ = -1;
    capped_ = false;
    next_ = -1;
    nextState_ = 0;
    Begin();
}

void TXChainMemo::Prune(int64_t start) {
    const size_t drop =
        size_t(std::lower_bound(positions_.begin(), positions_.end(), start) - positions_.begin());
    if (drop == 0)
        return;
    positions_.erase(positions_.begin(), positions_.begin() + ptrdiff_t(drop));
    states_.erase(states_.begin(), states_.begin() + ptrdiff_t(drop));
    lastMark_ = std::max(lastMark_ - int(drop), -1);
}

int TXChainMemo::Find(int64_t position, uint8_t state) const {
    const auto it = std::lower_bound(positions_.begin(), positions_.end(), position);
    if (it == positions_.end() || *it != position)
        return -1;
    const int index = int(it - positions_.begin());
    return states_[size_t(index)] == state ? index : -1;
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
        (extending_ ? lastMark_ : newLastMark_) = int(positions.size()) - 1;
}

void TXChainMemo::End(int64_t result, bool capped, int64_t next, uint8_t nextState) {
    if (!extending_) {
        positions_.swap(newPositions_);
        states_.swap(newStates_);
        lastMark_ = newLastMark_;
    }
    result_ = result;
    capped_ = capped;
    next_ = next;
    nextState_ = nextState;
    Begin();
}

} // namespace XQV
