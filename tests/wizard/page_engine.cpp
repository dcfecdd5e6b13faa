/*
 * Builds a recovery engine over fresh settings and an optional skin. The destructor frees the
 * engine first, while the settings it was given still exist.
 */
#include "tests/wizard/page_engine.h"

#include "wizard/view/qv_vcl_view_gear.h"

namespace {

class PageTestEngine : public XQV::TXKVTEngineOver<XQV::TXQVVCLViewGear> {
    X_OBJECT(PageTestEngine, XQV::TXQVEngine)
protected:
    PageTestEngine() = default;
};
X_DEFINE_CLASS(PageTestEngine)

} // namespace

PageEngine::PageEngine(XQV::IXQVSkin* skin)
    : ini_(host::Construct<XQV::TXKVTIni>(nullptr)),
      engine_(XQV::CreateEngineOf<PageTestEngine>(ini_.get(), skin)) {}

PageEngine::~PageEngine() {
    if (engine_)
        engine_->Free();
}
