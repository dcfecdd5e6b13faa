/*
 * Reads the list of installed programs, finds or chooses an application's entry in it, and deletes
 * start-up values of removed programs. An entry is tied to its installation by the log path in its
 * UninstallString: UninstallCommand writes the form that LogOfUninstallCommand takes apart, so the
 * two must change together. An unreadable store gives an empty list just as an empty one does, so
 * a caller that draws conclusions from a missing entry has to ask UnreadableEntryStore or
 * EntryStoreNotWhole as well.
 */
#include "setup/actions/uninstall_entry.h"

#include "host/registry.h"
#include "setup/actions/registry_actions.h"
#include "setup/base/xparameters.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"

#include <QDir>

#include <algorithm>

namespace XInstall {

namespace {

// Compares folded names, as two spellings that fold alike mean the same key.
bool HasName(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(), [&](const QString& n) {
        return host::RegistryNameKey(n) == host::RegistryNameKey(name);
    });
}

} // namespace

QStringList GetUninstallKeyNames(uint32_t root) {
    return RegSubKeyNames(root, QLatin1String(kUninstallKey));
}

QList<TXUninstallEntry> ReadUninstallEntries(const QList<uint32_t>& roots) {
    QList<TXUninstallEntry> entries;
    for (uint32_t root : roots)
        for (const QString& name : GetUninstallKeyNames(root)) {
            TXUninstallEntry entry;
            entry.Root = root;
            entry.Key = QLatin1String(kUninstallKey) + u'\\' + name;
            const QString command =
                ReadRegString(root, entry.Key, QStringLiteral("UninstallString"));
            // Without a log in its command the entry is left out of the result, whatever else it
            // records.
            entry.Log = LogOfUninstallCommand(command);
            if (entry.Log.isEmpty())
                continue;
            int pos = 0;
            // The first token of the command is the uninstaller; pos starts at 0 for each entry.
            NextParameter(command, pos, entry.Uninstaller);
            entry.Folder = RecordedInstallFolder(
                ReadRegString(root, entry.Key, QLatin1String(kInstallLocationValue)),
                ReadRegString(root, entry.Key, QStringLiteral("Comments")));
            // Splitting an absent, empty value still gives one empty part, hence the test for
            // empty keys.
            for (const QString& key :
                 ReadRegString(root, entry.Key, QLatin1String(kSettingsKeysValue)).split(u'\n'))
                if (!key.isEmpty())
                    entry.SettingsKeys << key;
            entries << entry;
        }
    return entries;
}

host::RegistryProblem UnreadableEntryStore(const QList<uint32_t>& roots) {
    for (uint32_t root : roots) {
        // A root other than the machine's is taken as the current user's hive.
        const auto hive = root == kHKeyLocalMachine ? host::RegistryHive::LocalMachine
                                                    : host::RegistryHive::CurrentUser;
        // Lines that cannot be read are kept aside at the next save; the rest is believed.
        if (!host::Registry::HiveReadable(hive))
            return host::Registry::ReadProblem(hive);
    }
    return {};
}

host::RegistryProblem EntryStoreNotWhole(const QList<uint32_t>& roots) {
    for (uint32_t root : roots) {
        const auto hive = root == kHKeyLocalMachine ? host::RegistryHive::LocalMachine
                                                    : host::RegistryHive::CurrentUser;
        // Asks for the problem directly, without HiveReadable, so that a hive that is readable but
        // has damaged lines is reported too.
        if (const host::RegistryProblem problem = host::Registry::ReadProblem(hive))
            return problem;
    }
    return {};
}

QList<uint32_t> UninstallEntryRoots() {
    QList<uint32_t> roots = {kHKeyCurrentUser};
    if (IsAdministrator())
        roots << kHKeyLocalMachine;
    return roots;
}

QString RecordedInstallFolder(const QString& installLocation, const QString& comments) {
    QString folder = installLocation;
    if (folder.isEmpty()) {
        // "Label: /folder/" on the first line; the folder is absolute, so the label ends at
        // the first ": /".
        const QString first = comments.section(u'\n', 0, 0).section(u'\r', 0, 0);
        // In "Folder: /opt/app/" the mark is at 6, and skipping the colon and the space gives
        // "/opt/app/". Without a mark the folder stays empty and is refused below.
        const qsizetype mark = first.indexOf(QStringLiteral(": /"));
        if (mark >= 0)
            folder = first.mid(mark + 2);
    }
    // A NUL would end the path early once it is passed to the system as a C string.
    if (!folder.startsWith(u'/') || folder.contains(QChar(0)))
        return {};
    // cleanPath drops a trailing slash, so it is added afterwards: "/opt//app/" becomes
    // "/opt/app/".
    return WithTrailingSlash(QDir::cleanPath(folder));
}

QString LogOfUninstallCommand(const QString& command) {
    return TextBetweenMarks(QStringLiteral("/file:\""), QStringLiteral("\""), command, 1, true);
}

QString ChooseUninstallKeyName(uint32_t root, const QString& logTitle, const QStringList& keyNames,
                               const QString& uiLog) {
    if (logTitle.trimmed().isEmpty() || logTitle.contains(u'\\') || logTitle.contains(u'/'))
        return {};
    const QString title = host::RegistryNameKey(logTitle);
    // Upper case because it is compared with folded names; new names are written with "_i".
    const QString prefix = title + QStringLiteral("_I");
    QStringList candidates;
    for (const QString& name : keyNames) {
        const QString key = host::RegistryNameKey(name);
        // The prefix also lets in names such as "App_Info" for "App". That does no harm: a
        // candidate is returned only for its log, and HasName compares whole names.
        if (key == title || key.startsWith(prefix))
            candidates << name;
    }
    for (const QString& name : candidates) {
        const QString command = ReadRegString(root, QLatin1String(kUninstallKey) + u'\\' + name,
                                              QStringLiteral("UninstallString"));
        const QString log = LogOfUninstallCommand(command);
        // An entry with the same log belongs to this installation and is used again. Two empty
        // logs do not count as a match.
        if (!log.isEmpty() && log == uiLog)
            return name;
    }
    if (!HasName(candidates, logTitle))
        return logTitle;
    // With "App" and "App_i1" taken by other logs, the result is "App_i2". The loop ends because
    // the candidates are finite.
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
        const std::optional<host::RegistryValue> value = reg.ReadValue(name);
        // Only plain string values are looked at; other types stay, whatever they hold.
        if (!value || value->type != host::RegistryValueType::String)
            continue;
        // The whole first token must equal one of the files, so a program of the same name in
        // another folder keeps its value.
        int pos = 0;
        QString program;
        // Deleted only while it still names that program when saved.
        if (NextParameter(value->text, pos, program) && files.contains(program))
            reg.DeleteValueIfSame(*value);
    }
    // A store with lines that cannot be read is left as it is, and so are the entries; what
    // was not saved is not kept for a later save.
    if (!reg.Flush(host::RegistrySaveMode::StopAtDamage))
        host::Registry::ResetHives();
}

} // namespace XInstall
