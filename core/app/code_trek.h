#pragma once
// The trace collector: lines are kept only while the trace switch is on. The switch is off
// and nothing in the program turns it on; it is there for a developer's own build.
#include "core/base/persistent.h"

#include <QStringList>
#include <atomic>

namespace XCore {

class IXCodeTrek : public virtual IInterface {
public:
    virtual void Clear() = 0;
    virtual void Add(const QString& line) = 0;
};

std::atomic<bool>& CodeTrekSwitch();

class TXCodeTrek : public TXManagedPersistent, public virtual IXCodeTrek {
    X_OBJECT(TXCodeTrek, TXManagedPersistent)
public:
    void Clear() override;
    void Add(const QString& line) override;
    QStringList Lines() const;

protected:
    TXCodeTrek() = default;

private:
    QStringList lines_;
};

// The process-wide instance (nullptr outside start-up and shut-down).
TXCodeTrek* CodeTrek();
void StartupCodeTrek();
void ShutdownCodeTrek();

} // namespace XCore
