#pragma once
// The cluster map: one record per FAT entry. Kept as two parallel arrays (the next cluster
// and a one-byte state), since a large FAT32 volume has tens of millions of clusters.
#include <cstdint>
#include <vector>

namespace XQV {

enum class TXClusterState : uint8_t {
    clAvailable = 0, // free
    clStart = 1,     // reserved: clusters 0 and 1
    clBad = 2,
    clNext = 3,            // part of a chain; Next is valid
    clLast = 4,            // end of a chain
    clAvailableFolder = 5, // a free cluster recognised as a lost directory
};

struct TXCluster {
    uint32_t Next = 0;
    TXClusterState State = TXClusterState::clAvailable;
};

class TXClusterArray {
public:
    uint32_t Count() const { return uint32_t(states_.size()); }
    bool Contains(uint32_t index) const { return index < Count(); }
    TXCluster Items(uint32_t index) const { return {next_.at(index), states_.at(index)}; }
    uint32_t Next(uint32_t index) const { return next_.at(index); }
    TXClusterState State(uint32_t index) const { return states_.at(index); }
    void SetState(uint32_t index, TXClusterState state) { states_.at(index) = state; }
    void Set(uint32_t index, TXCluster cluster) {
        next_.at(index) = cluster.Next;
        states_.at(index) = cluster.State;
    }
    // Count free records.
    void Resize(uint32_t count);
    void Clear();

private:
    std::vector<uint32_t> next_;
    std::vector<TXClusterState> states_;
};

} // namespace XQV
