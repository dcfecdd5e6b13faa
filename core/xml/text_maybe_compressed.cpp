/*
 * Reads and writes object texts that may be zlib-compressed, choosing the reading mode from the
 * stream's first bytes. Failures raised as exceptions become a false result plus the thread's
 * error record.
 */
#include "core/xml/text_maybe_compressed.h"

#include "core/container/sections.h"
#include "core/errors/thread_errors.h"
#include "host/owned.h"

namespace XCore {

namespace {

bool isPlainText(const QByteArray& head) {
    // Each prefix is five bytes long, matching the head read below; a shorter stream matches none
    // and is treated as compressed.
    return head.startsWith("objec") || head.startsWith("<?xml") ||
           head.startsWith("\xEF\xBB\xBF<?");
}

} // namespace

bool ReadTextMaybeCompressed(host::Stream* stream, QByteArray& text) {
    text.clear();
    try {
        const qint64 size = stream->Size();
        QByteArray head(qsizetype(qMin<qint64>(size, 5)), Qt::Uninitialized);
        stream->SetPosition(0);
        stream->ReadBuffer(head.data(), head.size());
        host::Owned<host::MemoryStream> bytes(host::Construct<host::MemoryStream>());
        if (!ReadStreamSection(stream, bytes.get(), !isPlainText(head), 0, size, nullptr, false))
            return false;
        // Assigned after a successful read, so a failure leaves the text empty.
        text = bytes->Data();
        return true;
    } catch (const std::exception&) {
        SetThreadErrorIfEmpty(xecRead);
        return false;
    }
}

bool WriteTextMaybeCompressed(host::Stream* source, host::Stream* dest, bool compress) {
    if (compress)
        return WriteWholeStreamSection(dest, source, 2, nullptr, false);
    try {
        dest->CopyFrom(source, 0);
        return true;
    } catch (const std::exception&) {
        SetThreadErrorIfEmpty(xecWrite);
        return false;
    }
}

} // namespace XCore
