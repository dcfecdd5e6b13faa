/*
 * Starts a long operation: if no thread is present, copies the wanted types and gives the thread
 * from CreateThread to the gear.
 */
#include "recovery/work/work_command.h"

#include "recovery/work/qv_threads.h"
#include "recovery/work/worker_gear.h"

namespace XQV {

X_DEFINE_CLASS(TXQVWorkCommand)

void TXQVWorkCommand::Execute() {
    if (!Gear || Gear->Thread())
        return;
    Gear->Data()->SetWantedTypes(Gear->WantedFileTypes());
    if (TXCustomQVThread* thread = CreateThread())
        Gear->StartThread(thread);
}

} // namespace XQV
