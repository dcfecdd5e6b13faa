#pragma once
// The local account file (/etc/passwd): one account a line, "name:password:uid:gid:..." (the
// comment, home and shell fields after these four). The folder rule (setup/base/folder_trust.h)
// reads from it which accounts have a group as their primary group, from the file alone: the
// system's account services are not asked for every account, as they may be off or slow over
// the network. The file is outside data: read bounded through the checked open, each line on
// its own; a line of another form names no account, as the system's own reader passes it over.
#include <QByteArray>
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

// The accounts of the lines of Text, in their order: a line with a name, and a uid and a gid
// that are decimal numbers of 32 bits (blanks before them and a "+" sign taken, as the
// system's reader takes them).
std::vector<TXAccount> ParseAccountFile(const QByteArray& text);

// The accounts of the local account file; nothing when it cannot be read whole.
std::optional<std::vector<TXAccount>> LocalAccounts();

} // namespace XInstall
