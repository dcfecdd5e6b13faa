#include "core/container/worker_progress.h"

namespace XCore {

void SetWorkerPercent(IXWorker*, int) {}
void BeginWorkerSection(IXWorker*, uint8_t) {}
void EndWorkerSection(IXWorker*) {}
void AddWorkerSteps(IXWorker*, uint32_t) {}
void StepWorker(IXWorker*) {}

} // namespace XCore
