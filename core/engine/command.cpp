/*
 * Defines the two command classes, whose methods are inline in the header.
 */
#include "core/engine/command.h"

namespace XCore {

X_DEFINE_CLASS(TXCommandNotification)
X_DEFINE_CLASS(TXCommand)

} // namespace XCore
