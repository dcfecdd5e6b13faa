// The in-memory stream: writes past the end, and reads straight from another stream into
// its memory.
#include "host/exceptions.h"
#include "host/owned.h"
#include "host/stream.h"

#include <gtest/gtest.h>

namespace {

using host::MemoryStream;
using host::Owned;

Owned<MemoryStream> Memory(const QByteArray& data = {}) {
    return Owned<MemoryStream>(host::Construct<MemoryStream>(data));
}

struct WriteCase {
    const char* name;
    QByteArray before;
    qint64 position;
    QByteArray written;
    QByteArray after;
};
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoryStreamWrite : public ::testing::TestWithParam<WriteCase> {};

} // namespace

// Only a gap between the data's end and the position reads as zeros; the rest is what was
// written, reserved room or not.
TEST_P(MemoryStreamWrite, KeepsWhatWasWrittenAndZerosOnlyTheGap) {
    const WriteCase& c = GetParam();
    for (const bool reserved : {false, true}) {
        auto memory = Memory(c.before);
        if (reserved)
            memory->Reserve(64);
        memory->SetPosition(c.position);
        memory->WriteBuffer(c.written.constData(), c.written.size());
        EXPECT_EQ(memory->Data(), c.after);
        EXPECT_EQ(memory->Position(), c.position + c.written.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, MemoryStreamWrite,
                         ::testing::Values(WriteCase{"IntoEmpty", "", 0, "abc", "abc"},
                                           WriteCase{"Overwrites", "abcdef", 2, "XY", "abXYef"},
                                           WriteCase{"RunsPastTheEnd", "abcd", 2, "XYZ", "abXYZ"},
                                           WriteCase{"AfterAGap", "ab", 5, "XY",
                                                     QByteArray("ab\0\0\0XY", 7)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryStream, ReadFromTakesTheSourcesBytesAtItsPosition) {
    auto source = Memory("0123456789");
    source->SetPosition(3);
    auto memory = Memory("ab");
    memory->SetPosition(2);
    memory->ReadFrom(source.get(), 4);
    EXPECT_EQ(memory->Data(), "ab3456");
    EXPECT_EQ(memory->Position(), 6);
    EXPECT_EQ(source->Position(), 7);
}

// A source with fewer bytes than asked raises, and the stream keeps only what it held.
TEST(MemoryStream, ReadFromAShortSourceRaisesAndKeepsTheData) {
    auto source = Memory("0123");
    auto memory = Memory("ab");
    memory->SetPosition(2);
    EXPECT_THROW(memory->ReadFrom(source.get(), 10), host::EReadError);
    EXPECT_EQ(memory->Data(), "ab");
    EXPECT_EQ(memory->Position(), 2);
}
