#include "setup/actions/uninstall_entry.h"

#include "host/registry.h"
#include "setup/actions/registry_actions.h"
#include "setup/base/xparameters.h"
#include "setup/base/xstring.h"

#include <algorithm>

namespace XInstall {

namespace {

bool HasName(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(), [&](const QString& n) {
        return host::RegistryNameKey(n) == host::RegistryNameKey(name);
    });
}

} // namespace

QStringList GetUninstallKeyNames(uint32_t root) {
    return RegSubKeyNames(root, QLatin1String(kUninstallKey));
}

QString LogOfUninstallCommand(const QString& command) {
    return TextBetweenMarks(QStringLiteral("/file:\""), QStringLiteral("\""), command, 1, true);
}

QString ChooseUninstallKeyName(uint32_t root, const QString& logTitle, const QStringList& keyNames,
                               const QString& uiLog) {
    if (logTitle.trimmed().isEmpty() || logTitle.contains(u'\\') || logTitle.contains(u'/'))
        return {};
    const QString title = host::RegistryNameKey(logTitle);
    const QString prefix = title + QStringLiteral("_I");
    QStringList candidates;
    for (const QString& name : keyNames) {
        const QString key = host::RegistryNameKey(name);
        if (key == title || key.startsWith(prefix))
            candidates << name;
    }
    for (const QString& name : candidates) {
        const QString command = ReadRegString(root, QLatin1String(kUninstallKey) + u'\\' + name,
                                              QStringLiteral("UninstallString"));
        const QString log = LogOfUninstallCommand(command);
        if (!log.isEmpty() && log == uiLog)
            return name;
    }
    if (!HasName(candidates, logTitle))
        return logTitle;
    for (int n = 1;; ++n) {
        const QString name = logTitle + QStringLiteral("_i") + QString::number(n);
        if (!HasName(candidates, name))
            return name;
    }
}

QString UninstallCommand(const QString& uiExe, const QString& uiLog) {
    return u'"' + uiExe + QStringLiteral("\" /file:\"") + uiLog + u'"';
}

void RemoveRunEntries(const QStringList& files) {
    if (files.isEmpty())
        return;
    host::Registry reg(host::RegistryHive::CurrentUser);
    if (!reg.OpenKey(QLatin1String(kRunKey), false))
        return;
    for (const QString& name : reg.GetValueNames()) {
        QString command;
        if (!reg.ReadString(name, command))
            continue;
        int pos = 0;
        QString program;
        if (NextParameter(command, pos, program) && files.contains(program))
            reg.DeleteValue(name);
    }
    reg.Flush();
}

} // namespace XInstall
