#pragma once
// The product's recovery engine: the image, deep-scan and restore requests of the wizard
// become the work commands of the chosen source. The wizard's engine (wizard/view) and the
// headless one differ only in their view gear.
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/view_gear.h"
#include "recovery/work/worker_gear.h"

namespace XQV {

class IXQVIni;
class IXQVSkin;

template <typename TView>
class TXKVTEngineOver : public TXQVEngineOf<TXKVTDataGear, TView, TXQVWorkerGear> {
public:
    void ActionRequested(TXQVAction* action) override { this->RunAction(action); }

protected:
    TXKVTEngineOver() = default;
};

// The engine without the wizard's window: the developer tool and the tests of the work
// drive it.
class TXKVTHeadlessEngine : public TXKVTEngineOver<TXQVViewGear> {
    X_OBJECT(TXKVTHeadlessEngine, TXQVEngine)
protected:
    TXKVTHeadlessEngine() = default;
};

// Makes an engine of class E, gives its data gear the settings and its view gear the skin
// (neither owned), and assembles the gears.
template <typename E> E* CreateEngineOf(IXQVIni* ini, IXQVSkin* skin) {
    auto* engine = host::Construct<E>();
    engine->DataGear()->Ini = ini;
    engine->ViewGear()->Skin = skin;
    engine->Assemble();
    return engine;
}

TXKVTHeadlessEngine* CreateHeadlessKVTEngine(IXQVIni* ini, IXQVSkin* skin);

} // namespace XQV
