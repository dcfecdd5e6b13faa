/*
 * Judges from the kind of application object and Qt's platform name whether a window can be shown
 * and answered. MessageBoxesAnswered asks HasScreen first and then looks at what the message-box
 * hook holds.
 */
#include "setup/base/screen_presence.h"

#include "appframe/forms/message_box.h"

#include <QApplication>

namespace XInstall {

bool HasScreen() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool MessageBoxesAnswered() {
    if (!XLoom::MessageBoxHook)
        return false;
    if (HasScreen())
        return true;
    using Routine = decltype(&XLoom::XMessageBox);
    // Null when the hook holds something other than a plain function of this type, such as a
    // lambda; that counts as a replacement.
    const Routine* routine = XLoom::MessageBoxHook.target<Routine>();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           !(routine && *routine == &XLoom::XMessageBox);
}

} // namespace XInstall
