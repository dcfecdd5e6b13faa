#pragma once
// Version numbers (Major.Minor.Release.Build), their text, order and ranges, and the
// version reader of program files.
#include "core/base/object.h"

#include <QString>

namespace XCore {

struct TXVersionNumber {
    qint32 Major = 0, Minor = 0, Release = 0, Build = 0;
};

// An empty bound is open.
struct TXVersionRange {
    TXVersionNumber From, To;
};

// The text split at "."; the first four parts, each a number or 0, in order; missing parts 0.
TXVersionNumber StrToVersion(const QString& text);
// "5.0.0.0".
QString VersionToStr(const TXVersionNumber& v);
// -1, 0 or 1, comparing Major, then Minor, Release and Build, each as an unsigned number.
int CompareVersions(const TXVersionNumber& a, const TXVersionNumber& b);
bool VersionGreaterOrEqual(const TXVersionNumber& a, const TXVersionNumber& b);
bool VersionLessOrEqual(const TXVersionNumber& a, const TXVersionNumber& b);
void ClearVersion(TXVersionNumber& v);
bool IsVersionEmpty(const TXVersionNumber& v);
// From <= V <= To.
bool VersionInBounds(const TXVersionNumber& v, const TXVersionNumber& from,
                     const TXVersionNumber& to);
// V within the range; an empty bound accepts everything on its side.
bool VersionInRange(const TXVersionRange& range, const TXVersionNumber& v);

// The program's own version, fixed when it was built.
TXVersionNumber ProgramVersion();

class TXKWVersion : public TXObject {
    X_OBJECT(TXKWVersion, TXObject)
public:
    // The version that the build wrote into one of our program files; False and an empty
    // version for any other file or when anything fails.
    bool ReadFileVersion(const QString& fileName, TXVersionNumber& v);
    // VersionToStr of ReadFileVersion ("0.0.0.0" when the file has none).
    QString GetFileVersionText(const QString& fileName);

protected:
    TXKWVersion() = default;
};

// The process-wide instance (nullptr outside start-up and shut-down).
TXKWVersion* KWVersion();
void StartupVersion();
void ShutdownVersion();

} // namespace XCore
