#pragma once
// The installer's filer helpers over the one container and filer implementation of the
// program. Each clears the installer's error record, makes a filer of the given class for
// the object (a container filer reads its container at Offset inside the file), loads or
// saves, and records the outcome with the installer's codes: the container codes map to
// 10, 11, 12, 14, 15, 16 and 17; a file to load that does not exist records 25; any other
// failed load 14 and failed save 15.
#include "host/meta_class.h"
#include "host/stream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace XInstall {

// The installer's code for a code of the program's container and filer routines; 0 for a
// code that has no counterpart.
int32_t InstallerErrorCode(int32_t programCode);

bool LoadFilerFromStream(host::Stream* stream, const host::MetaClass& filerClass,
                         host::Object* obj);
bool LoadFilerFromFile(const QString& path, const host::MetaClass& filerClass, host::Object* obj);
bool LoadFilerFromFileAt(const QString& path, const host::MetaClass& filerClass, host::Object* obj,
                         int64_t offset);
bool SaveFilerToFile(const QString& path, const host::MetaClass& filerClass, host::Object* obj);
// Writes into Bytes what SaveFilerToFile would write into a file.
bool SaveFilerToBytes(const host::MetaClass& filerClass, host::Object* obj, QByteArray& bytes);

} // namespace XInstall
