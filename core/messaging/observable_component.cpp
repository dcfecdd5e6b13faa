/*
 * Chooses the engine for the component's contained observable at construction and frees that
 * observable in the destructor.
 */
#include "core/messaging/observable_component.h"

#include "core/app/core_app.h"

namespace XCore {

X_DEFINE_CLASS(TXObservableComponent)

TXObservableComponent::TXObservableComponent(host::Component* owner) : TXComponent(owner) {
    IXEngine* engine = dynamic_cast<IXEngine*>(owner);
    if (!engine)
        if (TXKWCoreApp* app = KWCoreApp())
            engine = app->Engine();
    observable_ = Construct<TXContainedObservable>(engine, this);
}

TXObservableComponent::~TXObservableComponent() {
    // The pointer is cleared first, so Observable() answers null while Free runs.
    if (auto* observable = std::exchange(observable_, nullptr))
        observable->Free();
}

} // namespace XCore
