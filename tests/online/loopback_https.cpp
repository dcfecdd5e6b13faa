/*
 * Runs a scripted HTTPS server as a python3 child process and points the HTTP client at it. The
 * folder, the process and the port are shared file-level state, so one server runs at a time and
 * Start first stops an earlier one. Test and server exchange files in that folder: SetRoutes
 * rewrites the replies, while Log and Bodies read back what was asked. These calls use the folder,
 * so they belong between Start and Stop. The free functions at the end build the replies that go
 * into the routes.
 */
#include "tests/online/loopback_https.h"

#include "host/http_client.h"
#include "host/owned.h"
#include "online/toc_filers.h"

#include <QFile>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testing_online {

namespace {

QTemporaryDir* folder = nullptr;
QProcess* server = nullptr;
int port = 0;

} // namespace

bool LoopbackHttps::Start(const QStringList& hosts) {
    Stop();
    folder = new QTemporaryDir;
    const QString cert = folder->filePath("cert.pem"), key = folder->filePath("key.pem");
    QStringList names;
    for (const QString& host : hosts)
        names << "DNS:www." + host + ".test";
    const int made = QProcess::execute("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                                   "ec_paramgen_curve:prime256v1", "-nodes",
                                                   "-keyout", key, "-out", cert, "-days", "2",
                                                   "-subj", "/CN=www." + hosts.value(0) + ".test",
                                                   "-addext", "subjectAltName=" + names.join(',')});
    if (made != 0)
        return false;
    // The routes file is written before the process starts, so it exists from the server's first
    // moment.
    SetRoutes({});
    server = new QProcess;
    // Error output goes to the test's own, which keeps standard output free for the port line read
    // below.
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->start(QStandardPaths::findExecutable("python3"),
                  {QStringLiteral(CORVELLO_SOURCE_DIR) + "/tests/online/scripted_https_server.py",
                   cert, key, folder->filePath("routes.json"), folder->filePath("log.txt")});
    // A loaded machine may take long to start the interpreter; the wait ends once it is ready.
    if (!server->waitForStarted(30000) || !server->waitForReadyRead(60000))
        return false;
    // Text that is no number becomes 0 and counts as a failed start.
    port = server->readLine().trimmed().toInt();
    if (port <= 0)
        return false;
    host::HttpTestRoutes routes;
    for (const QString& host : hosts)
        routes.Resolve << QStringLiteral("www.%1.test:%2:127.0.0.1").arg(host).arg(port);
    routes.CaFile = cert;
    host::SetHttpTestRoutes(routes);
    return true;
}

void LoopbackHttps::Stop() {
    host::SetHttpTestRoutes({});
    // The process ends before the folder it works in is deleted. Resetting the pointers lets Stop
    // run again, or after a start that failed half way.
    if (server) {
        server->kill();
        server->waitForFinished(5000);
    }
    delete server;
    server = nullptr;
    delete folder;
    folder = nullptr;
    port = 0;
}

int LoopbackHttps::Port() {
    return port;
}

QString LoopbackHttps::Domain(const QString& host) {
    return QStringLiteral("%1.test:%2").arg(host).arg(port);
}

QString LoopbackHttps::Url(const QString& host, const QString& path) {
    return "https://www." + Domain(host) + path;
}

void LoopbackHttps::SetRoutes(const QJsonObject& routes) {
    QFile file(folder->filePath("routes.json"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(routes).toJson());
}

QStringList LoopbackHttps::Log() {
    QFile file(folder->filePath("log.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QList<QByteArray> LoopbackHttps::Bodies() {
    QFile file(folder->filePath("log.txt.bodies"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One line per request, an empty body an empty line; the last line ends the file.
    QList<QByteArray> bodies;
    for (const QByteArray& line : file.readAll().split('\n'))
        bodies << QByteArray::fromBase64(line);
    // Two requests whose second body is empty leave "QUI=\n\n", which splits into three parts;
    // dropping the last gives two bodies.
    bodies.removeLast();
    return bodies;
}

void LoopbackHttps::ClearLog() {
    QFile::remove(folder->filePath("log.txt"));
    QFile::remove(folder->filePath("log.txt.bodies"));
}

QString LoopbackHttps::Folder() {
    return folder ? folder->path() : QString();
}

QJsonObject Route(int status, const QString& body) {
    return QJsonObject{{"status", status}, {"body", body}};
}

// Base64 carries bytes that a JSON string could not hold.
QJsonObject RawRoute(int status, const QByteArray& body) {
    return QJsonObject{{"status", status}, {"body64", QString::fromLatin1(body.toBase64())}};
}

// Data goes in as it is, without escaping, so it may itself be markup.
QByteArray ScriptReply(int code, const QByteArray& data) {
    return "<cgi_status><code>" + QByteArray::number(code) +
           "</code><format>0</format></cgi_status><cgi_data>" + data + "</cgi_data>";
}

// The entries are written by the same filer class that the script jobs read with.
QByteArray NewsReply(host::Object* entries) {
    host::Owned<XLoom::TXTocItemTagFiler> filer(host::Construct<XLoom::TXTocItemTagFiler>());
    filer->Bind(entries, 0, {});
    QByteArray text;
    filer->SaveToRawString(text);
    return ScriptReply(1, text);
}

} // namespace testing_online
