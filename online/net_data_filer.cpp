/*
 * Gathers a server script's reply piece by piece and turns it into a status, a format and the
 * data. Bytes come in through AppendReply; Parse then reads them once, empties the buffer and
 * leaves the outcome both in the fields and in the thread's error record. A reply that overflowed
 * is not read at all.
 */
#include "online/net_data_filer.h"

#include "core/errors/error_codes.h"
#include "core/errors/thread_errors.h"
#include "core/text/radix_codec.h"
#include "core/text/tag_text.h"

namespace XLoom {

X_DEFINE_CLASS(TXNetDataFiler)

namespace {

constexpr int kFormatRadix = 25;

// A decimal number, or 0 for anything else.
int NumberOr0(const QByteArray& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

bool TXNetDataFiler::AppendReply(const char* bytes, qsizetype size) {
    // The limit is tested by subtraction, so a huge size cannot overflow a sum. Once set,
    // overflow_ refuses even small later pieces, since a reply with a gap must not be parsed.
    if (size < 0 || overflow_ || size > kMaxReplyBytes - reply_.size()) {
        overflow_ = true;
        return false;
    }
    reply_.append(bytes, size);
    return true;
}

void TXNetDataFiler::ClearReply() {
    reply_.clear();
    reply_.squeeze();
    overflow_ = false;
}

void TXNetDataFiler::parseReply() {
    const QByteArray status = XCore::TagValueA("cgi_status", reply_);
    switch (NumberOr0(XCore::TagValueA("code", status))) {
    case 1:
        Status = nsOk;
        break;
    case 2:
        Status = nsNothing;
        break;
    case 3:
        Status = nsRefused;
        break;
    default:
        Status = nsNone;
        break;
    }
    if (Status != nsOk)
        return;
    const int format = NumberOr0(XCore::TagValueA("format", status));
    // A missing format reads as 0, while 7 or -1 becomes 2.
    Format = format >= 0 && format <= 3 ? uint8_t(format) : uint8_t(2);
    const QByteArray data = XCore::TagValueLastA("cgi_data", reply_);
    Data = Format == 1 ? XCore::DecodeRadixUTF8A(data, kFormatRadix) : data;
}

bool TXNetDataFiler::Parse() {
    Status = nsNone;
    Format = 0;
    Data.clear();
    if (!overflow_) {
        try {
            parseReply();
        } catch (...) {
            // Status is already nsOk when the decoding raises, so it is taken back here.
            Status = nsNone;
            Data.clear();
        }
    }
    ClearReply();
    switch (Status) {
    case nsOk:
        XCore::ClearThreadError();
        return true;
    case nsNothing:
        XCore::SetThreadError(XCore::xecRefused);
        return true;
    case nsRefused:
        XCore::SetThreadError(XCore::xecServerStatus);
        return false;
    default:
        XCore::SetThreadError(XCore::xecRead);
        return false;
    }
}

} // namespace XLoom
