#pragma once
// The language texts of the read-error question.
#include <cstdint>

namespace XQV {

enum TXQVClusterErrorTextId : uint32_t {
    ctTitle = 0x810012DE,
    ctClusterFailed = 0x8200B100, // two arguments: the cluster's number and the cluster count
    ctClusterSize = 0x8300FDA3,   // one argument: the cluster size in bytes
    ctChoose = 0x8600FB4A,
    ctIgnoreAll = 0x8200E1E0,
    ctRecommended = 0x8300BE50,
    ctSkipCluster = 0x82009214,
    ctSkipClusters = 0x8200817A, // with a blank that the count's edit stands in
    ctStop = 0x8200452A,
    ctOK = 0x81004792,
};

} // namespace XQV
