#pragma once
// A component whose notifications go through an engine: its owner's, when the owner is an
// engine, else the application engine. Subscribers subscribe to its contained observable,
// which presents the component as the source.
#include "core/base/component.h"
#include "core/messaging/observable.h"

namespace XLoom {

class TXObservableComponent : public XCore::TXComponent {
    X_OBJECT(TXObservableComponent, XCore::TXComponent)
public:
    explicit TXObservableComponent(host::Component* owner = nullptr);
    ~TXObservableComponent() override;

    XCore::TXContainedObservable* Observable() const { return observable_; }
    XCore::IXObservable* GetObservable() const { return observable_; }

private:
    XCore::TXContainedObservable* observable_ = nullptr;
};

} // namespace XLoom
