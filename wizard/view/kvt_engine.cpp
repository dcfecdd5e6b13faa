/*
 * Instantiates the shared engine factory for the wizard's own engine type.
 */
#include "wizard/view/kvt_engine.h"

namespace XQV {

X_DEFINE_CLASS(TXKVTEngine)

TXKVTEngine* CreateKVTEngine(IXQVIni* ini, IXQVSkin* skin) {
    return CreateEngineOf<TXKVTEngine>(ini, skin);
}

} // namespace XQV
