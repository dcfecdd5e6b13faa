#include "recovery/engine/kvt_engine.h"

namespace XQV {

X_DEFINE_CLASS(TXKVTEngine)

TXKVTEngine* CreateKVTEngine(IXQVIni* ini, IXQVSkin* skin) {
    auto* engine = host::Construct<TXKVTEngine>();
    engine->DataGear()->Ini = ini;
    engine->ViewGear()->Skin = skin;
    engine->Assemble();
    return engine;
}

} // namespace XQV
