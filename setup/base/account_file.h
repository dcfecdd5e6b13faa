#pragma once
// The local account file (/etc/passwd): one account a line, "name:password:uid:gid:..." (the
// comment, home and shell fields after these four). The folder rule (setup/base/folder_trust.h)
// reads from it which accounts have a group as their primary group, from the file alone: the
// system's account services are not asked for every account, as they may be off or slow over
// the network. The file is outside data: read bounded through the checked open, each line on
// its own, as the C library's reader (fgetpwent) reads it, so that no account the system sees
// is missed: a line ends at its first NUL byte, white space before a line and before an id is
// passed over, the compat service's entries ("+name", "-name") count with their ids (0 where
// a field holds none), and a line of another form names no account. One slip of that reader's
// is not copied: a line that begins with white space and ends without a line break (the last
// line, or one cut at a NUL) is read there with its last characters repeated.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace XInstall {

// The largest account file read: a larger one is not read at all.
inline constexpr qsizetype kAccountFileLimit = 16 * 1024 * 1024;

struct TXAccount {
    QByteArray Name;
    uint32_t Uid = 0;
    uint32_t Gid = 0;

    bool operator==(const TXAccount&) const = default;
};

// The accounts of the lines of Text, in their order: a line with a name field (an empty one
// too, as the system's reader gives it), and a uid and a gid that are decimal numbers of 32
// bits (white space and a sign before them taken as strtoul takes them; "-0" is 0).
std::vector<TXAccount> ParseAccountFile(const QByteArray& text);

// The accounts of the local account file; nothing when it cannot be read whole.
std::optional<std::vector<TXAccount>> LocalAccounts();

// The local account file: /etc/passwd, unless a test put a file of its own in its place
// (SetLocalAccountFileForTests; an empty path gives the system's back).
QString LocalAccountFile();
void SetLocalAccountFileForTests(const QString& path);

} // namespace XInstall
