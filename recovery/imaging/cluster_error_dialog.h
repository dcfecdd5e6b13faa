#pragma once
// The question the imaging thread asks on the main thread when a cluster cannot be read:
// ignore all further errors, skip this cluster, skip N clusters, or stop. The wizard binds
// its dialog here; tools and tests bind a fixed answer.
#include <cstdint>
#include <functional>
#include <memory>

namespace XQV {

enum TXQVClusterErrorChoice : uint8_t {
    cecNotAsked = 0,
    cecIgnoreAll = 1,
    cecSkipCluster = 2,
    cecSkipClusters = 3,
    cecStop = 4,
};

// What the thread hands to the dialog and reads back (Choice and SkipCount).
struct TXQVClusterErrorState {
    uint8_t Choice = cecNotAsked;
    int64_t SkipCount = 10;
    int64_t ClusterNumber = 0; // the failing cluster, counted from 1
    int64_t ClusterCount = 0;
    int64_t ClusterSize = 0;
};

class IXQVClusterErrorDialog {
public:
    virtual ~IXQVClusterErrorDialog() = default;
    // Shows the question (on the main thread) and leaves the answer in State.
    virtual void Execute(TXQVClusterErrorState& state) = 0;
};

using TXQVClusterErrorDialogFactory = std::function<std::unique_ptr<IXQVClusterErrorDialog>()>;

// The dialog every imaging thread makes; without one bound, a read error stops the copy.
void SetClusterErrorDialogFactory(TXQVClusterErrorDialogFactory factory);
std::unique_ptr<IXQVClusterErrorDialog> CreateClusterErrorDialog();

} // namespace XQV
