#pragma once
// The product's recovery engine: the image, deep-scan and restore requests of the wizard
// become the work commands of the chosen source.
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/view_gear.h"
#include "recovery/work/worker_gear.h"

namespace XQV {

class IXQVIni;
class IXQVSkin;

class TXKVTEngine : public TXQVEngineOf<TXKVTDataGear, TXQVViewGear, TXQVWorkerGear> {
    X_OBJECT(TXKVTEngine, TXQVEngine)
public:
    void ActionRequested(TXQVAction* action) override { RunAction(action); }

protected:
    TXKVTEngine() = default;
};

// Makes the engine, gives the data gear the settings and the view gear the skin (neither
// owned), and assembles the gears.
TXKVTEngine* CreateKVTEngine(IXQVIni* ini, IXQVSkin* skin);

} // namespace XQV
