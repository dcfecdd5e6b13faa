// The local account file as the folder rule reads it: every account it gives is one whole
// line's, its name a first field with no separator or line break, its ids the numbers its
// third and fourth fields write.
#include "setup/base/account_file.h"

#include <QList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(kAccountFileLimit))
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<TXAccount> accounts = ParseAccountFile(text);
    if (accounts.size() > size_t(text.count('\n')) + 1)
        std::abort();
    for (const TXAccount& account : accounts) {
        if (account.Name.isEmpty() || account.Name.contains(':') || account.Name.contains('\n'))
            std::abort();
        // The account's own line starts with its name (after blanks) and holds its ids.
        const QByteArray uid = QByteArray::number(account.Uid);
        const QByteArray gid = QByteArray::number(account.Gid);
        bool found = false;
        for (QByteArray line : text.split('\n')) {
            while (line.startsWith(' ') || line.startsWith('\t'))
                line.remove(0, 1);
            const QList<QByteArray> fields = line.split(':');
            if (fields.size() >= 4 && fields[0] == account.Name &&
                fields[2].trimmed().endsWith(uid) && fields[3].trimmed().endsWith(gid)) {
                found = true;
                break;
            }
        }
        if (!found)
            std::abort();
    }
    return 0;
}
