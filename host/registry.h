#pragma once
// The registry store: hierarchical keys holding typed values, one file per hive.
//
// The current user's hive is $XDG_CONFIG_HOME/corvello/registry/current_user.reg; the
// machine's is /var/lib/corvello/registry/local_machine.reg, which only root can change.
// Each process keeps one tree per hive, read from its file when first used (and again when
// the file changed and nothing is waiting to be saved). A session that changed anything
// saves the whole tree when it flushes or ends: the new file is written beside
// the old one, synced and renamed over it, so an interrupted save leaves the old file.
// The folder of the file is made when missing (the current user's for him alone); one that
// is there keeps its rights.
// A file that holds lines the store cannot read is kept under a ".damaged" name before the
// first save replaces it.
//
// Key paths are taken from the hive's root, parts separated by backslashes (a leading or
// trailing one changes nothing). Key and value names compare with the letters A-Z folded
// and keep the case they were first written with; names are listed sorted that way.
#include "host/registry_file.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace host {

enum class RegistryHive { CurrentUser, LocalMachine };

// A save of a hive's file by this process: the file it wrote (its device and inode) and the
// text; Number grows with every save of the process, so a caller tells a save made after a
// moment it noted.
struct RegistrySave {
    quint64 Number = 0;
    quint64 Device = 0;
    quint64 Inode = 0;
    QByteArray Text;
};

class Registry {
public:
    explicit Registry(RegistryHive hive = RegistryHive::CurrentUser);
    // Flushes.
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    RegistryHive Hive() const { return hive_; }
    // Opens Key for reading and writing; CanCreate makes it (and its parents) when missing.
    bool OpenKey(const QString& key, bool canCreate);
    // Opens an existing key for reading only.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    // Saves the hive now when this session changed it; False when the save failed.
    bool Flush();
    bool HasCurrentKey() const { return open_; }
    // The open key's path as it was written ("" for the root).
    QString CurrentPath() const;

    bool KeyExists(const QString& key);
    // Deletes the key with every key and value below it. The root cannot be deleted.
    bool DeleteKey(const QString& key);

    // Names of the open key's values and subkeys, sorted with A-Z folded.
    QStringList GetValueNames();
    QStringList GetKeyNames();
    bool HasSubKeys();
    bool ValueExists(const QString& name);
    std::optional<RegistryValueType> GetDataType(const QString& name);
    bool DeleteValue(const QString& name);

    // Writers: False when no key is open for writing.
    bool WriteString(const QString& name, const QString& value);
    bool WriteInteger(const QString& name, qint32 value);
    bool WriteBool(const QString& name, bool value);
    bool WriteFloat(const QString& name, double value);
    // Dates and times as days since 1899-12-30 (the time of day as the fraction).
    bool WriteDate(const QString& name, double value);
    bool WriteTime(const QString& name, double value);
    bool WriteDateTime(const QString& name, double value);
    bool WriteBinaryData(const QString& name, const QByteArray& value);

    // Readers: False when the value is missing or of another type (integers and Booleans
    // read as each other; the four number types read as each other).
    bool ReadString(const QString& name, QString& value);
    bool ReadInteger(const QString& name, qint32& value);
    bool ReadBool(const QString& name, bool& value);
    bool ReadFloat(const QString& name, double& value);
    bool ReadBinaryData(const QString& name, QByteArray& value);
    // The whole value (its name as it was written); nullopt when missing.
    std::optional<RegistryValue> ReadValue(const QString& name);

    // The folder of a hive's file; SetHiveFolder points it elsewhere (tests), an empty
    // folder restores the default. Changing the folder forgets the hive's tree.
    static QString HiveFolder(RegistryHive hive);
    static QString HiveFileName(RegistryHive hive);
    // Whether the hive's file could be read: it is missing (the hive is empty) or a regular
    // file read whole. A FIFO, a folder or a link there, a file over the limit or one that
    // cannot be opened or read leave the hive empty: what it holds is not known.
    static bool HiveReadable(RegistryHive hive);
    // The system error (errno) of the hive's last save when that failed; 0 when it was
    // written, or nothing was saved since the hive's folder was set. Forgetting the trees
    // keeps it.
    static int SaveError(RegistryHive hive);
    static void SetHiveFolder(RegistryHive hive, const QString& folder);
    // The last save of the hive by this process; nullopt before the first.
    static std::optional<RegistrySave> LastSave(RegistryHive hive);
    // Forgets every hive's tree, so the next use reads the files again (unsaved changes are lost).
    static void ResetHives();
    // Called during a save with the replacement file half written (tests interrupt saves
    // there); answering False abandons the save.
    using SaveHook = std::function<bool(const QString& replacementFile)>;
    static void SetSaveHook(SaveHook hook);

private:
    bool open(const QString& key, bool canCreate, bool readOnly);
    bool write(const QString& name, RegistryValue value);
    std::optional<RegistryValue> read(const QString& name);

    RegistryHive hive_;
    bool open_ = false;
    bool readOnly_ = false;
    bool changed_ = false;
    QStringList path_; // names as written
};

} // namespace host
