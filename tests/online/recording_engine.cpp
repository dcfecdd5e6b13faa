/*
 * Turns each download request into an entry of Calls and returns at once, so a test can read back
 * what the code under test asked for.
 */
#include "tests/online/recording_engine.h"

namespace testing_online {

X_DEFINE_CLASS(TXRecordingNetEngine)

void TXRecordingNetEngine::DownloadFile(XLoom::TXNetWrapperEvent, const QString& url,
                                        const QString& fileName, const QString& params,
                                        uint8_t dataFlags, uint32_t flags) {
    // The completion event is dropped and never fires, so callers see a download that stays
    // unfinished.
    Calls << DownloadCall{false, url, fileName, params, dataFlags, flags};
}

void TXRecordingNetEngine::DownloadFileRaising(XLoom::TXNetWrapperEvent, const QString& url,
                                               const QString& fileName, const QString& params,
                                               uint8_t dataFlags, uint32_t flags) {
    // Differs from the plain variant only in the first field, which tells a test which entry point
    // was used.
    Calls << DownloadCall{true, url, fileName, params, dataFlags, flags};
}

} // namespace testing_online
