/*
 * Passes each stream call to the inner stream and keeps no position of its own. Without an inner
 * stream it acts as an empty one: transfers, seeks and the size give 0.
 */
#include "core/volume/stream_wrapper.h"

#include <algorithm>

namespace XCore {

X_DEFINE_CLASS(TXStreamWrapper)

TXStreamWrapper::~TXStreamWrapper() {
    // An inner stream that is not owned is left alone and stays its owner's to release.
    if (ownsInner_ && inner_)
        inner_->Free();
}

qint64 TXStreamWrapper::Read(void* buffer, qint64 count) {
    return inner_ ? std::max<qint64>(inner_->Read(buffer, count), 0) : 0;
}

qint64 TXStreamWrapper::Write(const void* buffer, qint64 count) {
    return inner_ ? std::max<qint64>(inner_->Write(buffer, count), 0) : 0;
}

qint64 TXStreamWrapper::Seek(qint64 offset, host::SeekOrigin origin) {
    return inner_ ? inner_->Seek(offset, origin) : 0;
}

qint64 TXStreamWrapper::GetSize() {
    return inner_ ? inner_->Size() : 0;
}

void TXStreamWrapper::SetSize(qint64 newSize) {
    if (inner_)
        inner_->SetSize(newSize);
}

} // namespace XCore
