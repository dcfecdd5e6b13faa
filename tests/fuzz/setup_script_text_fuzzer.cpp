// The installer's script text: read into a script (first byte even) or an uninstall log (odd);
// what was read is written again and must read back.
#include "setup/script/script_text.h"

#include "host/owned.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    host::Owned<TXCustomUI> ui((data[0] & 1) == 0
                                   ? static_cast<TXCustomUI*>(host::Construct<TXInstall>())
                                   : host::Construct<TXUndo>());
    if (!ReadScriptText(text, ui.get()))
        return 0;
    // What the writer makes of it reads back, item for item.
    const QByteArray again = WriteScriptText(ui.get(), true);
    host::Owned<TXCustomUI> copy(
        dynamic_cast<TXCustomUI*>(host::CompleteConstruction(ui->ClassType().NewInstance())));
    if (!ReadScriptText(again, copy.get()) || copy->Items().Count() != ui->Items().Count())
        abort();
    return 0;
}
