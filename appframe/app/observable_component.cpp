/*
 * Ties a component's observable to an engine: the owner, if it implements the engine interface,
 * otherwise the application engine, which is null while no core application exists.
 */
#include "appframe/app/observable_component.h"

#include "appframe/app/kw_app.h"

namespace XLoom {

X_DEFINE_CLASS(TXObservableComponent)

TXObservableComponent::TXObservableComponent(host::Component* owner) : TXComponent(owner) {
    XCore::IXEngine* engine = dynamic_cast<XCore::IXEngine*>(owner);
    if (!engine)
        engine = GetAppEngine();
    observable_ = XCore::Construct<XCore::TXContainedObservable>(engine, this);
}

TXObservableComponent::~TXObservableComponent() {
    if (auto* observable = std::exchange(observable_, nullptr))
        observable->Free();
}

} // namespace XLoom
