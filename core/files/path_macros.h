#pragma once
// Path macros such as "<tmp>" or "<mydoc>" in paths that come from settings and scripts.
// Registered functions expand their own macros first, in registration order; then the
// built-in "<now>", "<low>", "<up>", "<short>" and "<reg>" apply.
#include "host/method.h"

#include <QString>

namespace XCore {

using TXPathMacroFunction = host::Method<QString(const QString&)>;

// Appends the function unless it is registered already (same code and object).
void RegisterPathMacro(const TXPathMacroFunction& function);
void UnregisterPathMacro(const TXPathMacroFunction& function);
QString ExpandPathMacros(const QString& text);

} // namespace XCore
