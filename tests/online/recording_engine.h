/*
 * Stands in for the real engine by overriding its two download entry points; both append to one
 * shared list, so the order of mixed calls is kept.
 */
#pragma once
// A network engine that records the downloads it is asked for and starts none.
#include "online/net_engine.h"

#include <QList>

namespace testing_online {

struct DownloadCall {
    // True when the request came through DownloadFileRaising.
    bool raising = false;
    QString url, file, params;
    uint8_t dataFlags = 0;
    uint32_t flags = 0;
};

class TXRecordingNetEngine : public XLoom::TXNetEngine {
    X_OBJECT(TXRecordingNetEngine, XLoom::TXNetEngine)
public:
    // Grows for the engine's whole life; nothing here clears it between requests.
    QList<DownloadCall> Calls;
    void DownloadFile(XLoom::TXNetWrapperEvent onDone, const QString& url, const QString& fileName,
                      const QString& params, uint8_t dataFlags, uint32_t flags) override;
    void DownloadFileRaising(XLoom::TXNetWrapperEvent onDone, const QString& url,
                             const QString& fileName, const QString& params, uint8_t dataFlags,
                             uint32_t flags) override;

protected:
    // Protected, so tests create the engine through host::Construct.
    TXRecordingNetEngine() = default;
};

} // namespace testing_online
