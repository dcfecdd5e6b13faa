#include "setup/actions/registry_actions.h"

#include "host/registry.h"
#include "host/registry_file.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"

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

// Saves the changes Reg made. When the store cannot be written (a full disk), they are
// dropped, so that the store read next is the file as it is and no later save writes a
// change that was told as failed.
bool Saved(host::Registry& reg) {
    if (reg.Flush())
        return true;
    host::Registry::ResetHives();
    return false;
}

} // namespace

uint32_t EffectiveRegRoot(uint32_t root, bool isAdmin) {
    return !isAdmin && root == kHKeyLocalMachine ? kHKeyCurrentUser : root;
}

bool CreateRegKey(uint32_t root, const QString& key) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    return reg.OpenKey(key, true) && Saved(reg);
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
    if (!reg.KeyExists(key))
        return true;
    return reg.DeleteKey(key) && Saved(reg);
}

bool DeleteEmptyRegKey(uint32_t root, const QString& key) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    if (!reg.OpenKeyReadOnly(key))
        return true;
    if (reg.HasSubKeys() || !reg.GetValueNames().isEmpty())
        return false;
    reg.CloseKey();
    return reg.DeleteKey(key) && Saved(reg);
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
    if (failIfExists && reg.ValueExists(name))
        return false;
    bool ok = false;
    switch (kind) {
    case TXRegValueKind::Boolean:
        ok = reg.WriteBool(name, TextToBool(text));
        break;
    case TXRegValueKind::String:
        ok = reg.WriteString(name, text);
        break;
    case TXRegValueKind::Integer:
        ok = reg.WriteInteger(name, IntegerOf(text));
        break;
    case TXRegValueKind::Float:
        ok = reg.WriteFloat(name, NumberOf(text));
        break;
    case TXRegValueKind::DateTime:
        ok = reg.WriteDateTime(name, NumberOf(text));
        break;
    case TXRegValueKind::Date:
        ok = reg.WriteDate(name, IntegerOf(text));
        break;
    case TXRegValueKind::Time:
        ok = reg.WriteTime(name, MinorAsFraction(IntegerOf(text)));
        break;
    }
    return ok && Saved(reg);
}

bool DeleteRegValue(uint32_t root, const QString& key, const QString& name) {
    if (!Usable(root, key))
        return false;
    host::Registry reg(*HiveOf(root));
    if (!reg.OpenKey(key, false) || !reg.ValueExists(name))
        return true;
    return reg.DeleteValue(name) && Saved(reg);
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

int RegStoreSaveError(uint32_t root) {
    const auto hive = HiveOf(root);
    return hive ? host::Registry::SaveError(*hive) : 0;
}

} // namespace XInstall
