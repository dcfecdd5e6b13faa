/*
 * Sorts directory units by cluster and counts their entries. Sorting refills the list from a copy
 * of its pointers, so the unit objects keep their addresses while their positions in the list
 * change; an index taken before the sort no longer identifies its unit.
 */
#include "recovery/fat/dir_cluster.h"

#include <algorithm>
#include <vector>

namespace XQV {

X_DEFINE_CLASS(TXQVDirClusterObject)

void TXQVDirClusterList::SortByCluster() {
    std::vector<TXQVDirClusterObject*> units;
    units.reserve(size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        units.push_back(Items(i));
    std::stable_sort(units.begin(), units.end(),
                     [](const TXQVDirClusterObject* a, const TXQVDirClusterObject* b) {
                         return a->Cluster < b->Cluster;
                     });
    // Empty the list without freeing the units, then put them back in order.
    SetOwnsObjects(false);
    Clear();
    SetOwnsObjects(true);
    for (TXQVDirClusterObject* unit : units)
        Add(unit);
}

int TXQVDirClusterList::EntryCount() const {
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += Items(i)->Entries.Count();
    return count;
}

} // namespace XQV
