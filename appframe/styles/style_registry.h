#pragma once
// The registry of named styles: "Windows" (the platform's own style and palette) and the
// project's styles. Switching the application's style to an unknown name reports the
// error through a replaceable reporter (tests install a silent one).
#include "appframe/styles/style_services.h"

#include <QList>
#include <functional>
#include <memory>

namespace XLoom {

// The name of the platform's own style.
QString SystemStyleName();

using TXStyleErrorReporter = std::function<void(const QString& message)>;
// Replaces the reporter of style errors (a message box by default); returns the old one.
TXStyleErrorReporter SetStyleErrorReporter(TXStyleErrorReporter reporter);

class TXStyleRegistry {
public:
    TXStyleRegistry();
    ~TXStyleRegistry();

    // Adds Services, in place of a style of the same name.
    void Register(std::unique_ptr<TXStyleServices> services);
    // The style of exactly that name, nullptr when none.
    TXStyleServices* Find(const QString& name) const;
    TXStyleServices* SystemStyle() const { return system_; }
    // The style the application uses now.
    TXStyleServices* ActiveStyle() const { return active_; }
    // Gives the application the style and palette of Name; False (and, when asked, the
    // error reported) when no style has that name.
    bool TrySetStyle(const QString& name, bool showErrorDialog = true);

private:
    QList<TXStyleServices*> styles_; // owned
    TXStyleServices* system_ = nullptr;
    TXStyleServices* active_ = nullptr;
};

// The process-wide registry, made on first use (a Qt GUI application must exist) with
// "Windows" and the project's styles, and freed with the application.
TXStyleRegistry& StyleRegistry();

} // namespace XLoom
