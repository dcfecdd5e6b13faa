// The local account file as the folder rule reads it: exactly the accounts the C library's
// reader (fgetpwent) gives for the same bytes, in their order. Texts where that reader slips
// are left out: a line that begins with white space and ends without a line break (the last
// one, or one cut at a NUL) is read there with its last characters repeated.
#include "setup/base/account_file.h"

#include <QList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>

using namespace XInstall;

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool SystemReaderSlips(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const bool unended = i + 1 == lines.size() || line.contains('\0');
        if (unended && !line.isEmpty() && IsBlank(line.front()))
            return true;
    }
    return false;
}

std::vector<TXAccount> SystemReading(QByteArray text) {
    std::vector<TXAccount> accounts;
    FILE* file = ::fmemopen(text.data(), size_t(text.size()), "r");
    if (!file)
        std::abort();
    while (const passwd* account = ::fgetpwent(file))
        accounts.push_back({account->pw_name, account->pw_uid, account->pw_gid});
    std::fclose(file);
    return accounts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > size_t(kAccountFileLimit))
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    if (SystemReaderSlips(text))
        return 0;
    if (ParseAccountFile(text) != SystemReading(text))
        std::abort();
    return 0;
}
