#pragma once
// When a file of one version may replace a file of another. Versions have four parts
// (major, minor, release, build); a version whose parts are all 0 counts as none.
#include "setup/base/xstring.h"

namespace XInstall {

// True when every part is 0.
bool IsEmptyVersion(const TXVersionParts& v);
// -1, 0 or 1 in the full order: the build first, then major, minor and release.
int CompareFullOrder(const TXVersionParts& a, const TXVersionParts& b);

// Whether New may replace Existing. While Existing is not above Protected in the full order
// (or Protected is none), a file of the same major and minor replaces it only with a higher
// build (an equal build will do when the release is higher), and any other file when its
// (major, minor) is not lower. Above Protected, a file of the same release replaces it when
// it is not lower in the full order, and any other file when its release is higher.
bool IsNewerVersion(const TXVersionParts& existing, const TXVersionParts& protectedRelease,
                    const TXVersionParts& fresh);

// Whether File lies within From..To by (major, minor), compared as pairs of whole numbers
// (so 1.10 comes after 1.9); with Build its build must also lie within From's and To's.
bool VersionInPairRange(const TXVersionParts& file, const TXVersionParts& from,
                        const TXVersionParts& to, bool build);

} // namespace XInstall
