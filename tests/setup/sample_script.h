#pragma once
// A sample install script for tests: one item of every item class, each published property
// of a simple kind set to a value other than its default, a file item with a body, a
// banner picture and an application with its texts.
#include "setup/script/script.h"

#include <QByteArray>
#include <QString>

namespace XInstallTests {

// Sets every writable published property of a simple kind of Object to a value that differs
// from a fresh object's (texts carry quotes, line breaks and letters outside ASCII). Seed
// varies the values between objects.
void FillProperties(host::Object* object, int seed);

// Fills Script with the sample. The file item's body is named FileName (its Data.FileName)
// and the banner BannerName (Design.TopImage.FileName); neither body is loaded.
void MakeSampleScript(XInstall::TXInstall* script, const QString& fileName,
                      const QString& bannerName);

// Bytes that do not repeat (so that compression cannot hide a misplaced block).
QByteArray NoiseBytes(int size, uint32_t seed);

} // namespace XInstallTests
