// The installer's payload container (languages and script) and uninstall logs, with the
// container's checksums repaired so that the input reaches the groups, headers and texts.
// With bit 2 of the first byte the input is a packaged installer: its trailer names where
// the payload starts.
#include "container_reseal.h"
#include "setup/base/payload_trailer.h"
#include "setup/base/xfiler.h"
#include "setup/script/script_filers.h"

#include "host/owned.h"
#include "host/stream.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 4) {
        const auto offset = XInstall::ParsePayloadTrailer(bytes, bytes.size());
        if (!offset)
            return 0;
        bytes = bytes.mid(*offset, bytes.size() - *offset - XInstall::kPayloadTrailerSize);
    }
    if (data[0] & 2)
        fuzz_container::ResealChain(bytes);
    host::MemoryStream stream(bytes);
    if ((data[0] & 1) == 0) {
        host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
        if (LoadFilerFromStream(&stream, TXInstallFiler::StaticClass(), payload.get())) {
            TXInstall* script = payload->PayloadScript();
            (void)script->GetReadmeText();
            (void)script->GetLicenseText();
            for (int i = 0; i < script->InstallItems().Count(); ++i) {
                QString text;
                script->InstallItems().Items(i)->Describe(text);
                (void)script->InstallItems().Items(i)->CanRun();
            }
        }
    } else {
        host::Owned<TXUndo> log(host::Construct<TXUndo>());
        LoadFilerFromStream(&stream, TXUninstallFiler::StaticClass(), log.get());
    }
    return 0;
}
