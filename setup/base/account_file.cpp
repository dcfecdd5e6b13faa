#include "setup/base/account_file.h"

#include "setup/base/checked_file.h"

#include <QString>
#include <limits>

namespace XInstall {

namespace {

// White space as the C library's reader takes it (isspace in the C locale).
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The id field at the start of Line as the system's reader takes it: a number as strtoul reads
// one (white space, a sign, decimal digits; a minus sign negates) that fits in 32 bits, then
// ":" or the line's end; Line moves past it. In a compat entry ("+name" or "-name") a field
// without a number is 0, but the line must not end before it. Nothing when the line is no
// account's.
std::optional<uint32_t> IdField(QByteArrayView& line, bool compat) {
    if (compat && line.isEmpty())
        return std::nullopt;
    qsizetype at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    const bool negative = at < line.size() && line[at] == '-';
    if (at < line.size() && (line[at] == '+' || line[at] == '-'))
        ++at;
    const qsizetype digits = at;
    uint64_t value = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
        if (value <= std::numeric_limits<uint32_t>::max())
            value = value * 10 + uint64_t(line[at] - '0');
    if (at == digits) {
        if (!compat)
            return std::nullopt;
        // No number: the field is read from its start.
        at = 0;
        value = 0;
    }
    if (value > std::numeric_limits<uint32_t>::max() || (negative && value != 0))
        return std::nullopt;
    if (at < line.size() && line[at] != ':')
        return std::nullopt;
    line = at < line.size() ? line.sliced(at + 1) : QByteArrayView();
    return uint32_t(value);
}

// The file a test put in the local account file's place; empty when none.
QString& TestAccountFile() {
    static QString path;
    return path;
}

std::optional<TXAccount> AccountOfLine(QByteArrayView line) {
    if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
        line = line.first(nul);
    while (!line.isEmpty() && IsBlank(line.front()))
        line = line.sliced(1);
    if (line.isEmpty() || line.front() == '#')
        return std::nullopt;
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView name = colon < 0 ? line : line.first(colon);
    QByteArrayView rest = colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
    // The compat service's entries: a name alone stands for ids 0.
    const bool compat = name.startsWith('+') || name.startsWith('-');
    if (compat && rest.isEmpty())
        return TXAccount{name.toByteArray(), 0, 0};
    const qsizetype password = rest.indexOf(':');
    rest = password < 0 ? QByteArrayView() : rest.sliced(password + 1);
    const auto uid = IdField(rest, compat);
    const auto gid = uid ? IdField(rest, compat) : std::nullopt;
    if (!gid)
        return std::nullopt;
    return TXAccount{name.toByteArray(), *uid, *gid};
}

} // namespace

std::vector<TXAccount> ParseAccountFile(const QByteArray& text) {
    std::vector<TXAccount> accounts;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (auto account = AccountOfLine(QByteArrayView(text).sliced(start, end - start)))
            accounts.push_back(std::move(*account));
        start = end + 1;
    }
    return accounts;
}

std::optional<std::vector<TXAccount>> LocalAccounts() {
    QByteArray text;
    if (ReadCheckedFile(LocalAccountFile(), kAccountFileLimit, TXFileCheck::AnyRegularFile, text) !=
        TXFileRead::Read)
        return std::nullopt;
    return ParseAccountFile(text);
}

QString LocalAccountFile() {
    return TestAccountFile().isEmpty() ? QStringLiteral("/etc/passwd") : TestAccountFile();
}

void SetLocalAccountFileForTests(const QString& path) {
    TestAccountFile() = path;
}

} // namespace XInstall
