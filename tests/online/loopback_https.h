#pragma once
// A loopback HTTPS server of our own for the online tests (tests/online/scripted_https_server.py):
// a certificate made at test time for www.<host>.test of every host named, scripted replies,
// every request logged. While it runs, the HTTP client resolves those names to it and
// trusts its certificate.
#include "host/object.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace testing_online {

class LoopbackHttps {
public:
    // Starts the server for Hosts; False when it could not be started.
    static bool Start(const QStringList& hosts);
    static void Stop();

    static int Port();
    // "<host>.test:<port>", as a server list names it.
    static QString Domain(const QString& host);
    // "https://www.<host>.test:<port><path>".
    static QString Url(const QString& host, const QString& path);
    // The replies by "www.<host>.test/<path>" (see the server's description).
    static void SetRoutes(const QJsonObject& routes);
    // "METHOD www.<host>.test/<path>" of every request since the last ClearLog.
    static QStringList Log();
    // The bodies of those requests, in the same order.
    static QList<QByteArray> Bodies();
    static void ClearLog();
    // A folder that lives as long as the server.
    static QString Folder();
};

// A route answering Status with Body; RawRoute with any bytes.
QJsonObject Route(int status, const QString& body = QString());
QJsonObject RawRoute(int status, const QByteArray& body);
// A server script's reply with the status Code and Data in format 0.
QByteArray ScriptReply(int code, const QByteArray& data = QByteArray());
// A news script's reply carrying Entries (a TXTocCollection).
QByteArray NewsReply(host::Object* entries);

} // namespace testing_online
