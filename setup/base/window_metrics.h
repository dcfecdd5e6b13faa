#pragma once
// Lengths, cursors and names of the installer's windows: the lengths its forms use scaled
// to the screen, its three own cursors, and a component name its owner accepts.
#include <QCursor>
#include <QString>
#include <array>

namespace host {
class Component;
}

namespace XInstall {

// a * b / c rounded half away from zero, as the platform's multiply-divide; -1 when C is 0.
int MulDiv(int a, int b, int c);

// The lengths the forms use, in pixels at 96 dots per inch.
inline constexpr std::array<int, 20> kScaledLengths = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                       11, 12, 13, 16, 17, 20, 21, 23, 75, 100};

// Those lengths multiplied by PixelsPerInch over 96.
class TXScaledMetrics {
public:
    explicit TXScaledMetrics(int pixelsPerInch);
    int PixelsPerInch() const { return pixelsPerInch_; }
    // Length scaled: from the table for the lengths it holds, computed alike for others.
    int Scaled(int length) const;

private:
    int pixelsPerInch_;
    std::array<int, kScaledLengths.size()> table_{};
};

// The table for the primary screen, made on first use.
const TXScaledMetrics& ScaledMetrics();

// The installer's own cursors (the program's pictures, drawn when first asked for).
enum : int { crInstallerMove = 4, crInstallerPoint = 5, crInstallerPick = 6 };
// The cursor of that id (the framework's standard ids included); the arrow for unknown ids.
QCursor InstallerCursor(int id);

// Name, else Name followed by 1, 2, 3 ..., the first the component's owner accepts.
QString UniqueComponentName(host::Component* component, const QString& name);

} // namespace XInstall
