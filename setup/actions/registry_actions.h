#pragma once
// The registry items' work on the registry store. A root is a hive handle as scripts store
// it; only the current user's and the machine's hives exist here, and a user without the
// rights to install for everyone writes to his own hive in place of the machine's.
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
// Deletes the key with all it holds; True when it is not there.
bool DeleteRegKey(uint32_t root, const QString& key);
// Deletes the key only when it holds no key and no value; False when it holds any, True when
// it is not there.
bool DeleteEmptyRegKey(uint32_t root, const QString& key);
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

// Key's parts with the letters folded as the store compares them: two keys are the same when
// their parts are.
QStringList RegKeyParts(const QString& key);

// The subkey names of Key, read-only; empty when it cannot be read.
QStringList RegSubKeyNames(uint32_t root, const QString& key);
// A string value; empty when absent.
QString ReadRegString(uint32_t root, const QString& key, const QString& name);

// The file that holds Root's hive, and the system error (errno) of its last save when that
// failed (0 when it was written, or nothing was saved): why a change could not be kept.
QString RegStoreFile(uint32_t root);
int RegStoreSaveError(uint32_t root);

} // namespace XInstall
