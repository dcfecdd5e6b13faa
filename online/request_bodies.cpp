/*
 * Puts together the fields of the news list, server list and download requests, using the params
 * writers for the actual lines. The order of the calls is the order of the fields. A missing
 * client service is allowed for both lists.
 */
#include "online/request_bodies.h"

#include "online/client_service.h"

namespace XLoom {

namespace {

QString AppKeyOf(const TXAppClientService* client) {
    return client ? client->AppKey : QString();
}

QString ReleaseKeyOf(const TXAppClientService* client) {
    // Without a client the release is "xx", while the app key is merely empty.
    return client ? client->ReleaseKey : QStringLiteral("xx");
}

} // namespace

void WriteNewsListRequest(IXHTTPParamsWriter& writer, const TXAppClientService* client,
                          const QString& idw) {
    writer.Add(QStringLiteral("app"), AppKeyOf(client))
        .Add(QStringLiteral("release"), ReleaseKeyOf(client))
        .Add(QStringLiteral("ids"), ClientIds(client ? client->Clients() : nullptr))
        .WriteScreen()
        .WriteLocale()
        .WriteVersion();
    if (!idw.isEmpty())
        writer.Add(QStringLiteral("idw"), idw);
}

void WriteServerListRequest(IXHTTPParamsWriter& writer, const TXAppClientService* client,
                            const QString& cgi) {
    writer.WriteRequest(AppKeyOf(client), ReleaseKeyOf(client), cgi);
}

QStringList DownloadRequestFields(const QString& paramsText, const TXRequestFacts& facts) {
    // For the text "id=5" the result is "id=5", followed by five locale and two screen fields.
    TXPostParamsWriter writer(paramsText, facts);
    writer.WriteStandard();
    return writer.Lines();
}

} // namespace XLoom
