#include "setup/actions/registry_actions.h"

#include "host/registry.h"
#include "host/registry_file.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"

#include <QHash>
#include <QLocale>
#include <optional>

namespace XInstall {

namespace {

std::optional<host::RegistryHive> HiveOf(uint32_t root) {
    if (root == kHKeyCurrentUser)
        return host::RegistryHive::CurrentUser;
    if (root == kHKeyLocalMachine)
        return host::RegistryHive::LocalMachine;
    return std::nullopt;
}

bool Usable(uint32_t root, const QString& key) {
    return HiveOf(root).has_value() && !key.trimmed().isEmpty();
}

// A whole number of the text; 0 when it is not one.
qint32 IntegerOf(const QString& text) {
    bool ok = false;
    const qint32 n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

double NumberOf(const QString& text) {
    bool ok = false;
    const double n = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? n : 0;
}

// Text as a value of Kind (see WriteRegValue).
host::RegistryValue ValueOf(TXRegValueKind kind, const QString& text) {
    host::RegistryValue value;
    switch (kind) {
    case TXRegValueKind::Boolean:
        value.type = host::RegistryValueType::Boolean;
        value.integer = TextToBool(text) ? 1 : 0;
        break;
    case TXRegValueKind::String:
        value.type = host::RegistryValueType::String;
        value.text = text;
        break;
    case TXRegValueKind::Integer:
        value.type = host::RegistryValueType::Integer;
        value.integer = IntegerOf(text);
        break;
    case TXRegValueKind::Float:
        value.type = host::RegistryValueType::Float;
        value.number = NumberOf(text);
        break;
    case TXRegValueKind::DateTime:
        value.type = host::RegistryValueType::DateTime;
        value.number = NumberOf(text);
        break;
    case TXRegValueKind::Date:
        value.type = host::RegistryValueType::Date;
        value.number = IntegerOf(text);
        break;
    case TXRegValueKind::Time:
        value.type = host::RegistryValueType::Time;
        value.number = MinorAsFraction(IntegerOf(text));
        break;
    }
    return value;
}

// Why the last step on each hive that failed for the store's sake failed.
QHash<uint32_t, host::RegistryProblem>& StoreProblems() {
    static QHash<uint32_t, host::RegistryProblem> problems;
    return problems;
}

// A step on Root that the store let through.
bool Passed(uint32_t root) {
    StoreProblems().remove(root);
    return true;
}

// A step on Root that fails because the store could not be read whole or believed: a key or
// value it did not find may be there all the same.
bool NotReadWhole(uint32_t root) {
    host::RegistryProblem problem = host::Registry::ReadProblem(*HiveOf(root));
    if (!problem)
        problem = {host::RegistryProblem::Unreadable, RegStoreFile(root), 0};
    StoreProblems()[root] = problem;
    return false;
}

// How a delete ends before it deletes anything: failed when Reg's last read was not whole,
// done when what it deletes is not There; nothing when it goes on.
std::optional<bool> EndBeforeDeleting(const host::Registry& reg, uint32_t root, bool there) {
    if (!reg.LastReadWhole())
        return NotReadWhole(root);
    if (!there)
        return Passed(root);
    return std::nullopt;
}

// A save that failed. The changes are dropped, so that the store read next is the file as it
// is and no later save writes a change that was told as failed.
bool NotSaved(uint32_t root) {
    StoreProblems()[root] = host::Registry::SaveProblem(*HiveOf(root));
    host::Registry::ResetHives();
    return false;
}

// Saves the changes Reg made (when the store cannot be written, a full disk, they are
// dropped).
bool Saved(host::Registry& reg, uint32_t root,
           host::RegistrySaveMode mode = host::RegistrySaveMode::KeepDamagedAside) {
    return reg.Flush(mode) ? Passed(root) : NotSaved(root);
}

// Saved, and each condition of Reg's changes held on the store read under the lock. A step
// whose condition did not hold fails for what the store holds, not for the store's sake:
// why an earlier step failed for the store's sake stays known.
bool SavedAsJudged(host::Registry& reg, uint32_t root,
                   host::RegistrySaveMode mode = host::RegistrySaveMode::KeepDamagedAside) {
    if (!reg.Flush(mode))
        return NotSaved(root);
    return reg.ConditionsHeld() && Passed(root);
}

// The deletes of an uninstallation believe only a store read whole: a file in the store's
// place that cannot be read, or holds lines that cannot be, makes them fail, and a save
// never replaces such a file.
constexpr host::RegistrySaveMode kDeleteMode = host::RegistrySaveMode::StopAtDamage;

} // namespace

uint32_t EffectiveRegRoot(uint32_t root, bool isAdmin) {
    return !isAdmin && root == kHKeyLocalMachine ? kHKeyCurrentUser : root;
}

bool CreateRegKey(uint32_t root, const QString& key) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    return reg.OpenKey(key, true) && Saved(reg, root);
}

bool RegKeyExists(uint32_t root, const QString& key) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    return reg.KeyExists(key);
}

bool DeleteRegKey(uint32_t root, const QString& key) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    if (const auto end = EndBeforeDeleting(reg, root, reg.KeyExists(key)))
        return *end;
    return reg.DeleteKey(key) && Saved(reg, root, kDeleteMode);
}

bool DeleteEmptyRegKey(uint32_t root, const QString& key) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    if (const auto end = EndBeforeDeleting(reg, root, reg.KeyExists(key)))
        return *end;
    // Whether it is empty is judged again on the store read under the save's lock: a key
    // another program saved below it meanwhile keeps it.
    reg.DeleteKeyIfEmpty(key);
    return SavedAsJudged(reg, root, kDeleteMode);
}

bool RegKeyHoldsAny(uint32_t root, const QString& key) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    return reg.OpenKeyReadOnly(key) && (reg.HasSubKeys() || !reg.GetValueNames().isEmpty());
}

QStringList MissingRegKeys(uint32_t root, const QString& key) {
    QStringList missing;
    if (!Usable(root, key))
        return missing;
    host::Registry reg(*HiveOf(root));
    QString path;
    for (const QString& part : key.split(u'\\', Qt::SkipEmptyParts)) {
        path += (path.isEmpty() ? QString() : QStringLiteral("\\")) + part;
        if (!missing.isEmpty() || !reg.KeyExists(path))
            missing << path;
    }
    return missing;
}

bool WriteRegValue(uint32_t root, const QString& key, const QString& name, TXRegValueKind kind,
                   const QString& text, bool failIfExists) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    if (!reg.OpenKey(key, true))
        return false;
    // Whether a value is there already is judged on the store read under the save's lock.
    reg.WriteValue(name, ValueOf(kind, text), failIfExists);
    return SavedAsJudged(reg, root);
}

bool DeleteRegValue(uint32_t root, const QString& key, const QString& name) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    const bool there = reg.OpenKey(key, false) && reg.ValueExists(name);
    if (const auto end = EndBeforeDeleting(reg, root, there))
        return *end;
    return reg.DeleteValue(name) && Saved(reg, root, kDeleteMode);
}

bool DeleteRegKeyWithEmptyAbove(uint32_t root, const QString& key, const QStringList& others) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    const bool there = reg.KeyExists(key);
    if (!reg.LastReadWhole())
        return NotReadWhole(root);
    if (there)
        reg.DeleteKey(key);
    // Which keys above are empty is judged on the store read under the save's lock, after the
    // key has gone.
    for (const QString& below : others)
        reg.DeleteEmptyKeysAbove(below);
    reg.DeleteEmptyKeysAbove(key);
    return Saved(reg, root, kDeleteMode);
}

bool RegStoreTextHoldsNothing(const QByteArray& text) {
    host::RegistryKeyNode tree;
    const host::RegistryParseResult parsed = host::ParseRegistryFile(text, tree);
    return parsed.headerOk && parsed.badLines == 0 && tree.values.isEmpty() &&
           tree.subkeys.isEmpty();
}

bool RemoveEmptyRegStore(uint32_t root) {
    const auto hive = HiveOf(root);
    if (!hive)
        return false;
    const bool removed =
        host::Registry::RemoveHiveFileIf(*hive, [](const host::RegistryFileRead& read) {
            return RegStoreTextHoldsNothing(read.text);
        });
    if (removed)
        host::Registry::RemoveEmptyHiveFolders(*hive);
    return removed;
}

QStringList RegKeyParts(const QString& key) {
    QStringList parts;
    for (const QString& part : key.split(u'\\', Qt::SkipEmptyParts))
        parts << host::RegistryNameKey(part.trimmed());
    return parts;
}

QStringList RegSubKeyNames(uint32_t root, const QString& key) {
    const auto hive = HiveOf(root);
    if (!hive)
        return {};
    host::Registry reg(*hive);
    return reg.OpenKeyReadOnly(key) ? reg.GetKeyNames() : QStringList();
}

QString ReadRegString(uint32_t root, const QString& key, const QString& name) {
    const auto hive = HiveOf(root);
    if (!hive)
        return {};
    host::Registry reg(*hive);
    QString value;
    if (!reg.OpenKeyReadOnly(key) || !reg.ReadString(name, value))
        return {};
    return value;
}

QString RegStoreFile(uint32_t root) {
    const auto hive = HiveOf(root);
    return hive ? host::Registry::HiveFileName(*hive) : QString();
}

host::RegistryProblem RegStoreProblem(uint32_t root) {
    return StoreProblems().value(root);
}

} // namespace XInstall
