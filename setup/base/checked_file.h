#pragma once
// A file read from outside (an uninstall log, the user's folder list): opened once without
// waiting on a FIFO, checked on that descriptor and read from it, so that the file checked is
// the file read whatever is put at its path meanwhile.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace XInstall {

// Which file a path named when it was looked at: its device and inode.
struct TXFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;

    bool Known() const { return Inode != 0; }
    bool operator==(const TXFileIdentity&) const = default;
};

enum class TXFileCheck {
    // The file at the path itself (a link there is refused), owned by the user running the
    // program.
    OwnFileItself,
    // Any regular file the path leads to.
    AnyRegularFile,
};

enum class TXFileRead {
    Read,
    Missing,
    // A link (where refused), a folder, a FIFO, a device: anything but a regular file.
    NotAFile,
    // A regular file of another user's (where refused).
    NotOwn,
    TooLarge,
    Unreadable,
};

// Reads the regular file at Path, of at most Limit bytes and passing Check, into Bytes;
// Identity, when given, receives the file's.
TXFileRead ReadCheckedFile(const QString& path, qint64 limit, TXFileCheck check, QByteArray& bytes,
                           TXFileIdentity* identity = nullptr);

// The identity of the regular file at Path itself, owned by the user running the program;
// unknown for anything else (a link included).
TXFileIdentity OwnFileIdentityAt(const QString& path);

} // namespace XInstall
