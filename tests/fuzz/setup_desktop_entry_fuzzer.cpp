// A desktop entry as the uninstaller reads it back before removing or replacing it: the
// program of its Exec line or the file of its link. The first byte chooses the input: the
// entry text itself, or a target path that an entry is written for and read back from
// (a path the reader gives must be one it was written with).
#include "setup/base/desktop_entry_reader.h"
#include "setup/base/xshell_utils.h"

#include <QDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 2 * kDesktopEntryLimit)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        // A target that exists nowhere is written as a link entry to its file.
        const QString target = QStringLiteral("/nonexistent/corvello-fuzz/") +
                               QString::fromUtf8(bytes).remove(QChar(0));
        const QString text =
            DesktopEntryText(QStringLiteral("/nonexistent/entry.desktop"), QString(), target,
                             QString(), QString(), QString(), 0);
        const QString back = DesktopEntryTarget(text.toUtf8());
        if (!back.isEmpty() && back != target)
            std::abort();
        return 0;
    }
    const QString target = DesktopEntryTarget(bytes);
    if (!target.isEmpty() && (!target.startsWith(u'/') || QDir::cleanPath(target) != target))
        std::abort();
    return 0;
}
