#pragma once
// The application layer's observable component is the core's.
#include "core/messaging/observable_component.h"

namespace XLoom {

using XCore::TXObservableComponent;

} // namespace XLoom
