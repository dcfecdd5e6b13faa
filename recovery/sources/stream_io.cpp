/*
 * Owns the buffered stream behind a source and turns exceptions into a False result. Open closes
 * the old stream and calls DoOpen, where a subclass hands over its new one through SetStream;
 * DoClose frees it.
 */
#include "recovery/sources/stream_io.h"

#include "core/volume/buf_stream.h"
#include "host/file_stream.h"

namespace XQV {

X_DEFINE_CLASS(TXStreamIO)

TXStreamIO::~TXStreamIO() {
    // Subclass parts are already destroyed here, so the DoClose that runs is this class's own.
    Close();
}

host::Stream* TXStreamIO::GetStream() {
    return stream_;
}

bool TXStreamIO::Open(const QString& name, uint8_t flags) {
    // Set before DoOpen, which reads them, and kept after a failure.
    name_ = name;
    flags_ = flags;
    Close();
    try {
        DoOpen();
        return true;
    } catch (const std::exception&) {
        // DoOpen may have handed over a stream before it raised.
        Close();
        return false;
    }
}

bool TXStreamIO::Reopen() {
    try {
        if (DoReopen())
            return true;
    } catch (const std::exception&) {
    }
    Close();
    return false;
}

void TXStreamIO::Close() {
    try {
        DoClose();
    } catch (const std::exception&) {
    }
}

void TXStreamIO::DoClose() {
    XCore::TXCustomBufStream* stream = stream_;
    // Forgotten before it is freed, so that a second Close cannot free it again.
    stream_ = nullptr;
    if (stream)
        stream->Free();
}

bool TXStreamIO::SaveTo(host::Stream* destination) {
    if (!stream_)
        return false;
    try {
        const qint64 size = stream_->Size();
        if (size > 0) {
            stream_->SetPosition(0);
            destination->CopyFrom(stream_, size);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TXStreamIO::SaveToFile(const QString& fileName) {
    if (!stream_)
        return false;
    host::FileStream* file = nullptr;
    bool saved = false;
    try {
        file = host::Construct<host::FileStream>(fileName, host::FileMode::CreateExclusive);
        saved = SaveTo(file);
    } catch (const std::exception&) {
    }
    if (file)
        file->Free();
    return saved;
}

} // namespace XQV
