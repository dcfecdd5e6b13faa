#pragma once
// The reader of a server script's reply: a status block with a code and a data format, and
// the data between the first opening and the last closing of "cgi_data".
//
//   <cgi_status><code>1</code><format>0</format></cgi_status><cgi_data>...</cgi_data>
//
// The reply is outside data: it is held up to kMaxReplyBytes, and a longer one is refused.
#include "core/base/object.h"

#include <QByteArray>

namespace XLoom {

enum TXNetStatus : uint8_t {
    nsNone = 0,    // no usable status
    nsOk = 1,      // data follows
    nsNothing = 2, // nothing for this client
    nsRefused = 3, // the server refused the request
};

class TXNetDataFiler : public XCore::TXObject {
    X_OBJECT(TXNetDataFiler, XCore::TXObject)
public:
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;

    uint8_t Status = nsNone;
    uint8_t Format = 0; // 0-3; format 1 data is digit-coded UTF-8
    QByteArray Data;

    // The raw reply as the HTTP client delivers it. AppendReply refuses (False) bytes that
    // would take the reply past kMaxReplyBytes, and keeps the reply marked as too long.
    bool AppendReply(const char* bytes, qsizetype size);
    const QByteArray& Reply() const { return reply_; }
    void ClearReply();

    // Reads the reply; True for status 1 (the thread's error record cleared) and 2 (-1
    // recorded); False with 1003 recorded for status 3 and 44 for anything else, a reply
    // that was too long included. Never raises; the raw reply is emptied afterwards.
    bool Parse();

protected:
    TXNetDataFiler() = default;

private:
    void parseReply();

    QByteArray reply_;
    bool overflow_ = false;
};

} // namespace XLoom
