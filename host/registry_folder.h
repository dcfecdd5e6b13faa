#pragma once
// The registry store on disk: the folder of a hive's file and the file, reached so that no one
// but the hive's owner can put a store of his own in their place.
//
// The folders are opened one from the other's handle without following a link, from the top
// (the user's settings folder, named by his environment and reached as he has it) down to the
// store's folder, and the file from the store folder's handle. Each folder and the file must
// belong to the hive's owner, and no one else may write in them: one of the owner's that
// others may write loses their write bits when the store opens it (with an access list the
// group bits are its mask, so named users and groups lose their write with them); any other
// is refused. Folders missing on the way are made when saving, with the store's folder mode
// whatever the umask.
//
// A save holds an exclusive lock from reading the file to renaming the new file over it, so that
// no save of another process falls between the two and is lost; the new file is written beside
// the old one, flushed to the device and renamed over it. The lock is taken on a file of the
// owner's in the store folder that only he can open (mode 0600, whatever the modes of the
// folders): a lock needs only a handle, and another account that could open what is locked
// could keep every save of the owner's waiting.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace host {

// Why the store's folders or file are not used, or why a save failed.
struct RegistryProblem {
    enum Kind {
        None,
        OtherOwner,     // a folder or the file belongs to someone else
        OthersMayWrite, // someone else may write in it, and the store cannot take that away
        Link,           // a link stands where a folder or the file should be
        NotAFolder,
        NotAFile,   // the file is a FIFO, a device or a folder
        Unreadable, // it could not be opened or read whole (Error says why)
        Damaged,    // the file holds lines the store cannot read
        Busy,       // another program held the store locked for too long
        NotWritten, // the new file could not be written or put in place (Error says why)
    };
    Kind kind = None;
    // The folder or the file concerned.
    QString place;
    // The system error (errno) where there is one.
    int error = 0;

    explicit operator bool() const { return kind != None; }
    bool operator==(const RegistryProblem&) const = default;
};

// Problem in English words, naming the folder or file: for command-line tools and logs (the
// windows tell it in the user's language).
QString RegistryProblemText(const RegistryProblem& problem);

// Where a hive lies and whose it is.
struct RegistryLayout {
    // The folder from which the checks start: the path up to it is followed as it is.
    QString top;
    // The store's folder: Top or a folder below it.
    QString folder;
    // The hive file's name in Folder.
    QString fileName;
    // Who must own the folders and the file.
    uid_t owner = 0;
    mode_t folderMode = 0700;
    mode_t fileMode = 0600;

    QString FilePath() const { return folder + u'/' + fileName; }
};

// The hive file as read.
struct RegistryFileRead {
    bool exists = false;
    QByteArray text;
    // The file read (when it exists).
    struct stat status {};
    // Why it could not be read; None when it was read whole or is not there.
    RegistryProblem problem;
};

class RegistryFolder {
public:
    // Opens the store folder of Layout. With Create, the folders missing on the way are made;
    // without, a missing one leaves the folder closed with no problem (the hive is empty), and
    // nothing is ever made.
    RegistryFolder(const RegistryLayout& layout, bool create);
    ~RegistryFolder();
    RegistryFolder(const RegistryFolder&) = delete;
    RegistryFolder& operator=(const RegistryFolder&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Why the folder is not open, when a folder on the way was refused or could not be opened.
    const RegistryProblem& Problem() const { return problem_; }

    // Takes the store's lock, waiting at most Timeout: the lock file (made when missing, one
    // that others could open made again) is opened without following a link and must be a
    // regular file of the owner's with one name. Another process that removed the lock file or
    // the folder meanwhile makes it open them again (without Create, a folder that is gone
    // leaves this one closed, with no problem: the hive is empty). False (with Busy or the
    // reason the folder or the lock file cannot be used as the problem) when it could not.
    bool Lock(std::chrono::milliseconds timeout);

    // Reads the hive file.
    RegistryFileRead Read() const;
    // Keeps the file there now under a new ".damaged" name as well, so that the save that
    // follows leaves it. True when kept, or when there is none.
    bool KeepDamaged() const;
    // Removes the temporary files of saves whose process is gone (killed before its rename).
    // Called with the lock held, as every save holds it while its temporary file exists.
    void RemoveLeftTemporaries() const;

    // Called with the new file half written (tests interrupt saves there); False abandons.
    using HalfWritten = std::function<bool(const QString& replacementFile)>;
    // Writes Text into a new file beside the hive file and renames it over it, then syncs the
    // folder. The file written goes to Written. Returns the problem (None when written).
    RegistryProblem Replace(const QByteArray& text, const HalfWritten& halfWritten,
                            struct stat& written) const;
    // Removes the hive file, then the lock file held; True when the hive file is not there
    // any more.
    bool RemoveFile() const;

    // Removes the lock file held (a process waiting on it finds it gone and makes it again).
    void RemoveLockFile() const;

    // The lock file's name in the store folder.
    static QString LockFileName(const RegistryLayout& layout);

private:
    void open();
    // Opens the lock file, making it when missing; -1 with the problem set when it cannot be
    // used.
    int openLockFile();
    // Whether the lock held on LockFd is the store's: its file still has its name in the
    // folder that is still there.
    bool lockStands(int lockFd) const;

    RegistryLayout layout_;
    bool create_ = false;
    int fd_ = -1;
    int lockFd_ = -1;
    RegistryProblem problem_;
};

// Removes the folders of Layout below its top that are there, the deepest first, as long as
// each is empty and its owner's: each reached from its parent's handle without following a
// link.
void RemoveEmptyStoreFolders(const RegistryLayout& layout);

} // namespace host
