#pragma once
// The registry store: hierarchical keys holding typed values, one file per hive.
//
// The current user's hive is $XDG_CONFIG_HOME/corvello/registry/current_user.reg, his alone:
// the folders the store makes are his only (0700 whatever the umask), and the store is read or
// written only where each folder from the settings folder down and the file belong to him and
// no one else may write in them (host/registry_folder.h). The machine's hive is
// /var/lib/corvello/registry/local_machine.reg, root's, which only root can change.
//
// Each process keeps one tree per hive: the file as last read (read again whenever it changed)
// with the changes of its sessions that wait to be saved made on it. A session that changed
// anything saves when it flushes or ends: with the store locked, the file is read as it is
// then, the waiting changes are made on it, and the result is written beside it, synced and
// renamed over it; so an interrupted save leaves the old file, and no process's save loses
// another's. A change that depends on what the store holds (a key deleted only when empty, a
// value written only where there is none) carries its condition into the save, where it is
// judged on the file read under the lock: as the registry's own calls, each is atomic. A file that
// holds lines the store cannot read is kept under a ".damaged" name before a save replaces it
// (unless the save is asked to stop there); one that cannot be read at all (a FIFO, a device, a
// read error) is never replaced.
//
// Key paths are taken from the hive's root, parts separated by backslashes (a leading or
// trailing one changes nothing). Key and value names compare with the letters A-Z folded
// and keep the case they were first written with; names are listed sorted that way.
#include "host/registry_file.h"
#include "host/registry_folder.h"

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace host {

enum class RegistryHive { CurrentUser, LocalMachine };

// What a save does with a file that holds lines the store cannot read: keeps it aside under a
// ".damaged" name and replaces it, or leaves it and fails.
enum class RegistrySaveMode { KeepDamagedAside, StopAtDamage };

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
    // Saves the hive now when this session changed it; False when the save failed
    // (SaveProblem tells why).
    bool Flush(RegistrySaveMode mode = RegistrySaveMode::KeepDamagedAside);
    // Whether the hive's file, as this session's last call found it, was read whole and
    // believed (or is not there): only then does a key or value it did not find not exist.
    bool LastReadWhole() const { return readWhole_; }
    bool HasCurrentKey() const { return open_; }
    // The open key's path as it was written ("" for the root).
    QString CurrentPath() const;

    bool KeyExists(const QString& key);
    // Deletes the key with every key and value below it. The root cannot be deleted.
    bool DeleteKey(const QString& key);

    // Changes that depend on what the store holds carry their condition: it is judged on the
    // session's tree now (the result), and again when saved, on the file read with the store
    // locked, where the change is made only when it holds. ConditionsHeld tells, after the
    // save, whether each of this session's held there.
    // Deletes the key when it holds no key and no value (True when it is not there).
    bool DeleteKeyIfEmpty(const QString& key);
    // Deletes the keys above Key (never the root), from the innermost, as long as each holds
    // nothing; one that is not there is passed over.
    void DeleteEmptyKeysAbove(const QString& key);
    // Writes the value to the open key; with OnlyWhereNone only when it has no value of that
    // name. False when no key is open for writing, or the condition does not hold.
    bool WriteValue(const QString& name, RegistryValue value, bool onlyWhereNone);
    // Deletes the open key's value of Value's name only while it is still Value: a value
    // changed since it was read is someone else's now.
    bool DeleteValueIfSame(const RegistryValue& value);
    bool ConditionsHeld() const;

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

    // The folder of a hive's file and the file; SetHiveFolder points the folder elsewhere
    // (tests: the folder itself is then where the checks start), an empty folder restores the
    // default. Changing the folder forgets the hive's tree.
    static QString HiveFolder(RegistryHive hive);
    static QString HiveFileName(RegistryHive hive);
    static void SetHiveFolder(RegistryHive hive, const QString& folder);
    // Why the hive's file, as it stands now, is not believed whole: a folder or file of
    // someone else's, a link, a FIFO, a folder or a file too big in its place, a read error,
    // lines the store cannot read; None when it was read whole or is not there (the hive is
    // then empty).
    static RegistryProblem ReadProblem(RegistryHive hive);
    // Whether the hive's file could be read: ReadProblem finds nothing, or only lines it
    // cannot read (the rest of the file is believed).
    static bool HiveReadable(RegistryHive hive);
    // Why the hive's last save by this process failed; None when it was written, or nothing
    // was saved since the hive's folder was set. Forgetting the trees keeps it.
    static RegistryProblem SaveProblem(RegistryHive hive);
    // The last save of the hive by this process; nullopt before the first.
    static std::optional<RegistrySave> LastSave(RegistryHive hive);
    // With the hive locked as for a save, removes its file when Removable answers True for it
    // as read then (a file that cannot be read whole is never removed), and the store's lock
    // file; nothing is removed while changes of this process wait to be saved. True when there
    // is no file any more (a store without one is empty: its lock file goes all the same).
    static bool RemoveHiveFileIf(RegistryHive hive,
                                 const std::function<bool(const RegistryFileRead&)>& removable);
    // The store's lock file (in the folder of the hive's file).
    static QString LockFileName(RegistryHive hive);
    // With the hive locked as for a save, removes its lock file; the next save makes it again.
    static void RemoveLockFile(RegistryHive hive);
    // Removes the store's own folders below the settings folder (for the current user
    // corvello/registry, deepest first) as long as each is empty; an overridden folder is the
    // caller's and stays.
    static void RemoveEmptyHiveFolders(RegistryHive hive);
    // Forgets every hive's tree, so the next use reads the files again (unsaved changes are lost).
    static void ResetHives();
    // Called during a save with the replacement file half written (tests interrupt saves
    // there); answering False abandons the save.
    using SaveHook = std::function<bool(const QString& replacementFile)>;
    static void SetSaveHook(SaveHook hook);
    // How long a save waits for the lock another process holds (about 10 s; tests shorten
    // it, zero restores it) before it fails as Busy.
    static void SetLockWait(std::chrono::milliseconds wait);

private:
    bool open(const QString& key, bool canCreate, bool readOnly);
    bool write(const QString& name, RegistryValue value);
    std::optional<RegistryValue> read(const QString& name);

    RegistryHive hive_;
    bool open_ = false;
    bool readOnly_ = false;
    bool changed_ = false;
    bool readWhole_ = true;
    QStringList path_; // names as written
    // Whether each conditional change of this session held, when last judged.
    std::vector<std::shared_ptr<bool>> conditions_;
};

} // namespace host
