#pragma once
// How the installer starts: its data module with the built-in language, and StartSetup,
// which the main block calls once the application exists (it then runs the event loop).
#include "setup/classes/x_classes.h"
#include "setup/engine/install_engine.h"

#include "core/base/component.h"

#include <QByteArray>

namespace XInstall {

// The installer's data module: its built-in language container.
class TData : public XCore::TXComponent {
    X_OBJECT(TData, XCore::TXComponent)
public:
    explicit TData(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}

    TXStoredStream* lgStream() const { return lgStream_; }

protected:
    void AfterConstruction() override;

private:
    TXStoredStream* lgStream_ = nullptr;
};

// Makes the install engine (stand-alone, owned by Owner) and the data module holding
// BuiltInLanguage; gives the language wizard application 111 and version 400, adds the
// built-in language and selects the first language; and runs the engine 50 ms later. The
// application does not end when a window closes: the end of the run ends it.
TXInstallEngine* StartSetup(host::Component* owner, const QByteArray& builtInLanguage);

} // namespace XInstall
