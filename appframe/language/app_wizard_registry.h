#pragma once
// The two values the start-up object keeps in the current user's registry store, under
// "Software\" + Key: the chosen language ("LgID") and the data folder ("DataFolder"). An
// empty key does nothing; every failure reads as a missing value and is never raised.
#include <QString>

namespace XLoom {

// "LgID" of an existing key (the key is not made); 0 when the key or the value is missing.
qint32 ReadLgIDFromRegistry(const QString& key);
// Makes the key when missing and writes "LgID" as an integer.
void WriteLgIDToRegistry(const QString& key, qint32 id);
// "DataFolder" of an existing key; empty when missing.
QString ReadDataFolderFromRegistry(const QString& key);
// Makes the key when missing and writes "DataFolder" as a text.
void WriteDataFolderToRegistry(const QString& key, const QString& folder);

} // namespace XLoom
