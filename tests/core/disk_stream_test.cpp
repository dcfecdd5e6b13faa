// The buffered stream over a raw volume, on a fault-injecting test volume: bad sectors,
// a medium that disappears, slow reads, open failures, and refused write access.
#include "core/errors/thread_errors.h"
#include "core/volume/buf_disk_stream.h"
#include "host/owned.h"
#include "tests/support/fault_volume.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <memory>

using namespace XCore;
using testing_support::FaultMedium;
using testing_support::FaultVolumeScope;

namespace {

// The medium set up below is 64 * 1024 + 100 = 65636 bytes long, which gives eight full windows of
// 8192 bytes and a ninth, at 65536, of only 100.
constexpr int32_t kWindow = 8192;
const QString kCard = QStringLiteral("/dev/fault-card");

using DiskStream = host::Owned<TXBufDiskStream>;

// The pattern repeats every 251 bytes, which does not divide a sector or a window, so data taken
// from the wrong sector fails the comparison: byte 0 is 1, but byte 512 is 1 + 512 % 251 = 11.
QByteArray medium(int size) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(1 + i % 251); // never 0, so zeros show the unreadable bytes
    return data;
}

class DiskStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearThreadError();
        card = faults.Add(kCard, medium(64 * 1024 + 100));
    }
    DiskStream open(uint8_t options = TXBufDiskStream::OptionRead) {
        DiskStream s(host::Construct<TXBufDiskStream>(kCard, options, kWindow));
        // The stream takes its time from the medium's NowMs, so delays are simulated and no test
        // really waits. The lambda holds its own shared pointer, which keeps the medium alive for
        // as long as the stream can ask for the time.
        s->SetTickSource([m = card] { return m->NowMs; });
        return s;
    }
    // Folds the outcome of an open into one number: the code of an EXError, -4 for the file-create
    // exception, or 0 for success, in which case the temporary stream is destroyed at once.
    int openFailure(uint8_t options = TXBufDiskStream::OptionRead) {
        try {
            open(options);
        } catch (const EXError& e) {
            return e.Code();
        } catch (const host::EFCreateError&) {
            return -4;
        }
        return 0;
    }
    // The scope lives as long as the fixture, so kCard can be opened throughout a test. Through
    // card a test changes the medium after a stream is already open on it.
    FaultVolumeScope faults;
    std::shared_ptr<FaultMedium> card;
};

} // namespace

TEST_F(DiskStreamTest, OpensWithTheDeviceSizeAndReadsItsBytes) {
    auto s = open();
    EXPECT_EQ(s->Size(), card->Data.size());
    EXPECT_EQ(s->DiskInfo().DiskSize, card->Data.size());
    EXPECT_EQ(s->BufferSize(), kWindow);
    // The buffer asks for 50 bytes more than the volume has. The read must return the short count,
    // and reaching the end must not leave an error in the thread record.
    QByteArray all(int(s->Size()) + 50, '\0');
    ASSERT_EQ(s->Read(all.data(), all.size()), card->Data.size());
    EXPECT_EQ(all.left(card->Data.size()), card->Data);
    EXPECT_EQ(GetThreadErrorCode(), xecNone);
    // The last window is cut at the end of the volume, never read past it.
    EXPECT_EQ(card->ReadLog.back(), std::make_pair(int64_t(8 * kWindow), int64_t(100)));
}

TEST_F(DiskStreamTest, OneBadSectorReadsAsZerosWithCode44AndTheReadGoesOn) {
    // The bad range starts at 3 * 8192 + 1024 = 25600, the third sector of window 3, so there are
    // readable sectors on both sides of it in the same window.
    card->AddBad(3 * kWindow + 1024, 512);
    auto s = open();
    s->SetRaiseErrors(false);
    struct Recorder {
        std::vector<int64_t> starts;
        void OnFill(host::Object*, int64_t start) { starts.push_back(start); }
    } recorder;
    s->SetOnFill(TXCustomBufStream::TXFillEvent(&recorder, &Recorder::OnFill));
    QByteArray all(int(s->Size()), '\0');
    ASSERT_EQ(s->Read(all.data(), all.size()), all.size());
    EXPECT_EQ(recorder.starts,
              (std::vector<int64_t>{0, 1 * kWindow, 2 * kWindow, 3 * kWindow, 4 * kWindow,
                                    5 * kWindow, 6 * kWindow, 7 * kWindow, 8 * kWindow}));
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
    EXPECT_EQ(GetThreadError().SysCode, EIO);
    QByteArray expected = card->Data;
    expected.replace(3 * kWindow + 1024, 512, QByteArray(512, '\0'));
    EXPECT_EQ(all, expected); // the readable neighbours of the bad sector are kept

    // The long read ended in window 8, so window 3 is loaded again before its unreadable blocks
    // are checked. The block is given as an offset on the volume, 25600, not from the start of the
    // window.
    s->FillWindowAt(3 * kWindow);
    ASSERT_EQ(s->Unreadable().Count(), 1);
    EXPECT_EQ(s->Unreadable().Items(0), (TXBlock{3 * kWindow + 1024, 512}));
}

TEST_F(DiskStreamTest, BadSectorRaisesWhenRaiseErrorsIsOn) {
    // One bad byte costs the whole sector from 0 to 511. Byte 0 then reads as 0 although the
    // medium holds 1 there, while byte 600, in the next sector, keeps its value 1 + 600 % 251 =
    // 99.
    card->AddBad(100, 1);
    // RaiseErrors is not touched here, so the test also fixes that a new stream raises.
    auto s = open();
    char byte;
    try {
        s->Read(&byte, 1);
        FAIL() << "no exception";
    } catch (const EXError& e) {
        EXPECT_EQ(e.Code(), xecRead);
    }
    // The window stays, with only its bad sector zeroed.
    EXPECT_EQ(s->Read(&byte, 1), 1);
    EXPECT_EQ(byte, 0);
    s->Seek(600, host::SeekOrigin::Beginning);
    EXPECT_EQ(s->Read(&byte, 1), 1);
    EXPECT_EQ(byte, card->Data[600]);
}

TEST_F(DiskStreamTest, VanishedDeviceEndsTheReadWith11WhateverRaiseErrorsSays) {
    // The first read takes the whole windows at once; the card is gone before the last one.
    card->VanishAfter = 1;
    auto s = open();
    s->SetRaiseErrors(false);
    // The count starts again after the open, so that VanishAfter is measured from the data reads
    // of this test.
    card->Reads = 0;
    QByteArray all(int(s->Size()), '\0');
    try {
        s->Read(all.data(), all.size());
        FAIL() << "no exception";
    } catch (const EXError& e) {
        EXPECT_EQ(e.Code(), xecDeviceNotReady);
    }
    EXPECT_EQ(GetThreadErrorCode(), xecDeviceNotReady);
    // The zeros of the failed window are never handed out as data later.
    char byte;
    s->Seek(2 * kWindow, host::SeekOrigin::Beginning);
    EXPECT_THROW(s->Read(&byte, 1), EXError);
}

TEST_F(DiskStreamTest, SlowReadsAreReportedWithTheirTime) {
    auto s = open();
    card->ReadDelayMs = 1200;
    struct Recorder {
        std::vector<uint32_t> elapsed;
        void OnSlow(host::Object*, uint32_t ms) { elapsed.push_back(ms); }
    } recorder;
    s->SetOnSlowRead(TXCustomBufStream::TXSlowReadEvent(&recorder, &Recorder::OnSlow));
    char byte;
    s->Read(&byte, 1);
    card->ReadDelayMs = 1000;
    // The next window has to come from the medium. A second byte from window 0 could be served
    // from the buffer and would measure nothing. Since 1200 ms is reported and 1000 ms is not, the
    // limit is at least 1000 and below 1200.
    s->Seek(kWindow, host::SeekOrigin::Beginning);
    s->Read(&byte, 1);
    EXPECT_EQ(recorder.elapsed, std::vector<uint32_t>{1200});
}

TEST_F(DiskStreamTest, OpenFailuresGiveTheSystemsCodes) {
    // Asking for write access is refused although the medium has no open error set, and the empty
    // read log shows that nothing was read before the refusal.
    EXPECT_EQ(openFailure(TXBufDiskStream::OptionRead | TXBufDiskStream::OptionWrite),
              xecAccessDenied);
    EXPECT_TRUE(card->ReadLog.empty());
    card->OpenError = EACCES;
    EXPECT_EQ(openFailure(), xecAccessDenied);
    EXPECT_EQ(GetThreadError().Text, kCard);
    card->OpenError = EBUSY;
    EXPECT_EQ(openFailure(), xecAccessDenied);
    // Unlike EACCES and EBUSY, EIO has no code of its own on opening: it comes out as the
    // file-create exception, and the record keeps xecSystem with the errno.
    card->OpenError = EIO;
    EXPECT_EQ(openFailure(), -4);
    EXPECT_EQ(GetThreadErrorCode(), xecSystem);
    EXPECT_EQ(GetThreadError().SysCode, EIO);
    // The open error must be cleared first, or the failure could not be put down to the missing
    // medium.
    card->OpenError = 0;
    card->Gone = true;
    EXPECT_EQ(openFailure(), xecDeviceNotReady);

    ClearThreadError();
    try {
        host::Construct<TXBufDiskStream>(QStringLiteral("/dev/no-such-device-here"),
                                         TXBufDiskStream::OptionRead, 512);
        FAIL() << "no exception";
    } catch (const EXError& e) {
        EXPECT_EQ(e.Code(), xecDeviceNotReady);
    }
    EXPECT_EQ(GetThreadError().Text, QStringLiteral("/dev/no-such-device-here"));
}

TEST_F(DiskStreamTest, NothingIsEverWrittenAndTheBufferIsWholeSectors) {
    auto s = open();
    EXPECT_EQ(s->Write("x", 1), 0);
    s->Seek(0, host::SeekOrigin::End);
    EXPECT_EQ(s->Write("x", 1), 0);
    // A buffer size is rounded down to whole sectors: 1000 / 512 gives one sector, so 512 bytes.
    DiskStream odd(host::Construct<TXBufDiskStream>(kCard, TXBufDiskStream::OptionRead, 1000));
    EXPECT_EQ(odd->BufferSize(), 512);
}
