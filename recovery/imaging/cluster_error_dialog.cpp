/*
 * Holds one process-wide dialog factory behind a mutex; the factory runs with that lock held, so
 * it must not call back into these functions, and without one the dialog made answers stop.
 */
#include "recovery/imaging/cluster_error_dialog.h"

#include <mutex>

namespace XQV {

namespace {

class StopDialog : public IXQVClusterErrorDialog {
public:
    void Execute(TXQVClusterErrorState& state) override { state.Choice = cecStop; }
};

std::mutex g_mutex;
TXQVClusterErrorDialogFactory g_factory;

} // namespace

void SetClusterErrorDialogFactory(TXQVClusterErrorDialogFactory factory) {
    std::lock_guard lock(g_mutex);
    g_factory = std::move(factory);
}

std::unique_ptr<IXQVClusterErrorDialog> CreateClusterErrorDialog() {
    std::lock_guard lock(g_mutex);
    if (g_factory)
        return g_factory();
    return std::make_unique<StopDialog>();
}

} // namespace XQV
