#pragma once
// The recovery engine that the wizard's pages are built on, over the product's settings
// (freshly reset) and an optional skin: the wizard's view gear with its type icons, without
// the window; freed with the scope.
#include "host/owned.h"
#include "recovery/engine/kvt_engine.h"
#include "recovery/engine/qv_ini.h"

class PageEngine {
public:
    explicit PageEngine(XQV::IXQVSkin* skin = nullptr);
    ~PageEngine();
    PageEngine(const PageEngine&) = delete;
    PageEngine& operator=(const PageEngine&) = delete;

    XQV::TXQVEngine* Engine() const { return engine_; }
    XQV::TXKVTIni* Ini() const { return ini_.get(); }

private:
    host::Owned<XQV::TXKVTIni> ini_;
    XQV::TXQVEngine* engine_ = nullptr;
};
