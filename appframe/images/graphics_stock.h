#pragma once
// The shared kernel of the drawing routines' callers: a Lanczos kernel of radius 3 that
// lives from start-up to shut-down and is never changed.
#include "appframe/images/filter_kernels.h"

namespace XMedia {

void StartupGraphicsStock();
void ShutdownGraphicsStock();
// nullptr outside start-up and shut-down.
TXLanczosKernel* LanczosKernel3();

} // namespace XMedia
