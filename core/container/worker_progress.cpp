/*
 * Forwards progress calls to the worker's progress object and does nothing when the worker or its
 * progress object is null, so callers need no test of their own.
 */
#include "core/container/worker_progress.h"

#include "core/workers/progress_interfaces.h"

#include <algorithm>

namespace XCore {

namespace {

Ref<IXProgress> progressOf(IXWorker* worker) {
    return worker ? worker->GetProgress() : Ref<IXProgress>();
}

} // namespace

void SetWorkerPercent(IXWorker* worker, int percent) {
    // Clamped before the cast to 8 bits: 300 becomes 100, where the bare cast would give 44.
    if (Ref<IXProgress> p = progressOf(worker))
        p->SetPercent(uint8_t(std::clamp(percent, 0, 100)));
}

void BeginWorkerSection(IXWorker* worker, uint8_t percent) {
    if (Ref<IXProgress> p = progressOf(worker))
        p->BeginSection(percent);
}

void EndWorkerSection(IXWorker* worker) {
    if (Ref<IXProgress> p = progressOf(worker))
        p->EndSection();
}

void SetWorkerSteps(IXWorker* worker, uint32_t steps) {
    if (Ref<IXProgress> p = progressOf(worker))
        p->SetMax(steps);
}

void StepWorker(IXWorker* worker) {
    if (Ref<IXProgress> p = progressOf(worker))
        p->Step();
}

} // namespace XCore
