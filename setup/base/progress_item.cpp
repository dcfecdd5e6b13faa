/*
 * Turns progress on nested scales into one value for the root. A node converts its position to
 * root units through its own base and span, so a report goes straight to the root without passing
 * the nodes above. A parent moves when its child ends, and it owns that one child.
 */
#include "setup/base/progress_item.h"

#include <algorithm>
#include <cmath>

namespace XInstall {

namespace {

// Rounds halves to even, as the installer's arithmetic does.
int RoundEven(double value) {
    return int(std::nearbyint(value));
}

} // namespace

void TXProgressRoot::Receive(int value) {
    // An equal value passes this test, so the handler is called again for it.
    if (value != 0 && value < value_)
        return;
    value_ = value;
    if (!onChange_)
        return;
    try {
        onChange_(value_);
    } catch (...) {
        // A failing display must not stop the work it reports.
    }
}

TXProgressItem::TXProgressItem(TXProgressRoot* root, TXProgressItem* parent, int base, int span,
                               int endPosition)
    : root_(root), parent_(parent), base_(base), span_(span), endPosition_(endPosition) {}

void TXProgressItem::SetPosition(int position) {
    position_ = std::clamp(position, 0, max_);
    // With base 200, span 300 and position 50 of 100 the root receives 200 + 150 = 350.
    if (root_ && max_ > 0)
        root_->Receive(base_ + RoundEven(double(span_) * position_ / max_));
}

void TXProgressItem::SetMax(int max) {
    if (max < 1)
        max = 1;
    // Max going from 100 to 200 moves position 25 to 50; the root is not told, since the share
    // done is unchanged.
    if (max > max_)
        position_ = RoundEven(double(position_) * max / max_);
    max_ = max;
    position_ = std::min(position_, max_);
}

TXProgressItem* TXProgressItem::beginChild(int endPosition) {
    // At Max the child gets span 0 and cannot move the root past this node's part.
    endPosition = std::min(endPosition, max_);
    const int base = base_ + RoundEven(double(span_) * position_ / max_);
    const int span = RoundEven(double(span_) * (endPosition - position_) / max_);
    child_.reset(new TXProgressItem(root_, this, base, span, endPosition));
    return child_.get();
}

TXProgressItem* TXProgressItem::BeginSubRange(int percent) {
    return beginChild(position_ + RoundEven(double(percent) * max_ / 100));
}

TXProgressItem* TXProgressItem::BeginStep() {
    return beginChild(position_ + 1);
}

void TXProgressItem::End() {
    if (!parent_) {
        child_.reset();
        if (root_)
            root_->Receive(1000);
        return;
    }
    SetPosition(max_);
    TXProgressItem* parent = parent_;
    const int endPosition = endPosition_;
    parent->SetPosition(endPosition);
    parent->child_.reset(); // frees this node
}

} // namespace XInstall
