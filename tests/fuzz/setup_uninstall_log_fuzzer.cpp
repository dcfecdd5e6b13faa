// An uninstall log as the uninstaller reads it: a container whose "Data" group holds the log
// object and one header per undo item. The first byte chooses whether the record checksums
// are repaired first (bit 0), so the fuzzer reaches the object texts. A log that reads is
// saved and read again, and must give as many items; the uninstaller's check of each item
// runs over it, as a log that lies nowhere (which undoes nothing, though an entry names it)
// and against the places of an installation that is not there.
#include "container_reseal.h"
#include "core/base/class_factory.h"
#include "core/filers/filer.h"
#include "setup/base/xfiler.h"
#include "setup/engine/log_guard.h"
#include "setup/script/script_filers.h"

#include "host/owned.h"
#include "host/stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        RegisterScriptClasses();
        return true;
    }();
    (void)started;
    if (size < 1 || size > (1 << 20))
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1)
        fuzz_container::ResealChain(bytes);
    host::Owned<TXUndo> log(host::Construct<TXUndo>());
    host::MemoryStream stream(bytes);
    if (!LoadFilerFromStream(&stream, TXUninstallFiler::StaticClass(), log.get()))
        return 0;
    TXUninstallEntry entry;
    entry.Log = QStringLiteral("/nonexistent/corvello-fuzz/log.xui");
    entry.Folder = QStringLiteral("/nonexistent/corvello-fuzz/");
    const TXLogGuard guard(*log, entry.Log, TXFileIdentity{1, 1}, {entry});
    TXInstallPlaces places;
    places.OwnFolder = QStringLiteral("/nonexistent/corvello-fuzz/");
    places.EntryKey =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fuzz");
    places.SettingsKeys = {QStringLiteral("Software\\Velmora\\Fuzz")};
    for (int i = 0; i < log->Items().Count(); ++i) {
        if (guard.Accepts(*log->Items().Items(i)))
            std::abort();
        (void)places.Accepts(*log->Items().Items(i));
    }
    // Saved into memory (a file save would sync the disk on every run) and read again.
    QByteArray saved;
    {
        host::Owned<host::Object> made(XCore::CreateInstanceOf(&TXUninstallFiler::StaticClass()));
        auto* filer = dynamic_cast<XCore::TXFiler*>(made.get());
        if (!filer)
            std::abort();
        filer->Bind(log.get(), 0, {});
        if (!filer->SaveToRawString(saved))
            return 0;
    }
    host::Owned<TXUndo> again(host::Construct<TXUndo>());
    host::MemoryStream reread(saved);
    if (!LoadFilerFromStream(&reread, TXUninstallFiler::StaticClass(), again.get()) ||
        again->Items().Count() != log->Items().Count())
        std::abort();
    return 0;
}
