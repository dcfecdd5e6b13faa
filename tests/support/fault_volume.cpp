/*
 * Replaces the raw volume opener for the life of a scope and serves registered paths from memory.
 * Each open makes a new FaultVolume over the same shared FaultMedium, so the read count, the log
 * and the loss of the medium carry over from one open to the next. A test watches and changes them
 * through the pointer that Add returns.
 */
#include "tests/support/fault_volume.h"

#include <cerrno>
#include <cstring>

namespace testing_support {

int64_t FaultVolume::ReadAt(int64_t offset, void* buffer, int64_t count, int& error) {
    FaultMedium& m = *medium_;
    if (m.BeforeRead)
        m.BeforeRead(offset);
    m.ReadLog.emplace_back(offset, count);
    m.NowMs += m.ReadDelayMs;
    // Failed reads do not count: with VanishAfter 2, two reads succeed and the next one finds the
    // medium gone.
    if (!m.Gone && m.VanishAfter >= 0 && m.Reads >= m.VanishAfter)
        m.Gone = true;
    if (m.Gone) {
        error = EIO;
        return -1;
    }
    if (offset < 0) {
        error = EINVAL;
        return -1;
    }
    // Any overlap fails the whole read: with [1024, 1536) bad, 1024 bytes from offset 512 fail,
    // while 512 bytes from there succeed.
    for (const auto& [start, length] : m.Bad)
        if (offset < start + length && start < offset + count) {
            error = EIO;
            return -1;
        }
    ++m.Reads;
    const int64_t n = std::clamp<int64_t>(m.Data.size() - offset, 0, count);
    std::memcpy(buffer, m.Data.constData() + offset, size_t(n));
    return n;
}

FaultVolumeScope::FaultVolumeScope() {
    previous_ = host::SetRawVolumeOpener(
        [this](const QString& path, int& error) -> std::unique_ptr<host::RawVolume> {
            std::shared_ptr<FaultMedium> medium;
            {
                std::lock_guard lock(mutex_);
                auto it = media_.find(path);
                if (it == media_.end())
                    return host::OpenSystemVolume(path, error);
                medium = it->second;
            }
            if (medium->OpenError || medium->Gone) {
                error = medium->Gone ? ENOMEDIUM : medium->OpenError;
                return nullptr;
            }
            return std::make_unique<FaultVolume>(path, medium);
        });
}

FaultVolumeScope::~FaultVolumeScope() {
    // Puts back the opener found at construction, so nested scopes must end in reverse order.
    host::SetRawVolumeOpener(previous_);
}

std::shared_ptr<FaultMedium> FaultVolumeScope::Add(const QString& path, QByteArray data) {
    auto medium = std::make_shared<FaultMedium>();
    medium->Data = std::move(data);
    std::lock_guard lock(mutex_);
    media_[path] = medium;
    return medium;
}

} // namespace testing_support
