// Reads arbitrary bytes as a server's answer to the server-list request: the script reply,
// then its data as a server collection in the XML object format. Every server read must
// give either no address or one on "https://www." followed by a checked domain.
#include "core/errors/thread_errors.h"
#include "host/owned.h"
#include "online/net_jobs.h"
#include "online/servers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XLoom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        XCore::StartupErrorRegistry();
        return true;
    }();
    (void)started;
    if (size > (1 << 20))
        return 0;
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    host::Owned<TXServerCollection> servers(host::Construct<TXServerCollection>());
    servers->AddServer(QStringLiteral("example.com"));
    if (ReadServerListReply(reply, servers.get())) {
        for (int i = 0; i < servers->Count(); ++i) {
            const QString address = servers->Items(i)->Address();
            if (!address.isEmpty() && !address.startsWith(QLatin1String("https://www.")))
                abort();
        }
    } else if (servers->Count() != 1) {
        abort(); // a refused reply leaves the list as it was
    }
    XCore::ClearThreadError();
    return 0;
}
