#pragma once
// The version of a program file. Linux executables carry no version block; the executables
// of this project carry an ELF note (name "Corvello", type 1) holding four 32-bit numbers:
// major, minor, release, build. Any other file has no version.
#include <QString>
#include <array>
#include <cstdint>

namespace host {

using FileVersion = std::array<uint32_t, 4>;

// False when the file is not a readable ELF file with that note (or anything fails).
bool ReadFileVersionNote(const QString& fileName, FileVersion& version);

} // namespace host
