#include "tests/wizard/page_engine.h"

PageEngine::PageEngine(XQV::IXQVSkin* skin)
    : ini_(host::Construct<XQV::TXKVTIni>(nullptr)),
      engine_(XQV::CreateKVTEngine(ini_.get(), skin)) {}

PageEngine::~PageEngine() {
    if (engine_)
        engine_->Free();
}
