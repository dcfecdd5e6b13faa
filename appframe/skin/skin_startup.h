#pragma once
// The start-up steps of the picture and skin units, in their order: the shared kernel, the
// weight-map cache, the empty image box, the global skin, the standard image sets, the
// skins engine, the per-form skin list and the interface fonts. The program runs them after
// the core's steps (with its GUI application made); Shutdown undoes them in reverse.
#include "core/app/startup.h"

namespace XLoom {

const QList<XCore::TXStartupStep>& SkinStartupSteps();

} // namespace XLoom
