/*
 * Picks out the steps of an uninstall log that must wait until the end, and puts them in order. Of
 * judges a step by its exact type and the file, folder or key it names, against what the
 * constructor stored. EntrySteps and FileSteps walk the items once for each rank, from last to
 * first, so rank counts before position. The lists they return point into the given items, which
 * have to outlive them.
 */
#include "setup/engine/held_back_steps.h"

#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/engine/uninstall_remains.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include "host/ascii_case.h"

#include <algorithm>

namespace XInstall {

namespace {

// The values by which the entry names its log and the installation's folder: the log guard
// believes the log only while both stand, so they go last.
bool BindsTheLog(const TXUICustomItem& item) {
    // The cast is unchecked: this may be asked only of steps that Of found to be EntryValue, which
    // AddSteps makes sure of by testing the kind first.
    const QString& name = static_cast<const TXUIDelRegValItem&>(item).ValueName;
    return host::SameAsciiFolded(name, QStringLiteral("UninstallString")) ||
           host::SameAsciiFolded(name, QLatin1String(kInstallLocationValue));
}

} // namespace

TXHeldBackSteps::TXHeldBackSteps(const QString& log, const QString& uninstaller, uint32_t root,
                                 const QString& entryKey)
    : log_(log), uninstaller_(uninstaller), root_(root), entryKey_(RegKeyParts(entryKey)) {
    for (const QString& file : {log, uninstaller})
        if (!file.isEmpty())
            files_ << file;
}

TXHeldBack TXHeldBackSteps::Of(const TXUICustomItem& item) const {
    if (Exactly<TXUIDelFileItem>(item))
        return files_.contains(UndoPlaceOf(item)) ? TXHeldBack::Files : TXHeldBack::No;
    if (Exactly<TXUIDelFolderItem>(item)) {
        const QString folder = UndoPlaceOf(item);
        const bool holds = std::any_of(files_.begin(), files_.end(), [&](const QString& file) {
            // Outer folders count as well as the direct parent. For "/a/kit/bin/un", the folder
            // "/a/kit/" is held back and "/a/kit2/" is not.
            return file.startsWith(folder);
        });
        return holds ? TXHeldBack::Files : TXHeldBack::No;
    }
    const auto* reg = dynamic_cast<const TXUICustomRegItem*>(&item);
    if (!reg || entryKey_.isEmpty() ||
        EffectiveRegRoot(reg->RootID, InstallRunState().IsAdmin) != root_)
        return TXHeldBack::No;
    const QStringList parts = RegKeyParts(reg->KeyName);
    if (Exactly<TXUIDelRegValItem>(item))
        return parts == entryKey_ ? TXHeldBack::EntryValue : TXHeldBack::No;
    // Without the test for empty parts, a step naming no key would pass below as the start of any
    // entry key.
    if (!Exactly<TXUIDelRegKeyItem>(item) || parts.isEmpty())
        return TXHeldBack::No;
    // For the entry A/B/C, a step on A/B is above it; one on A/X or A/B/C/D is not.
    if (reg->Options == optrFailIfExists)
        return entryKey_.mid(0, parts.size()) == parts ? TXHeldBack::AboveEntry : TXHeldBack::No;
    return parts == entryKey_ ? TXHeldBack::EntryKey : TXHeldBack::No;
}

namespace {

// The steps of Items that Of finds of Kind (and that Also accepts, when given), the last first.
template <typename Of>
void AddSteps(QList<TXUICustomItem*>& ordered, const TXUIItemList& items, const Of& of,
              TXHeldBack kind, bool (*also)(const TXUICustomItem&) = nullptr) {
    for (int index = items.Count() - 1; index >= 0; --index)
        if (of(*items.Items(index)) == kind && (!also || also(*items.Items(index))))
            ordered << items.Items(index);
}

} // namespace

QList<TXUICustomItem*> TXHeldBackSteps::EntrySteps(const TXUIItemList& items) const {
    QList<TXUICustomItem*> ordered;
    const auto of = [this](const TXUICustomItem& item) { return Of(item); };
    // For steps listed as A, A/B, the entry key, DisplayName and UninstallString, the result is
    // the entry key, DisplayName, UninstallString, A/B, A.
    AddSteps(ordered, items, of, TXHeldBack::EntryKey);
    AddSteps(ordered, items, of, TXHeldBack::EntryValue,
             [](const TXUICustomItem& item) { return !BindsTheLog(item); });
    AddSteps(ordered, items, of, TXHeldBack::EntryValue, BindsTheLog);
    AddSteps(ordered, items, of, TXHeldBack::AboveEntry);
    return ordered;
}

QList<TXUICustomItem*> TXHeldBackSteps::FileSteps(const TXUIItemList& items) const {
    QList<TXUICustomItem*> ordered;
    const auto deleting = [this](const QString& file) {
        return [this, file](const TXUICustomItem& item) {
            // The test for an empty path keeps a missing log or uninstaller from matching a step
            // without a place.
            return !file.isEmpty() && Exactly<TXUIDelFileItem>(item) && UndoPlaceOf(item) == file
                       ? TXHeldBack::Files
                       : TXHeldBack::No;
        };
    };
    AddSteps(ordered, items, deleting(uninstaller_), TXHeldBack::Files);
    // If both paths are the same, a second pass would list the same steps twice.
    if (log_ != uninstaller_)
        AddSteps(ordered, items, deleting(log_), TXHeldBack::Files);
    AddSteps(
        ordered, items,
        [this](const TXUICustomItem& item) {
            // File deletes were taken by the passes above; answering No here leaves the folders
            // alone, so no step appears twice.
            return Exactly<TXUIDelFileItem>(item) ? TXHeldBack::No : Of(item);
        },
        TXHeldBack::Files);
    return ordered;
}

} // namespace XInstall
