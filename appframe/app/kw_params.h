#pragma once
// The words of the command line: word 0 is the program's file, then every parameter in
// order, with a lookup that ignores the case of A-Z.
#include "core/base/object.h"

#include <QStringList>

namespace XLoom {

class TXKWParams : public XCore::TXInitializableObject {
    X_OBJECT(TXKWParams, XCore::TXInitializableObject)
public:
    QStringList& Words() { return words_; }
    const QStringList& Words() const { return words_; }

    // The first word that matches Name, -1 when none. A name holding ":" matches a word
    // that begins with it (a switch with its value); any other name matches a whole word.
    int IndexOf(const QString& name) const;
    bool Has(const QString& name) const { return IndexOf(name) >= 0; }

protected:
    TXKWParams() = default;
    // Fills the words from the running program's command line.
    void Initialized() override;

private:
    QStringList words_;
};

// The process-wide object (nullptr outside start-up and shut-down).
TXKWParams* KWParams();
void StartupKWParams();
void ShutdownKWParams();

} // namespace XLoom
