#pragma once
// The two kinds of network job. A download job asks the size of every listed file, then
// fetches each into memory or into its file. A script job posts its fields to a server
// script, tries every known server (and a freshly fetched server list when all of them
// fail), and reads the news list from the first good reply.
#include "online/net_thread.h"

namespace XLoom {

class TXNetFileItem;
class TXServerCollection;

// Reads a server-list reply (a script reply whose data is a server collection in the XML
// object format) into Servers, which is replaced only by a list of at least one server
// that read completely; True then.
bool ReadServerListReply(const QByteArray& reply, TXServerCollection* servers);

class TXCustomNetFilerThread : public TXCustomNetThread {
    X_OBJECT(TXCustomNetFilerThread, TXCustomNetThread)
protected:
    TXCustomNetFilerThread() = default;
    virtual void Request() = 0;
    virtual void Transfer(XCore::TXProgress* section) = 0;
};

class TXSimpleNetFilerThread : public TXCustomNetFilerThread {
    X_OBJECT(TXSimpleNetFilerThread, TXCustomNetFilerThread)
protected:
    TXSimpleNetFilerThread() = default;
    // Request, transfer (98 %) and summary (2 %), each unless the job was cancelled; then
    // the result reaches the main thread.
    void Execute() override;
    // HEAD of every URL but scripts': sizes and the transfer mode. A URL that fails is
    // dropped; a socket error, or no URL left, ends the job with 1000.
    void Request() override;
    // Each file into memory or into its target (through target + ".~tmp").
    void Transfer(XCore::TXProgress* section) override;

private:
    void transferToMemory(TXNetFileItem* item);
    void transferToFile(TXNetFileItem* item);
};

class TXSimpleTagCgiNetFilerThread : public TXSimpleNetFilerThread {
    X_OBJECT(TXSimpleTagCgiNetFilerThread, TXSimpleNetFilerThread)
protected:
    TXSimpleTagCgiNetFilerThread() = default;
    // Every server of the job's list in turn; when none answers, a fresh server list and
    // every server again; none: 1000.
    void Request() override;
    // One server: True when its reply was read (also when the server has nothing for us,
    // which ends the job quietly with -1).
    bool PostScript(const QString& base);
    // The server list from the built-in servers, then the job's; True when one was read.
    bool RequestServerList();

private:
    bool tryServers();
};

} // namespace XLoom
