/*
 * Builds one Lanczos kernel at start-up and hands out that same pointer until shut-down; a
 * repeated start or stop does nothing.
 */
#include "appframe/images/graphics_stock.h"

namespace XMedia {

namespace {
TXLanczosKernel* gLanczosKernel3 = nullptr;
}

void StartupGraphicsStock() {
    if (gLanczosKernel3)
        return;
    gLanczosKernel3 = host::Construct<TXLanczosKernel>();
    gLanczosKernel3->SetRadius(3.0f);
}

void ShutdownGraphicsStock() {
    if (TXLanczosKernel* k = std::exchange(gLanczosKernel3, nullptr))
        k->Free();
}

TXLanczosKernel* LanczosKernel3() {
    return gLanczosKernel3;
}

} // namespace XMedia
