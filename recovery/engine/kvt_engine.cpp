/*
 * Defines the headless engine class and creates its instances through CreateEngineOf.
 */
#include "recovery/engine/kvt_engine.h"

namespace XQV {

X_DEFINE_CLASS(TXKVTHeadlessEngine)

TXKVTHeadlessEngine* CreateHeadlessKVTEngine(IXQVIni* ini, IXQVSkin* skin) {
    return CreateEngineOf<TXKVTHeadlessEngine>(ini, skin);
}

} // namespace XQV
