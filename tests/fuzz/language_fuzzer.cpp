// Reads arbitrary bytes as a language. The first byte chooses how the rest is taken:
//   bit 0 set:   as a word stream: every pair is decoded and the language id read;
//   bit 0 clear: as a language container of application 7000 version 500, read whole and
//                header-only, its record checksums repaired first when bit 1 is set (so the
//                fuzzer reaches the header text, the words entry and the binary items).
// A container that reads is written back and read again.
#include "appframe/language/language_filer.h"
#include "container_reseal.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "host/owned.h"

#include <cstddef>
#include <cstdint>

using namespace XLoom;

namespace {

host::Owned<TXLgProject> newProject() {
    host::Owned<TXLgProject> p(host::Construct<TXLgProject>());
    p->AppID = 7000;
    p->AppVer = 500;
    return p;
}

void decodeAll(const QByteArray& words) {
    host::Owned<TXLg> lg(host::Construct<TXLg>());
    host::MemoryStream stream(words);
    lg->LoadWords(&stream, true);
    for (const TXWordPair& pair : lg->Words().Pairs())
        (void)lg->Text(pair.Id);
    (void)lg->GetLgID();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        XCore::StartupErrorRegistry();
        XCore::RegisterFilerClasses();
        StartupLanguageFiler();
        return true;
    }();
    (void)started;
    if (size < 1 || size > (1 << 20))
        return 0;
    const uint8_t mode = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (mode & 1) {
        decodeAll(bytes);
        return 0;
    }
    if (mode & 2)
        fuzz_container::ResealChain(bytes);
    host::Owned<TXLgProject> header = newProject();
    ReadLanguage(bytes, header.get(), lbmHeaderOnly);
    host::Owned<TXLgProject> project = newProject();
    if (ReadLanguage(bytes, project.get(), lbmProject)) {
        decodeAll(project->Words()->Data());
        QByteArray written;
        if (WriteLanguage(project.get(), written)) {
            host::Owned<TXLgProject> again = newProject();
            ReadLanguage(written, again.get(), lbmProject);
        }
    }
    XCore::ClearThreadError();
    return 0;
}
