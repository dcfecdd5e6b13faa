#pragma once
// Composer items that are not labels: a control made on demand by a factory and placed in
// the flow like a label, and content that is a compose method (what the program registers
// under a name) offered where an IXComposable is asked for.
#include "appframe/controls/composer.h"

#include <functional>

namespace XLoom {

// Makes its control when composed: parented to the composer's container, placed at the pen,
// and the pen moves right by the control's width.
class TXComposableFrame : public TXComposableControl {
public:
    using Factory = std::function<QWidget*()>;
    explicit TXComposableFrame(Factory factory) : factory_(std::move(factory)) {}

protected:
    QWidget* CreateItemControl(IXComposer& composer, QWidget* parent, const QString& skin,
                               QPoint& pos) const override;

private:
    Factory factory_;
};

// Content that a compose method writes.
class TXMethodComposable : public IXComposable {
public:
    explicit TXMethodComposable(TXComposeMethod method) : method_(std::move(method)) {}
    virtual ~TXMethodComposable() = default;
    void Compose(IXComposer& composer) override {
        if (method_)
            method_(composer);
    }

private:
    TXComposeMethod method_;
};

} // namespace XLoom
