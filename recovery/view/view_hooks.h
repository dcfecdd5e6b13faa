#pragma once
// What the view commands ask of the desktop: the file dialogs, the folder dialog, the free
// space and mount point of a folder's file system, and whether a folder lies on the medium
// being recovered. The defaults use the real dialogs and file systems; tests put fakes in.
// Message boxes go through the program's MessageBoxHook.
#include "host/same_disk.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace XQV {

struct TXQVFileDialogRequest {
    bool Save = false;  // the save dialog (asks before overwriting), else the open dialog
    QString FileName;   // the name the dialog starts with; the chosen one after a confirm
    QString DefaultExt; // added to a typed name without extension
    QString Filter;     // filter entries as MakeFilterItem gives them: "Text (*.x)|*.x"
    // A save that never replaces a file: a name that exists is refused in the dialog, which
    // says so and stays open, in place of the question whether to replace it.
    bool NeverReplace = false;
};

// The file system that holds a folder: the place named in messages and the bytes the user
// may still write there.
struct TXQVDriveSpace {
    QString Drive; // the mount point
    int64_t FreeBytes = 0;
};

struct TXQVViewHooks {
    // True when the user confirmed a file; its name is left in the request.
    std::function<bool(TXQVFileDialogRequest& request)> FileDialog;
    // True when the user confirmed a folder, which is left in Folder; no new folder is made
    // on Source, the medium being recovered (empty: none).
    std::function<bool(const QString& caption, const QString& instruction, const QString& source,
                       QString& folder)>
        FolderDialog;
    // The file system of an existing folder.
    std::function<TXQVDriveSpace(const QString& folder)> DriveSpace;
    // Where writing into Folder lands, measured against the medium at DiskPath: elsewhere,
    // on it, or where that cannot be told.
    std::function<host::TargetPlace(const QString& folder, const QString& diskPath)> SourcePlace;
};

// The hooks in use (the defaults until replaced).
TXQVViewHooks& ViewHooks();
TXQVViewHooks DefaultViewHooks();

// The filter of a file dialog ("A (*.a)|*.a|B (*.b)|*.b") as Qt's name filters.
QStringList NameFiltersOf(const QString& filter);

} // namespace XQV
