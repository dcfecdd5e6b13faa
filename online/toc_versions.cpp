/*
 * Decides which update offers in the news list suit the program and deletes the rest.
 * FilterTocUpdates settles the program version once, then puts each entry to
 * IsUpdateNotForThisVersion, which reads the version tags in the entry's TocData and compares them
 * through CompareOfferVersions. An offer's version takes over the program's Release before it is
 * compared.
 */
#include "online/toc_versions.h"

#include "appframe/app/kw_app.h"
#include "core/text/tag_text.h"

namespace XLoom {

namespace {

int CompareUnsigned(qint32 a, qint32 b) {
    // A negative number ranks above every non-negative one: -1 becomes 4294967295 and so exceeds
    // 5.
    const auto ua = quint32(a), ub = quint32(b);
    return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

// An offer's version with the program's third number, so that it never decides.
XCore::TXVersionNumber OfferVersion(const QString& text, const XCore::TXVersionNumber& program) {
    XCore::TXVersionNumber v = XCore::StrToVersion(text);
    v.Release = program.Release;
    return v;
}

} // namespace

int CompareOfferVersions(const XCore::TXVersionNumber& a, const XCore::TXVersionNumber& b) {
    if (int c = CompareUnsigned(a.Build, b.Build))
        return c;
    if (int c = CompareUnsigned(a.Major, b.Major))
        return c;
    if (int c = CompareUnsigned(a.Minor, b.Minor))
        return c;
    return CompareUnsigned(a.Release, b.Release);
}

bool IsUpdateNotForThisVersion(const TXTocItem* entry, const QString& programVersion) {
    if (!entry || entry->GetName() != QLatin1String("update"))
        return false;
    const XCore::TXVersionNumber program = XCore::StrToVersion(programVersion);
    const QString& data = entry->TocData();
    const QString version = XCore::TagValue(QStringLiteral("version"), data);
    const QString from = XCore::TagValue(QStringLiteral("fversion"), data);
    const QString to = XCore::TagValue(QStringLiteral("tversion"), data);
    if (!from.isEmpty() || !to.isEmpty()) {
        // An empty bound stays all zero: open.
        XCore::TXVersionNumber low, high;
        if (!from.isEmpty())
            low = OfferVersion(from, program);
        if (!to.isEmpty())
            high = OfferVersion(to, program);
        const bool lowOpen = XCore::IsVersionEmpty(low), highOpen = XCore::IsVersionEmpty(high);
        bool inside = true;
        if (!lowOpen)
            inside = CompareOfferVersions(low, program) <= 0;
        if (!highOpen)
            inside = inside && CompareOfferVersions(program, high) <= 0;
        return !inside;
    }
    if (!version.isEmpty())
        return CompareOfferVersions(program, OfferVersion(version, program)) >= 0;
    return false;
}

void FilterTocUpdates(TXTocCollection* entries, const QString& programVersion) {
    if (!entries)
        return;
    const QString version = programVersion.isEmpty() ? GetAppVersionText() : programVersion;
    // Counting down means a deletion shifts only entries already judged, so none is skipped.
    for (int i = entries->Count() - 1; i >= 0; --i)
        if (IsUpdateNotForThisVersion(entries->Items(i), version))
            entries->Delete(i);
}

} // namespace XLoom
