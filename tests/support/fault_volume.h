#pragma once
// A volume in memory that misbehaves on request: unreadable sector ranges, a medium that
// disappears after a number of reads, slow reads on a simulated clock, a failing open.
// FaultVolumeScope puts such media behind device names for everything that opens volumes.
#include "host/raw_volume.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace testing_support {

struct FaultMedium {
    QByteArray Data;
    uint32_t SectorSize = 512;
    // Byte ranges [start, start + count) whose reads fail with EIO.
    std::vector<std::pair<int64_t, int64_t>> Bad;
    // After this many successful reads the medium is gone (-1: never).
    int VanishAfter = -1;
    // Every read advances the simulated clock by this much.
    uint64_t ReadDelayMs = 0;
    // A non-zero errno makes every open fail with it.
    int OpenError = 0;
    // Called on the reading thread before every read, with its offset (e.g. to hold a scan
    // at a known place until the main thread has acted).
    std::function<void(int64_t offset)> BeforeRead;

    int Reads = 0;
    bool Gone = false;
    uint64_t NowMs = 0;
    std::vector<std::pair<int64_t, int64_t>> ReadLog; // (offset, count) of every read asked for

    void AddBad(int64_t start, int64_t count) { Bad.emplace_back(start, count); }
};

class FaultVolume : public host::RawVolume {
public:
    FaultVolume(const QString& path, std::shared_ptr<FaultMedium> medium)
        : RawVolume(path), medium_(std::move(medium)) {}
    int64_t Size() const override { return medium_->Data.size(); }
    uint32_t SectorSize() const override { return medium_->SectorSize; }
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count, int& error) override;
    bool IsPresent() override { return !medium_->Gone; }

private:
    std::shared_ptr<FaultMedium> medium_;
};

// While it lives, opening a registered path gives its medium; other paths open as usual.
class FaultVolumeScope {
public:
    FaultVolumeScope();
    ~FaultVolumeScope();
    std::shared_ptr<FaultMedium> Add(const QString& path, QByteArray data);

private:
    std::mutex mutex_;
    std::map<QString, std::shared_ptr<FaultMedium>> media_;
    host::RawVolumeOpener previous_;
};

} // namespace testing_support
