/*
 * Maps positions inside nested ranges to one absolute value on the 0..1000 scale and announces it
 * through the owning gear. A range hands its mapped position to the manager, which drops values
 * that do not move forward. Beginning a child ends the one still open, and ending a range moves
 * its parent to EndPos and frees the range. The gear creates the manager in Initialize and frees
 * it in DestroyParts.
 */
#include "core/workers/progress_tree.h"

#include <algorithm>

namespace XCore {

X_DEFINE_CLASS(TXProgress)
X_DEFINE_CLASS(TXProgressManager)
X_DEFINE_CLASS(TXProgressGear)

void TXProgress::SetPosition(uint32_t v) {
    v = std::min(v, Max);
    Position = v;
    // With Offset 200, Span 300 and Max 100, position 50 becomes 200 + 150 = 350.
    Manager->SetPosition(AbsolutePosition(Offset, Span, v, Max));
}

void TXProgress::endChild() {
    if (Child)
        Child->EndSection(); // drops itself from this range
}

TXProgress* TXProgress::openChild(const TXSectionPlacement& placement) {
    auto* child = Construct<TXProgress>();
    child->Offset = placement.Offset;
    child->Span = placement.Span;
    child->EndPos = placement.EndPos;
    child->Parent = this;
    child->Manager = Manager;
    Child.reset(child);
    // Child owns the new range; current_ is a plain pointer to it, so it has to be moved before
    // the range is freed.
    Manager->current_ = child;
    return child;
}

TXProgress* TXProgress::BeginSection(uint8_t percent) {
    endChild(); // first, so that the new child starts where the old one ended
    // At position 250 of 1000 in the root, 50 % gives Offset 250, Span 500 and EndPos 750. The
    // mask turns 200 into 72.
    return openChild(PlaceSection(Offset, Span, Position, Max, percent & 127));
}

TXProgress* TXProgress::BeginStep() {
    endChild();
    return openChild(PlaceStep(Offset, Span, Position, Max));
}

void TXProgress::EndSection() {
    SetPosition(Max);
    Manager->current_ = Parent;
    if (!Parent) {
        Manager->position_ = 1000;
        Child.reset();
        return;
    }
    // EndPos is read before the reset below, which destroys this object; nothing may touch a
    // member after that.
    Parent->SetPosition(EndPos);
    // The parent forgets an ended child, so that its next section does not end it again
    // and move the parent back. This frees this range and any child still open in it.
    Parent->Child.reset();
}

void TXProgress::SetMax(uint32_t n) {
    if (n == 0 || n == Max)
        return;
    Max = n;
    Position = std::min(Position, n);
}

void TXProgress::SetPercent(uint8_t percent) {
    SetPosition(uint32_t(MulDivRound(percent, Max, 100)));
}

// Pointers to ranges of an earlier tree are invalid after this call, since the old root is freed
// here.
TXProgress* TXProgressManager::Start(const QString& caption) {
    current_ = nullptr;
    root_.reset();
    running_ = true;
    TXCustomWorker::Start();
    auto* root = Construct<TXProgress>();
    root->Span = 1000;
    root->Manager = this;
    root_.reset(root);
    current_ = root;
    if (caption != caption_)
        SetCaption(caption);
    else
        announce(Construct<TXProgressSectionChangedAspect>(caption_));
    announce(Construct<TXProgressStyleChangedAspect>(style_));
    if (position_ != lastSent_) {
        lastSent_ = position_;
        announce(Construct<TXProgressChangedAspect>(position_));
    }
    return root;
}

void TXProgressManager::SetCaption(const QString& text) {
    if (text == caption_)
        return;
    caption_ = text;
    announce(Construct<TXProgressSectionChangedAspect>(caption_));
}

void TXProgressManager::SetStyle(uint8_t style) {
    if (style == style_)
        return;
    style_ = style;
    announce(Construct<TXProgressStyleChangedAspect>(style_));
}

void TXProgressManager::SetPosition(int32_t value) {
    // Zero is the one value that can move the position back; after a run that reached 1000, later
    // values stay silent until a 0 is stored.
    if (value != 0 && value <= position_)
        return;
    position_ = value;
    if (position_ == lastSent_)
        return;
    lastSent_ = position_;
    announce(Construct<TXProgressChangedAspect>(position_));
}

void TXProgressManager::announce(TXCustomAspect* aspect) {
    gear_->PostNotification(CreateNotification(aspect, this));
}

void TXProgressGear::Initialize() {
    TXGear::Initialize();
    manager_ = Construct<TXProgressManager>(static_cast<IXGearable*>(this));
}

void TXProgressGear::DestroyParts() {
    if (TXProgressManager* manager = manager_) {
        // Cleared before Free, so a repeated call finds nothing to release.
        manager_ = nullptr;
        manager->Free();
    }
    TXGear::DestroyParts();
}

} // namespace XCore
