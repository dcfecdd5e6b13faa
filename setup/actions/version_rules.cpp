/*
 * Decides whether one four-part version replaces another and whether a version lies in a range.
 * The parts do not weigh in index order: the last comes first in CompareFullOrder.
 */
#include "setup/actions/version_rules.h"

#include <tuple>

namespace XInstall {

bool IsEmptyVersion(const TXVersionParts& v) {
    return v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0;
}

int CompareFullOrder(const TXVersionParts& a, const TXVersionParts& b) {
    // {1,0,0,5} is above {2,0,0,4}, because 5 and 4 are compared before 1 and 2.
    const auto x = std::tie(a[3], a[0], a[1], a[2]);
    const auto y = std::tie(b[3], b[0], b[1], b[2]);
    return x < y ? -1 : (y < x ? 1 : 0);
}

bool IsNewerVersion(const TXVersionParts& existing, const TXVersionParts& protectedRelease,
                    const TXVersionParts& fresh) {
    // An empty protected release protects nothing, so every existing version takes this branch.
    if (IsEmptyVersion(protectedRelease) || CompareFullOrder(existing, protectedRelease) <= 0) {
        if (fresh[0] == existing[0] && fresh[1] == existing[1]) {
            // From {1,2,3,40}, {1,2,4,40} is newer, but {1,2,3,40} is not.
            if (fresh[2] > existing[2])
                return fresh[3] >= existing[3];
            return fresh[3] > existing[3];
        }
        // The pairs differ here, so equality cannot occur.
        return std::tie(fresh[0], fresh[1]) >= std::tie(existing[0], existing[1]);
    }
    // Beyond the protected release an identical version counts as newer; otherwise the third part
    // alone decides.
    if (fresh[2] == existing[2])
        return CompareFullOrder(fresh, existing) >= 0;
    return existing[2] < fresh[2];
}

bool VersionInPairRange(const TXVersionParts& file, const TXVersionParts& from,
                        const TXVersionParts& to, bool build) {
    // The parameter must stay a reference, since tie keeps references to its elements.
    const auto pair = [](const TXVersionParts& v) { return std::tie(v[0], v[1]); };
    if (pair(file) < pair(from) || pair(to) < pair(file))
        return false;
    // The build is a separate range, not a tie-break: with builds 50 to 80, build 90 fails even
    // when its pair lies well inside.
    return !build || (from[3] <= file[3] && file[3] <= to[3]);
}

} // namespace XInstall
