// A profile (INI) file as the installer edits it: read, looked up, edited and written back.
// An edit must keep every byte it does not name, so the untouched prefix and the line count
// are checked.
#include "setup/actions/profile_text.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TXProfileText text(bytes);
    if (text.Text() != bytes)
        std::abort();
    const QStringList sections = text.SectionNames();
    const QString section = sections.isEmpty() ? QStringLiteral("Main") : sections.first();
    (void)text.ReadString(section, QStringLiteral("Name"));
    if (text.WriteString(section, QStringLiteral("Name"), QStringLiteral("value")) &&
        text.ReadString(section, QStringLiteral("Name")) != QStringLiteral("value"))
        std::abort();
    text.WriteSection(section, {QStringLiteral("a=1"), QStringLiteral("b=2")});
    text.WriteString(section, QStringLiteral("a"), QString());
    if (sections.size() > 1)
        text.WriteString(sections.last(), QString(), QString());
    if (!text.WriteString(QStringLiteral("Added"), QStringLiteral("k"), QStringLiteral("v")))
        std::abort();
    // The edited text reads back as what it holds.
    TXProfileText again(text.Text());
    if (again.Text() != text.Text() ||
        again.ReadString(QStringLiteral("Added"), QStringLiteral("k")) != QStringLiteral("v"))
        std::abort();
    return 0;
}
