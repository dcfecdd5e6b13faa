#include "recovery/search/walk_memo.h"

#include <algorithm>

namespace XQV {

void TXChainMemo::Clear() {
    positions_.clear();
    states_.clear();
    markedFrom_.clear();
    newPositions_.clear();
    newStates_.clear();
    newMarks_.clear();
    result_ = -1;
    capped_ = false;
}

int TXChainMemo::Find(int64_t position, uint8_t state) const {
    const auto it = std::lower_bound(positions_.begin(), positions_.end(), position);
    if (it == positions_.end() || *it != position)
        return -1;
    const int index = int(it - positions_.begin());
    return states_[size_t(index)] == state ? index : -1;
}

void TXChainMemo::Begin() {
    newPositions_.clear();
    newStates_.clear();
    newMarks_.clear();
}

void TXChainMemo::Add(int64_t position, uint8_t state, bool mark) {
    // Headers of one chain only move forward; anything else is no chain to remember.
    if (!newPositions_.empty() && position <= newPositions_.back())
        return;
    newPositions_.push_back(position);
    newStates_.push_back(state);
    newMarks_.push_back(mark);
}

void TXChainMemo::End(int64_t result, bool capped) {
    positions_.swap(newPositions_);
    states_.swap(newStates_);
    result_ = result;
    capped_ = capped;
    markedFrom_.assign(positions_.size(), false);
    bool marked = false;
    for (size_t i = positions_.size(); i-- > 0;) {
        marked = marked || newMarks_[i];
        markedFrom_[i] = marked;
    }
    Begin();
}

} // namespace XQV
