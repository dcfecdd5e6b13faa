// The installer's language texts: a text stream into the text table (first byte even), or a
// language container read and applied (first byte odd).
#include "setup/base/xerrors.h"
#include "setup/classes/language_headers.h"
#include "setup/classes/language_texts.h"

#include "host/owned.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TXLg lg;
    if ((data[0] & 1) == 0) {
        lg.LoadText(bytes);
    } else {
        host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
        project->AppID = 111;
        project->AppVer = 400;
        if (ReadLgProject(bytes, project.get()))
            ApplyLgProject(project.get(), lg);
    }
    for (const QString& line : lg.Words().Lines())
        (void)lg.Text(line.section(u'=', 0, 0));
    (void)lg.Text(QStringLiteral("ycaiozgndeam"));
    (void)lg.LgID();
    return 0;
}
