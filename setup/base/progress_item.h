#pragma once
// The installer's progress: a chain of nested nodes, each with a scale of its own (Position
// of Max), covering a part (Base, Span) of the root's 0..1000 scale. The root keeps the
// highest value it was given and tells its change handler.
#include <functional>
#include <memory>

namespace XInstall {

class TXProgressRoot {
public:
    using ChangeHandler = std::function<void(int value)>;

    int Value() const { return value_; }
    void SetOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }
    // A value lower than the current one is ignored unless it is 0 (a restart); the handler
    // is called, and whatever it throws is swallowed.
    void Receive(int value);

private:
    int value_ = 0;
    ChangeHandler onChange_;
};

class TXProgressItem {
public:
    // A top node covering the root's whole scale.
    explicit TXProgressItem(TXProgressRoot* root) : TXProgressItem(root, nullptr, 0, 1000, 0) {}
    TXProgressItem(const TXProgressItem&) = delete;
    TXProgressItem& operator=(const TXProgressItem&) = delete;

    int Position() const { return position_; }
    int Max() const { return max_; }
    int Base() const { return base_; }
    int Span() const { return span_; }
    int EndPosition() const { return endPosition_; }
    TXProgressItem* Parent() const { return parent_; }
    TXProgressItem* Child() const { return child_.get(); }

    // Capped at Max; the root receives Base + round(Span * P / Max).
    void SetPosition(int position);
    // Growing Max keeps the fraction Position / Max; a smaller Max caps Position.
    void SetMax(int max);
    void AddMax(int n) { SetMax(max_ + n); }
    // A child covering Percent % of this node from its position (replacing an open one).
    TXProgressItem* BeginSubRange(int percent);
    // A child covering one step of this node from its position.
    TXProgressItem* BeginStep();
    // Ends this node: a child goes to its Max, moves its parent to its EndPosition and is
    // freed by it (do not touch it afterwards); the top node sets the root to 1000.
    void End();

private:
    TXProgressItem(TXProgressRoot* root, TXProgressItem* parent, int base, int span,
                   int endPosition);
    TXProgressItem* beginChild(int endPosition);

    TXProgressRoot* root_;
    TXProgressItem* parent_;
    std::unique_ptr<TXProgressItem> child_;
    int position_ = 0;
    int max_ = 100;
    int base_;
    int span_;
    int endPosition_;
};

} // namespace XInstall
