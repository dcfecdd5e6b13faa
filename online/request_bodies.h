#pragma once
// The fields of the three requests the online services send, in the order the server
// expects them.
#include "online/request_params.h"

namespace XLoom {

class TXAppClientService;

// "app", "release", "ids", then the screen, the locale and the version fields, and "idw"
// last when it is given.
void WriteNewsListRequest(IXHTTPParamsWriter& writer, const TXAppClientService* client,
                          const QString& idw = QString());
// "app", "release", "cgi", then the locale fields.
void WriteServerListRequest(IXHTTPParamsWriter& writer, const TXAppClientService* client,
                            const QString& cgi = QStringLiteral("toc"));
// A download with parameters: the lines of ParamsText first, then the locale and screen
// fields.
QStringList DownloadRequestFields(const QString& paramsText, const TXRequestFacts& facts);

} // namespace XLoom
