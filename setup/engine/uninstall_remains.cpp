/*
 * Works out why undo steps stayed in a log and puts the reasons into one message. SortUndoFailures
 * turns each failed step into a place with UndoPlaceOf, tests that place against the disk and the
 * settings store, and fills the matching part of TXUninstallRemains; UninstallRemainsMessage then
 * formats the result. The refused places and those for another run are not set here but by the
 * caller. The tests look at disk and store as they are at the call, so sorting belongs after the
 * last undo attempt.
 */
#include "setup/engine/uninstall_remains.h"

#include "setup/actions/delete_roots.h"
#include "setup/actions/file_actions.h"
#include "setup/actions/install_folder_check.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/shell_actions.h"
#include "setup/base/string_functions.h"
#include "setup/base/xshell_utils.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/store_problem.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include <algorithm>

namespace XInstall {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString Text(const char* key) {
    return LgText(QLatin1String(key));
}

// The files and folders below Folder (at Path) that are none of Installation's places; the
// kept folders below it (in Kept) count on their own.
int CountNotMade(const TXFolderHandle& folder, const QString& path, const QStringList& installation,
                 const QStringList& kept) {
    const auto entries = folder.Entries();
    // A folder that cannot be listed counts as holding nothing.
    if (!entries)
        return 0;
    int count = 0;
    for (const TXFolderEntry& entry : *entries) {
        const bool isFolder = entry.Kind == TXEntryKind::Folder;
        const QString place = path + entry.Name + (isFolder ? QStringLiteral("/") : QString());
        // Folder places end in a slash here as in UndoPlaceOf, or the lookup would miss them. A
        // folder the installation did not make counts itself and its content: one with two files
        // adds 3. A kept folder is not entered, so its content is not counted twice.
        if (!installation.contains(place))
            ++count;
        if (isFolder && !kept.contains(place))
            count += CountNotMade(folder.Below(entry.Name), place, installation, kept);
    }
    return count;
}

} // namespace

QString UninstallRemainsMessage(const TXUninstallRemains& remains) {
    QStringList paragraphs;
    const auto add = [&](const char* key, const QStringList& lines) {
        if (!lines.isEmpty())
            paragraphs << SafeFormat(Text(key), {lines.join(kLineBreak)});
    };
    add("ymtwqkbrnoxe", remains.Refused);
    QStringList kept;
    for (const TXKeptFolder& folder : remains.Kept)
        kept << SafeFormat(Text("ymtuajuzhoiz"), {folder.Folder, folder.Count});
    add("ymceknywlfeg", kept);
    add("ymijdsbsfkie", remains.ReadOnly);
    if (remains.Store.kind == host::RegistryProblem::NotWritten)
        paragraphs << SafeFormat(
            Text("ymbyedbfcgqt"),
            {WriteErrorText(remains.Store.error, remains.Store.place == remains.StoreFile),
             remains.StoreFile});
    else if (remains.Store)
        paragraphs << SafeFormat(Text("ymhyfsbwzola"),
                                 {StoreProblemText(remains.Store, remains.StoreFile)});
    add("ymnuvjdshyai", remains.Failed);
    add("ymarbuzemvjp", remains.Again);
    return paragraphs.join(kLineBreak + kLineBreak);
}

QString UndoPlaceOf(const TXUICustomItem& item) {
    if (const auto* file = Exactly<TXUIDelFileItem>(item))
        return ApplyStringFunctions(file->FileName);
    if (const auto* folder = Exactly<TXUIDelFolderItem>(item))
        return WithTrailingSlash(ApplyStringFunctions(folder->FolderName));
    if (const auto* files = Exactly<TXUIDelFilesItem>(item))
        return WithTrailingSlash(ApplyStringFunctions(files->FolderName));
    if (const auto* group = Exactly<TXUIDelGroupItem>(item)) {
        const QString path = SpecialFolderChild(group->FolderID, group->GroupName);
        return path.isEmpty() ? group->GroupName : WithTrailingSlash(path);
    }
    if (const auto* icon = Exactly<TXUIDelIconItem>(item)) {
        const QString link = SpecialFolderChild(icon->FolderID, icon->LinkName);
        return link.isEmpty() ? icon->LinkName : DesktopEntryPath(link);
    }
    if (const auto* value = Exactly<TXUIDelRegValItem>(item))
        return value->KeyName + u'\\' + value->ValueName;
    // The general registry test stands last, so that a value step has already been answered with
    // its value name and not just its key.
    if (const auto* key = dynamic_cast<const TXUICustomRegItem*>(&item))
        return key->KeyName;
    return {};
}

bool KeptForWhatItHolds(const TXUICustomItem& item) {
    if (Exactly<TXUIDelFolderItem>(item) || Exactly<TXUIDelGroupItem>(item)) {
        // A folder that cannot be listed, or that is empty, gives False: its step then counts as
        // failed for another cause.
        const auto entries = TXDeleteRoots::Reach(UndoPlaceOf(item)).Entries();
        return entries && !entries->empty();
    }
    const auto* key = Exactly<TXUIDelRegKeyItem>(item);
    return key && key->Options == optrFailIfExists &&
           RegKeyHoldsAny(EffectiveRegRoot(key->RootID, InstallRunState().IsAdmin), key->KeyName);
}

void SortUndoFailures(const QList<const TXUICustomItem*>& failed, TXUninstallRemains& remains) {
    // Runs parallel to Failed by index, and also serves below as the list of the installation's
    // places: whatever else lies in a kept folder counts as not made by it.
    QStringList places;
    for (const TXUICustomItem* item : failed)
        places << UndoPlaceOf(*item);
    QStringList keptFolders;
    for (qsizetype i = 0; i < failed.size(); ++i) {
        const QString& place = places[i];
        const bool onDisk = IsInstallPath(place);
        const bool folderStep =
            Exactly<TXUIDelFolderItem>(*failed[i]) || Exactly<TXUIDelGroupItem>(*failed[i]);
        const auto* reg = dynamic_cast<const TXUICustomRegItem*>(failed[i]);
        const uint32_t root = reg ? EffectiveRegRoot(reg->RootID, InstallRunState().IsAdmin) : 0;
        // The order of the tests decides which reason is told. A read-only file system comes
        // before a folder's content, and a store problem before a key's content, so a key is asked
        // what it holds only when its store reports no problem.
        if (onDisk && OnReadOnlyFileSystem(place)) {
            remains.ReadOnly << place;
        } else if (reg && RegStoreProblem(root)) {
            // Several failed registry steps share this one report; the last one sorted sets it.
            remains.Store = RegStoreProblem(root);
            remains.StoreFile = RegStoreFile(root);
        } else if (reg && KeptForWhatItHolds(*failed[i])) {
            // What of the installation stayed below the key is told on its own.
        } else if (onDisk && folderStep && TXDeleteRoots::Reach(place).IsOpen()) {
            // Only collected here, as counting needs the complete list of kept folders.
            keptFolders << place;
        } else {
            remains.Failed << (place.isEmpty() ? failed[i]->ClassName() : place);
        }
    }
    // Each kept folder is told with what it holds outside the kept folders below it. One that
    // holds nothing else stayed for the places below it that stayed, which are told; one that
    // holds nothing at all stayed for another reason.
    for (const QString& folder : keptFolders) {
        // Say /opt/app/ stayed with a.so, whose delete failed, and the user's notes.txt: the count
        // is 1 and the folder is told as kept. With a.so alone the count is 0 and the folder is
        // not told, as a.so is. With nothing inside it goes to Failed. The closing slash keeps
        // /opt/app2/ from passing as a place below /opt/app/.
        const int count = CountNotMade(TXDeleteRoots::Reach(folder), folder, places, keptFolders);
        const bool holdsRemains = std::any_of(places.begin(), places.end(), [&](const QString& p) {
            return p != folder && p.startsWith(folder);
        });
        if (count > 0)
            remains.Kept << TXKeptFolder{folder, count};
        else if (!holdsRemains)
            remains.Failed << folder;
    }
}

} // namespace XInstall
