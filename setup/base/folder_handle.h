#pragma once
// A folder held open. What lies in it is reached by name from the handle, never again by
// its path, so while the handle is held, a folder on its path that is swapped for a link
// leads it nowhere else. A folder below a handle is opened from its parent's handle, part by
// part, and none of them may be a link: a link met on the way makes the open fail, a link in
// the folder is removed as the entry it is.
//
// What a handle does not give: a folder opened by its path (Open, as each step of the
// installer and the uninstaller opens the folder it starts from) is the one the path leads to
// at that moment, through the folders above it as they are then; only its own last part is
// refused as a link. That the steps touch nothing but the installation's rests on the folder
// rule (setup/base/folder_trust.h): both sides work only where no other user can change a
// folder, from the installation's folder up to the home (or the root), so between two steps
// only the user himself or the administrator could put another folder in the path's place.
#include <QString>
#include <cerrno>
#include <optional>
#include <vector>

namespace XInstall {

enum class TXEntryKind { Missing, File, Folder, Link, Other };

struct TXFolderEntry {
    QString Name;
    TXEntryKind Kind;
};

class TXFolderHandle {
public:
    TXFolderHandle() = default;
    ~TXFolderHandle();
    TXFolderHandle(TXFolderHandle&& other) noexcept;
    TXFolderHandle& operator=(TXFolderHandle&& other) noexcept;
    TXFolderHandle(const TXFolderHandle&) = delete;
    TXFolderHandle& operator=(const TXFolderHandle&) = delete;

    // Folder opened by its path: the folders above it are taken as the system reaches
    // them, Folder itself must not be a link.
    static TXFolderHandle Open(const QString& folder);
    // The same, a link at Folder itself followed: for the home folder, which the user may
    // reach through one.
    static TXFolderHandle OpenFollowingLink(const QString& folder);
    // Folder opened, the folders missing on its way made first (see MakeFolder): the folders
    // that are there are taken as the system reaches them, links and all, as a folder is
    // made by its path; each missing one is made in the one above it, from its handle.
    static TXFolderHandle Make(const QString& folder);

    bool IsOpen() const { return fd_ >= 0; }
    // Why the open failed (an errno value): ENOENT when a part is missing, ENOTDIR when one
    // is no folder, ELOOP when one that is not to be followed is a link.
    int Error() const { return error_; }
    // Whether the open failed because the folder is not there: a part of the way is missing
    // or is no folder (a file, say). A link on the way is no such absence: what lies behind
    // it may well be there.
    bool NothingThere() const { return error_ == ENOENT || error_ == ENOTDIR; }

    // The folder Relative ("a/b/") below this one, each part opened from the one above
    // without following a link. A "." or ".." part fails with EINVAL; an empty Relative
    // opens this folder again.
    TXFolderHandle Below(const QString& relative) const;

    // The folder Name in this one, made when it is not there: with the mode 0755 as the
    // umask leaves it, then without group or other write whatever the umask (a shared
    // group's write would let others change the installation), set on the made folder's
    // handle. A folder already there is opened as it is; a link there fails (ELOOP).
    TXFolderHandle MakeFolder(const QString& name) const;

    // What Name in this folder is, a link being a link.
    TXEntryKind KindOf(const QString& name) const;
    // The entries of this folder (without "." and ".."), sorted by name; nothing when it
    // cannot be read.
    std::optional<std::vector<TXFolderEntry>> Entries() const;
    // Removes Name when it is no folder (a link as itself).
    bool RemoveFile(const QString& name) const;
    // Removes the folder Name when it is empty; a link there stays.
    bool RemoveEmptyFolder(const QString& name) const;

private:
    TXFolderHandle(int fd, int error) : fd_(fd), error_(error) {}
    static TXFolderHandle OpenPath(const QString& folder, bool followLink);

    int fd_ = -1;
    int error_ = 0;
};

} // namespace XInstall
