#pragma once
// A component whose notifications go through an engine: its owner's, when the owner is an
// engine, else the application engine. Subscribers subscribe to its contained observable,
// which presents the component as the source. It lives in the core so that the core's
// settings component can be one.
#include "core/base/component.h"
#include "core/messaging/observable.h"

namespace XCore {

class TXObservableComponent : public TXComponent {
    X_OBJECT(TXObservableComponent, TXComponent)
public:
    explicit TXObservableComponent(host::Component* owner = nullptr);
    ~TXObservableComponent() override;

    TXContainedObservable* Observable() const { return observable_; }
    IXObservable* GetObservable() const { return observable_; }

private:
    TXContainedObservable* observable_ = nullptr;
};

} // namespace XCore
