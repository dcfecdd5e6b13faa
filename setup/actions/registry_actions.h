#pragma once
// The registry items' work on the registry store. A root is a hive handle as scripts store
// it; only the current user's and the machine's hives exist here, and a user without the
// rights to install for everyone writes to his own hive in place of the machine's.
#include "host/registry_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace XInstall {

inline constexpr uint32_t kHKeyCurrentUser = 0x80000001u;
inline constexpr uint32_t kHKeyLocalMachine = 0x80000002u;

// The value kinds of the registry value items, in their stored order.
enum class TXRegValueKind : uint8_t { Boolean, String, Float, Integer, Date, Time, DateTime };

// The root an item uses: the machine's becomes the current user's when IsAdmin is False.
uint32_t EffectiveRegRoot(uint32_t root, bool isAdmin);

// Each returns False for a key name that is empty after trimming (without touching the
// store) and for a root that has no hive here.
bool CreateRegKey(uint32_t root, const QString& key);
// Whether the key is there (read-only).
bool RegKeyExists(uint32_t root, const QString& key);
// The deletes believe only a store read whole: a key or value not found counts as gone only
// when the store's file was read whole and undamaged in the same step, and a save never
// replaces a file with lines it cannot read; otherwise they fail (RegStoreProblem says why).
// What depends on the store's content (whether a key is empty, whether a value is there) is
// judged on the file read under the save's lock, as the save makes the change.
// Deletes the key with all it holds; True when it is not there.
bool DeleteRegKey(uint32_t root, const QString& key);
// Deletes the key only when it holds no key and no value; False when it holds any, True when
// it is not there.
bool DeleteEmptyRegKey(uint32_t root, const QString& key);
// Deletes Key with all it holds, and in the same save the keys above it and above each of
// Others (never the root) that then hold nothing, each way from the innermost up to the first
// key that holds something: the store's structure that no key below needs any more. True when
// saved, or when there was nothing to delete.
bool DeleteRegKeyWithEmptyAbove(uint32_t root, const QString& key, const QStringList& others);
// Whether the key is there and holds a key or a value.
bool RegKeyHoldsAny(uint32_t root, const QString& key);
// Key and those above it that are not there yet, the outermost first: what creating Key
// makes.
QStringList MissingRegKeys(uint32_t root, const QString& key);
// Writes Text as a value of Kind, making the key when missing. With FailIfExists an existing
// value stays and the result is False. Numbers are read as C-locale decimals (0 when the text
// is none); a date is a day number, a time a fraction of a day written as its digits.
bool WriteRegValue(uint32_t root, const QString& key, const QString& name, TXRegValueKind kind,
                   const QString& text, bool failIfExists);
// True when the key cannot be opened or has no such value; else whether the value was
// deleted.
bool DeleteRegValue(uint32_t root, const QString& key, const QString& name);

// Whether the text of a store file holds no key and no value (and nothing that cannot be read).
bool RegStoreTextHoldsNothing(const QByteArray& text);
// Removes Root's store when it holds no key and no value (checked and removed with the store
// locked), with its own folders once empty: an empty store is no store. True when there is
// no store file any more.
bool RemoveEmptyRegStore(uint32_t root);

// Key's parts with the letters folded as the store compares them: two keys are the same when
// their parts are.
QStringList RegKeyParts(const QString& key);

// The subkey names of Key, read-only; empty when it cannot be read.
QStringList RegSubKeyNames(uint32_t root, const QString& key);
// A string value; empty when absent.
QString ReadRegString(uint32_t root, const QString& key, const QString& name);

// The file that holds Root's hive, and why the last step on it that failed for the store's
// sake failed (the store could not be read whole, or not saved); None when the last step on
// it passed, or none failed so: why a change could not be kept.
QString RegStoreFile(uint32_t root);
host::RegistryProblem RegStoreProblem(uint32_t root);

} // namespace XInstall
