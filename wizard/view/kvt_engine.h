#pragma once
// The program's recovery engine: the product's engine over the wizard's view gear, which
// builds the wizard when the engine assembles.
#include "recovery/engine/kvt_engine.h"
#include "wizard/view/kvt_view_gear.h"

namespace XQV {

// An engine over a wizard view gear: when it goes, the wizard goes first, while the gears
// that its pages show still stand (the found-files list points into the data gear's files).
template <typename TView> class TXKVTWizardEngineOver : public TXKVTEngineOver<TView> {
protected:
    TXKVTWizardEngineOver() = default;
    void DestroyParts() override {
        if (auto* view = dynamic_cast<TXKVTViewGear*>(this->ViewGear()))
            view->ReleaseWizard();
        TXKVTEngineOver<TView>::DestroyParts();
    }
};

class TXKVTEngine : public TXKVTWizardEngineOver<TXKVTViewGear> {
    X_OBJECT(TXKVTEngine, TXQVEngine)
protected:
    TXKVTEngine() = default;
};

// Makes the engine, gives the data gear the settings and the view gear the skin (neither
// owned) and assembles it: the main window stands on the welcome page, not yet shown.
TXKVTEngine* CreateKVTEngine(IXQVIni* ini, IXQVSkin* skin);

} // namespace XQV
