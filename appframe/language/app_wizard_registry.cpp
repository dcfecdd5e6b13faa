/*
 * Keeps a language id and a folder text as two values under one key of the registry store. Each
 * call opens a registry object of its own, and an empty key returns before one is made. Nothing is
 * raised to the caller: a failed read gives 0 or an empty text, and a failed write is dropped.
 */
#include "appframe/language/app_wizard_registry.h"

#include "host/registry.h"

namespace XLoom {

namespace {

QString softwareKey(const QString& key) {
    return QStringLiteral("Software\\") + key;
}

} // namespace

qint32 ReadLgIDFromRegistry(const QString& key) {
    if (key.isEmpty())
        return 0;
    try {
        host::Registry registry;
        qint32 id = 0;
        // When the key cannot be opened, the value is not asked for; a stored 0 looks the same as
        // a missing one.
        if (registry.OpenKeyReadOnly(softwareKey(key)) &&
            registry.ReadInteger(QStringLiteral("LgID"), id))
            return id;
    } catch (...) {
    }
    return 0;
}

void WriteLgIDToRegistry(const QString& key, qint32 id) {
    if (key.isEmpty())
        return;
    try {
        host::Registry registry;
        if (registry.OpenKey(softwareKey(key), true))
            registry.WriteInteger(QStringLiteral("LgID"), id);
    } catch (...) {
    }
}

QString ReadDataFolderFromRegistry(const QString& key) {
    if (key.isEmpty())
        return QString();
    try {
        host::Registry registry;
        QString folder;
        if (registry.OpenKeyReadOnly(softwareKey(key)) &&
            registry.ReadString(QStringLiteral("DataFolder"), folder))
            return folder;
    } catch (...) {
    }
    return QString();
}

void WriteDataFolderToRegistry(const QString& key, const QString& folder) {
    if (key.isEmpty())
        return;
    try {
        host::Registry registry;
        if (registry.OpenKey(softwareKey(key), true))
            registry.WriteString(QStringLiteral("DataFolder"), folder);
    } catch (...) {
    }
}

} // namespace XLoom
