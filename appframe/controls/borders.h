#pragma once
// Four border widths around a rectangle (a form's frame, the insets of a panel's caption).
#include "core/filers/update_lock.h"

#include <QRect>
#include <functional>

namespace XLoom {

class TXBorders : public XCore::TXChangeablePersistent {
    X_OBJECT(TXBorders, XCore::TXChangeablePersistent)
public:
    static void DescribeProperties(host::PropertyList& list);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Right() const { return right_; }
    int Bottom() const { return bottom_; }
    // Widths are 16-bit and never negative; a change runs OnChange.
    void SetLeft(int value) { set(left_, value); }
    void SetTop(int value) { set(top_, value); }
    void SetRight(int value) { set(right_, value); }
    void SetBottom(int value) { set(bottom_, value); }
    void Assign(host::Persistent* source) override;

    // The rectangle of a Width x Height area inside the borders.
    QRect InnerRect(int width, int height) const;

    std::function<void()> OnChange;

protected:
    TXBorders() = default;
    void Changed() override;

private:
    void set(uint16_t& field, int value);

    uint16_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

} // namespace XLoom
