#include "setup/base/account_file.h"

#include "setup/base/checked_file.h"

#include <QString>
#include <limits>

namespace XInstall {

namespace {

// A field as the system's reader takes a number: blanks, an optional "+", then decimal digits
// to the field's end.
std::optional<uint32_t> NumberField(QByteArrayView field) {
    qsizetype at = 0;
    while (at < field.size() && (field[at] == ' ' || field[at] == '\t'))
        ++at;
    if (at < field.size() && field[at] == '+')
        ++at;
    if (at == field.size())
        return std::nullopt;
    uint64_t value = 0;
    for (; at < field.size(); ++at) {
        const char c = field[at];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
        if (value > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    return uint32_t(value);
}

std::optional<TXAccount> AccountOfLine(QByteArrayView line) {
    while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t'))
        line = line.sliced(1);
    if (line.isEmpty() || line.front() == '#')
        return std::nullopt;
    QByteArrayView fields[4];
    for (int i = 0; i < 4; ++i) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 && i < 3)
            return std::nullopt;
        fields[i] = colon < 0 ? line : line.first(colon);
        line = colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
    }
    const auto uid = NumberField(fields[2]);
    const auto gid = NumberField(fields[3]);
    if (fields[0].isEmpty() || !uid || !gid)
        return std::nullopt;
    return TXAccount{fields[0].toByteArray(), *uid, *gid};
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
    if (ReadCheckedFile(QStringLiteral("/etc/passwd"), kAccountFileLimit,
                        TXFileCheck::AnyRegularFile, text) != TXFileRead::Read)
        return std::nullopt;
    return ParseAccountFile(text);
}

} // namespace XInstall
