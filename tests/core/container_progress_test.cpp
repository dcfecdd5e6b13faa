// Progress of sections and containers reaches the worker, never passes 100 % and never
// goes back, even when a decompressor is measured against its compressed size.
#include "core/container/q_stream.h"
#include "core/container/sections.h"
#include "core/errors/thread_errors.h"
#include "core/workers/worker.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace XCore;

namespace {

// Collects the positions from progress notifications in arrival order, so a test can judge the
// whole run after the operation has ended.
class ProgressWatcher : public TXObject {
    X_OBJECT(ProgressWatcher, TXObject)
public:
    QList<int32_t> positions;
    void Receive(IXNotification* n) {
        // The watcher is registered for all aspects, so notifications that carry no progress
        // aspect are skipped here.
        if (auto* p = AspectOf<TXProgressChangedAspect>(n))
            positions << p->Position;
    }
    TXNotifyEvent cb() { return TXNotifyEvent(this, &ProgressWatcher::Receive); }
};
X_DEFINE_CLASS(ProgressWatcher)

QByteArray noise(qsizetype size) {
    // The fixed seed gives the same bytes on each run. Full random bytes hardly compress, so
    // deflating them produces about as much output as input.
    std::mt19937 gen(11);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(gen());
    return bytes;
}

// One operation to run against a fresh worker. The name also becomes the test name suffix, so it
// must be unique and hold only letters, digits and underscores.
struct ProgressCase {
    const char* name;
    std::function<void(IXWorker*)> run;
};
// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class ContainerProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ContainerProgress, MovesForwardToTheEndAndNoFurther) {
    StartupErrorRegistry();
    TXWorker* worker = Construct<TXWorker>(nullptr, uint8_t(0));
    ProgressWatcher* watcher = Construct<ProgressWatcher>();
    worker->AddObserverForAll(watcher->cb());
    GetParam().run(worker);
    // Copied because the watcher is freed before the checks. The worker is freed first, since it
    // holds a callback into the watcher.
    const QList<int32_t> seen = watcher->positions;
    worker->Free();
    watcher->Free();
    ASSERT_FALSE(seen.isEmpty());
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1], seen[i]) << "at " << i;
    // Positions count in thousandths, so 1000 is 100 % and the last one may fall short by at most
    // 1 %.
    EXPECT_LE(seen.last(), 1000);
    EXPECT_GE(seen.last(), 990);
}

// A failing ASSERT returns from this helper only; the caller still goes on to check the positions.
void inflateZeros(IXWorker* worker) {
    const QByteArray zeros(4 << 20, '\0');
    host::MemoryStream packed;
    uint32_t crc = 0;
    int64_t offset = 0, stored = 0;
    ASSERT_TRUE(WriteSectionCRC(&packed, crc, offset, stored, zeros.constData(),
                                int32_t(zeros.size()), 2, nullptr, false));
    host::MemoryStream plain;
    // Measured against the few kilobytes stored, the plain bytes go far past 100 %.
    ASSERT_TRUE(
        ReadStreamSectionCheckCRC(&packed, crc, &plain, offset, stored, true, worker, false));
    EXPECT_EQ(plain.Size(), zeros.size());
}

void deflateNoise(IXWorker* worker) {
    host::MemoryStream source(noise(1 << 20)), packed;
    int64_t offset = 0, stored = 0;
    ASSERT_TRUE(
        WriteStreamSection(&packed, offset, stored, &source, 0, source.Size(), 3, worker, false));
}

void containerSteps(IXWorker* worker) {
    host::MemoryStream stream, item(noise(300000)), packed;
    TXQStream* c = Construct<TXQStream>();
    ASSERT_TRUE(c->Open(xqoCreate | xqoRead | xqoWrite, &stream, 0, nullptr, false));
    ASSERT_TRUE(c->AddGroupFromString(QStringLiteral("G"), QStringLiteral("g")));
    Ref<IXProgress> progress = worker->GetProgress();
    // The two sections take 50 % each, so packing has to continue from the middle instead of
    // starting again at 0.
    progress->BeginSection(50);
    ASSERT_TRUE(c->WriteStreamItemHeader(QStringLiteral("G"), 1, -1, &item, worker, false));
    progress->EndSection();
    progress->BeginSection(50);
    ASSERT_TRUE(c->Pack(&packed, worker, false));
    progress->EndSection();
    c->Free();
}

INSTANTIATE_TEST_SUITE_P(Operations, ContainerProgress,
                         ::testing::Values(ProgressCase{"inflate_past_expected", inflateZeros},
                                           ProgressCase{"deflate", deflateNoise},
                                           ProgressCase{"item_header_and_pack", containerSteps}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
