#pragma once
// The progress calls of the section and container routines on a worker that may be nil.
#include <cstdint>

namespace XCore {

class IXWorker;

void SetWorkerPercent(IXWorker* worker, int percent);
void BeginWorkerSection(IXWorker* worker, uint8_t percent);
void EndWorkerSection(IXWorker* worker);
// The current section counts Steps steps.
void SetWorkerSteps(IXWorker* worker, uint32_t steps);
void StepWorker(IXWorker* worker);

} // namespace XCore
