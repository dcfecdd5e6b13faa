/*
 * Tracks a stack of nested sections, with the methods acting on the innermost one, and turns its
 * position into an absolute value on the 0..1000 scale. SetAbsolute filters these values so that
 * observers hear of forward moves or a return to 0. Each BeginSection or BeginStep needs its own
 * EndSection, because a second begin nests inside the first instead of replacing it.
 */
#include "core/workers/worker_progress.h"

#include <algorithm>

namespace XCore {

X_DEFINE_CLASS(TXProgressSection)
X_DEFINE_CLASS(TXEmptyProgress)
X_DEFINE_CLASS(TXWorkerProgress)

IXProgress* SharedEmptyProgress() {
    static TXEmptyProgress* shared = Construct<TXEmptyProgress>();
    return shared;
}

void TXProgressSection::SetPosition(uint32_t v) {
    v = std::min(v, Max);
    Position = v;
    Progress->SetAbsolute(AbsolutePosition(Offset, Span, v, Max));
}

void TXWorkerProgress::Initialize() {
    TXObservable::Initialize();
    root_.reset(Construct<TXProgressSection>());
    root_->Span = 1000;
    root_->Progress = this;
    // The root exists from here on and current_ points at it or at a descendant, which is why the
    // methods below do not test for null.
    current_ = root_.get();
}

void TXWorkerProgress::SetAbsolute(int32_t value) {
    // With 400 stored, 350 is ignored, 401 is taken, and 0 starts over.
    if (value != 0 && value <= absolute_)
        return;
    absolute_ = value;
    if (absolute_ == lastSent_)
        return;
    lastSent_ = absolute_;
    PostNotification(CreateNotification(Construct<TXProgressChangedAspect>(absolute_), this));
}

void TXWorkerProgress::Reset() {
    // Cleared without an announcement, and lastSent_ keeps its value: if 300 was sent last,
    // reaching exactly 300 again is not announced. The root keeps its Max.
    absolute_ = 0;
    root_->Position = 0;
    root_->Child.reset();
    current_ = root_.get();
}

TXProgressSection* TXWorkerProgress::openChild(const QString& caption,
                                               const TXSectionPlacement& placement) {
    TXProgressSection* parent = current_;
    auto* child = Construct<TXProgressSection>();
    child->Caption = caption;
    child->Offset = placement.Offset;
    child->Span = placement.Span;
    child->EndPos = placement.EndPos;
    child->Parent = parent;
    child->Progress = this;
    parent->Child.reset(child); // an earlier child goes without being ended
    current_ = child;
    return child;
}

void TXWorkerProgress::BeginSection(const QString& caption, uint8_t percent) {
    const TXProgressSection& p = *current_;
    // Halfway through a section with Offset 200, Span 400 and Max 1000, 50 % gives Offset 400,
    // Span 200 and EndPos 1000.
    openChild(caption, PlaceSection(p.Offset, p.Span, p.Position, p.Max, percent));
}

void TXWorkerProgress::BeginStep(const QString& caption) {
    const TXProgressSection& p = *current_;
    // Both edges are rounded, so steps leave no gaps: three steps over 1000 cover 0..333, 333..667
    // and 667..1000.
    openChild(caption, PlaceStep(p.Offset, p.Span, p.Position, p.Max));
}

void TXWorkerProgress::AddMax(uint32_t n) {
    if (n == 0)
        return;
    TXProgressSection& s = *current_;
    // Positioned on the old scale, then the scale grows.
    s.SetPosition(uint32_t(MulDivRound(s.Position, uint64_t(s.Max) + n, s.Max)));
    s.Max += n;
}

void TXWorkerProgress::SetMax(uint32_t n) {
    TXProgressSection& s = *current_;
    if (n == 0 || n == s.Max)
        return;
    s.Max = n;
    s.Position = std::min(s.Position, n);
}

void TXWorkerProgress::Step() {
    current_->SetPosition(current_->Position + 1);
}

void TXWorkerProgress::StepBy(int32_t n) {
    if (n == 0)
        return;
    // A step back below the start stays at the start instead of wrapping to the end.
    const int64_t v = int64_t(current_->Position) + n;
    // The upper bound keeps the cast from wrapping; SetPosition then limits the value to Max.
    current_->SetPosition(uint32_t(std::clamp<int64_t>(v, 0, UINT32_MAX)));
}

void TXWorkerProgress::SetPercent(uint8_t percent) {
    current_->SetPosition(uint32_t(MulDivRound(percent, current_->Max, 100)));
}

void TXWorkerProgress::SetPerMille(uint16_t perMille) {
    current_->SetPosition(uint32_t(MulDivRound(perMille, current_->Max, 1000)));
}

void TXWorkerProgress::EndSection() {
    TXProgressSection* ended = current_;
    ended->SetPosition(ended->Max);
    if (ended->Parent)
        ended->Parent->SetPosition(ended->EndPos);
    else
        SetAbsolute(1000);
    // The root is kept as the current section, while a nested one is freed by its parent once
    // current_ has moved off it.
    if (ended != root_.get()) {
        current_ = ended->Parent;
        current_->Child.reset();
    }
}

} // namespace XCore
