/*
 * Parses, prints, orders and range-checks four-part version numbers, and reads them from program
 * files. The ordering functions all rest on CompareVersions; the range test adds the meaning of an
 * empty bound. The file reader lives in a singleton, so KWVersion has an object to return only
 * between StartupVersion and ShutdownVersion.
 */
#include "core/app/versions.h"

#include "core/base/singleton.h"
#include "core/text/text_convert.h"
#include "host/file_version.h"

#include <QStringList>

namespace XCore {

X_DEFINE_CLASS(TXKWVersion)

namespace {

TXSingleton<TXKWVersion> instance;

// The fields are stored signed, so a number with its top bit set looks negative; the casts make -1
// compare as 4294967295, above the small numbers.
int CompareUnsigned(qint32 a, qint32 b) {
    const quint32 x = quint32(a), y = quint32(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

TXVersionNumber StrToVersion(const QString& text) {
    TXVersionNumber v;
    if (text.isEmpty())
        return v;
    const QStringList parts = text.split(u'.');
    qint32* fields[] = {&v.Major, &v.Minor, &v.Release, &v.Build};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = StrToIntDef(parts[i], 0);
    return v;
}

QString VersionToStr(const TXVersionNumber& v) {
    return QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}

int CompareVersions(const TXVersionNumber& a, const TXVersionNumber& b) {
    for (const auto field : {&TXVersionNumber::Major, &TXVersionNumber::Minor,
                             &TXVersionNumber::Release, &TXVersionNumber::Build})
        if (const int c = CompareUnsigned(a.*field, b.*field))
            return c;
    return 0;
}

bool VersionGreaterOrEqual(const TXVersionNumber& a, const TXVersionNumber& b) {
    return CompareVersions(a, b) >= 0;
}

bool VersionLessOrEqual(const TXVersionNumber& a, const TXVersionNumber& b) {
    return CompareVersions(a, b) <= 0;
}

void ClearVersion(TXVersionNumber& v) {
    v = TXVersionNumber();
}

bool IsVersionEmpty(const TXVersionNumber& v) {
    return v.Major == 0 && v.Minor == 0 && v.Release == 0 && v.Build == 0;
}

bool VersionInBounds(const TXVersionNumber& v, const TXVersionNumber& from,
                     const TXVersionNumber& to) {
    return VersionLessOrEqual(from, v) && VersionLessOrEqual(v, to);
}

bool VersionInRange(const TXVersionRange& range, const TXVersionNumber& v) {
    const bool openFrom = IsVersionEmpty(range.From), openTo = IsVersionEmpty(range.To);
    if (openFrom && openTo)
        return true;
    if (openTo)
        return VersionLessOrEqual(range.From, v);
    if (openFrom)
        return VersionLessOrEqual(v, range.To);
    return VersionInBounds(v, range.From, range.To);
}

TXVersionNumber ProgramVersion() {
    return StrToVersion(QStringLiteral(CORVELLO_VERSION));
}

bool TXKWVersion::ReadFileVersion(const QString& fileName, TXVersionNumber& v) {
    // Cleared before anything can fail, so the early return below cannot leave the caller's old
    // number in place.
    ClearVersion(v);
    try {
        host::FileVersion note{};
        if (!host::ReadFileVersionNote(fileName, note))
            return false;
        v = TXVersionNumber{qint32(note[0]), qint32(note[1]), qint32(note[2]), qint32(note[3])};
        return true;
    } catch (...) {
        ClearVersion(v);
        return false;
    }
}

QString TXKWVersion::GetFileVersionText(const QString& fileName) {
    TXVersionNumber v;
    // The result needs no check, since a failed read leaves v empty.
    ReadFileVersion(fileName, v);
    return VersionToStr(v);
}

TXKWVersion* KWVersion() {
    return instance.Get();
}

void StartupVersion() {
    instance.Startup();
}

void ShutdownVersion() {
    instance.Shutdown();
}

} // namespace XCore
