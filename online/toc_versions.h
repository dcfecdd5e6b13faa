#pragma once
// Update offers in the news list are shown only to the program versions they are meant
// for. Versions here are ordered by their fourth number first, then the first, second and
// third, and the third number of an offer never decides.
#include "core/app/versions.h"
#include "online/toc_items.h"

namespace XLoom {

// -1, 0 or 1: Build first, then Major, Minor and Release, each unsigned.
int CompareOfferVersions(const XCore::TXVersionNumber& a, const XCore::TXVersionNumber& b);

// True when Entry is an update offer ("update", case-sensitive) that is not meant for
// ProgramVersion: with "fversion" or "tversion" in its TocData when the program lies outside
// that range (an empty bound is open); else with "version" when the program is not older.
bool IsUpdateNotForThisVersion(const TXTocItem* entry, const QString& programVersion);

// Deletes, from last to first, the entries that IsUpdateNotForThisVersion drops for the
// running program's version (or for ProgramVersion when it is given).
void FilterTocUpdates(TXTocCollection* entries, const QString& programVersion = QString());

} // namespace XLoom
