// Icon files: the entry chosen for a size and a screen depth, the decoding of every entry
// form, and damaged files refused without a crash.
#include "appframe/images/icon_file.h"
#include "picture_fixtures.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace XMedia;
using fixtures::IconEntry;
using fixtures::WriteIcon;

namespace {

// Describes a square entry without any picture data, which is enough for choosing. With no stored
// count, a 4-bit entry gets 16 and deeper ones 0; Entry(16, 8, 200) keeps 200.
TXIconEntry Entry(int side, int bitCount, int storedColors = -1) {
    TXIconEntry e;
    e.Width = e.Height = side;
    e.BitCount = bitCount;
    e.ColorCount = storedColors >= 0 ? storedColors : bitCount == 4 ? 16 : 0;
    return e;
}

struct ChoiceCase {
    const char* name;
    QList<TXIconEntry> entries;
    QSize requested;
    int screenBits;
    // An index into entries, or -1 when there is nothing to choose from.
    int chosen;
};
// GoogleTest finds this by its name and argument types and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class IconEntryChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Sixteen, 32 and 48 pixels, each at 4, 8 and 32 bits per pixel.
const QList<TXIconEntry> kNine{Entry(16, 4), Entry(16, 8), Entry(16, 32),
                               Entry(32, 4), Entry(32, 8), Entry(32, 32),
                               Entry(48, 4), Entry(48, 8), Entry(48, 32)};

} // namespace

TEST_P(IconEntryChoice, FollowsSizeThenColours) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(ChooseIconEntry(c.entries, c.requested, c.screenBits), c.chosen);
}

// In kNine, indexes 0 to 2 are 16 pixels, 3 to 5 are 32 and 6 to 8 are 48. A 16-bit screen allows
// 65536 colours: the 8-bit entry counts as 65536 and fits, the 32-bit one does not, so index 1
// wins. An 8-bit screen allows 256, so only the 4-bit entry with 16 fits. With a stored count of
// 200 the 8-bit entry fits as well, and index 1 is taken.
INSTANTIATE_TEST_SUITE_P(
    Table, IconEntryChoice,
    ::testing::Values(
        ChoiceCase{"Small32BitScreenTakesThe32BitEntry", kNine, {16, 16}, 32, 2},
        ChoiceCase{"Small16BitScreenTakesThe256ColourEntry", kNine, {16, 16}, 16, 1},
        ChoiceCase{"Small8BitScreenTakesThe16ColourEntry", kNine, {16, 16}, 8, 0},
        ChoiceCase{"Middle24BitScreen", kNine, {32, 32}, 24, 5},
        ChoiceCase{"Large32BitScreen", kNine, {48, 48}, 32, 8},
        ChoiceCase{"ExactSizeLaterInTheListWins",
                   {Entry(48, 32), Entry(16, 32), Entry(32, 32)},
                   {16, 16},
                   32,
                   1},
        // At equal distance a smaller entry is kept over a larger one.
        ChoiceCase{"EqualDistanceKeepsTheSmaller", {Entry(16, 32), Entry(32, 32)}, {24, 24}, 32, 0},
        ChoiceCase{"FewerColoursNeverReplaceMore", {Entry(16, 32), Entry(16, 4)}, {16, 16}, 32, 0},
        // The first entry stands even when the screen cannot show its colours.
        ChoiceCase{"FirstEntryStandsOnAPoorScreen", {Entry(16, 32), Entry(16, 4)}, {16, 16}, 8, 0},
        ChoiceCase{"StoredCountIsUsedWhenGiven", {Entry(16, 4), Entry(16, 8, 200)}, {16, 16}, 8, 1},
        ChoiceCase{"HeightCountsToo", {Entry(32, 32), Entry(16, 32)}, {16, 16}, 32, 1},
        ChoiceCase{"NoEntries", {}, {16, 16}, 32, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconColours, ScreenLimitsAndEntryCounts) {
    EXPECT_EQ(ScreenColorLimit(4), 16);
    EXPECT_EQ(ScreenColorLimit(8), 256);
    EXPECT_EQ(ScreenColorLimit(15), 65536);
    EXPECT_EQ(ScreenColorLimit(16), 65536);
    // The largest int: no entry's count can exceed it, so depth rules nothing out on such a
    // screen.
    EXPECT_EQ(ScreenColorLimit(24), 2147483647);
    EXPECT_EQ(IconEntryColors(Entry(16, 4)), 16);
    // An 8-bit entry with a stored count of 0 counts as 65536, not 256, and so ranks level with a
    // 24-bit one. Only 32 bits count as more.
    EXPECT_EQ(IconEntryColors(Entry(16, 8)), 65536);
    EXPECT_EQ(IconEntryColors(Entry(16, 24)), 65536);
    EXPECT_EQ(IconEntryColors(Entry(16, 32)), 2147483647);
}

TEST(IconStream, DrawsTheChosenEntryStretchedToTheRequest) {
    // Each size has its own colour, so a single pixel tells which entry was drawn.
    const QByteArray icon = WriteIcon({{16, 32, Qt::red}, {32, 32, Qt::green}, {48, 32, Qt::blue}});
    // A request for 20 is 4 away from 16 and 12 away from 32, so red is stretched. For 64 the
    // nearest is 48. An empty request uses the system icon size and must pick the green entry of
    // 32.
    struct {
        QSize requested;
        QColor colour;
    } rows[] = {{{16, 16}, Qt::red},  {{32, 32}, Qt::green}, {{48, 48}, Qt::blue},
                {{64, 64}, Qt::blue}, {{20, 20}, Qt::red},   {{0, 0}, Qt::green}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.requested.width());
        const QImage picture = ReadIconStream(icon, row.requested, 32);
        const QSize expected = row.requested.isEmpty() ? SystemIconSize() : row.requested;
        ASSERT_EQ(picture.size(), expected);
        // The samples lie next to the left edge and in the top right corner, far from the border
        // between the coloured and the clear half, so smoothing while stretching does not touch
        // them.
        EXPECT_EQ(picture.pixelColor(1, expected.height() / 2), row.colour);
        EXPECT_EQ(qAlpha(picture.pixel(expected.width() - 1, 0)), 0);
    }
}

struct DecodeCase {
    const char* name;
    IconEntry entry;
};
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class IconEntryDecode : public ::testing::TestWithParam<DecodeCase> {};

// The test icon is coloured on the left and clear on the right. At size 16 the samples are (0, 0),
// (7, 15) and (8, 0): the last coloured column and the first clear one lie side by side, so a
// shift by one pixel shows.
TEST_P(IconEntryDecode, GivesColourAndTransparency) {
    const IconEntry& entry = GetParam().entry;
    const QByteArray icon = WriteIcon({entry});
    QList<TXIconEntry> entries;
    ASSERT_TRUE(ReadIconDirectory(icon, entries));
    const QImage picture = DecodeIconEntry(icon, entries[0]);
    ASSERT_EQ(picture.size(), QSize(entry.Size, entry.Size));
    EXPECT_EQ(picture.pixel(0, 0), entry.Colour.rgba());
    EXPECT_EQ(picture.pixel(entry.Size / 2 - 1, entry.Size - 1), entry.Colour.rgba());
    // With the mask left out nothing marks a pixel as clear, so the right half must come out
    // opaque.
    EXPECT_EQ(qAlpha(picture.pixel(entry.Size / 2, 0)), entry.NoMask ? 255 : 0);
}

// Bitmap rows are padded to 4 bytes: at 24 pixels a mask row needs 3 bytes and is stored in 4.
// Colours such as (1, 2, 3) reveal swapped channels. The 16-bit case uses only 0x00 and 0xFF,
// which survive the reduction to fewer bits exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, IconEntryDecode,
    ::testing::Values(
        DecodeCase{"OneBit", {16, 1, Qt::red}}, DecodeCase{"FourBit", {16, 4, Qt::red}},
        DecodeCase{"EightBit", {24, 8, QColor(10, 200, 30)}},
        DecodeCase{"SixteenBit", {16, 16, QColor(0xFF, 0x00, 0xFF)}},
        DecodeCase{"TwentyFourBit", {20, 24, QColor(1, 2, 3)}},
        DecodeCase{"ThirtyTwoBitAlpha", {16, 32, Qt::blue}},
        DecodeCase{"ThirtyTwoBitWithoutAlphaUsesTheMask", {16, 32, Qt::blue, -1, true}},
        DecodeCase{"MaskLeftOut", {16, 24, Qt::green, -1, false, true}},
        DecodeCase{"PngEntry", {48, 0, Qt::cyan}}, DecodeCase{"Png256", {256, 0, Qt::cyan}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct DamageCase {
    const char* name;
    QByteArray data;
    bool directoryReads; // the directory is sound, only the entry's picture is not
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// Works on a copy, so the shared good icon stays intact. A string literal ends at its first zero
// byte when it becomes a QByteArray, so zero bytes must be passed with an explicit length, as the
// "NoEntries" case does.
QByteArray Patched(QByteArray data, int at, QByteArray bytes) {
    data.replace(at, bytes.size(), bytes);
    return data;
}

// Writes the bytes in the file's order on any machine. The size 0xFFFFFFF0 plus the picture's
// offset 22 would wrap to 6 in 32-bit arithmetic, so a range check must not add the two that way.
QByteArray Le32(uint32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian<uint32_t>(v, b.data());
    return b;
}

// An icon starts with a header of 6 bytes: a reserved word, the type at 2 and the count at 4. Its
// one entry follows, with the picture's size at 14 and its offset at 18.
const QByteArray kGood = WriteIcon({{16, 8, Qt::red}});
// The entry's picture starts after the directory of one entry.
constexpr int kDib = 6 + 16;

class IconDamage : public ::testing::TestWithParam<DamageCase> {};

} // namespace

TEST_P(IconDamage, IsRefusedWithoutACrash) {
    const DamageCase& c = GetParam();
    QList<TXIconEntry> entries;
    // Tells the two stages apart: either the directory is already refused, or it reads well and
    // only decoding the picture fails.
    EXPECT_EQ(ReadIconDirectory(c.data, entries), c.directoryReads);
    EXPECT_TRUE(ReadIconStream(c.data, {16, 16}).isNull());
    // The second reader gets the same data, so both ways into the file have to refuse it with a
    // null image.
    EXPECT_TRUE(ReadBestIconEntry(c.data, {0, 0}).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Table, IconDamage,
    ::testing::Values(
        DamageCase{"Empty", QByteArray(), false}, DamageCase{"FiveBytes", kGood.left(5), false},
        DamageCase{"ReservedSet", Patched(kGood, 0, "\x01"), false},
        DamageCase{"CursorFile", Patched(kGood, 2, "\x02"), false},
        DamageCase{"NoEntries", Patched(kGood, 4, QByteArray(2, '\0')), false},
        DamageCase{"TooManyEntries", Patched(kGood, 4, "\xFF\x7F"), false},
        DamageCase{"DirectoryCutShort", kGood.left(14), false},
        DamageCase{"OffsetBeyondTheEnd", Patched(kGood, 18, Le32(1u << 30)), false},
        DamageCase{"SizeBeyondTheEnd", Patched(kGood, 14, Le32(0xFFFFFFF0u)), false},
        DamageCase{"FileCutShort", kGood.left(kGood.size() - 1), false},
        DamageCase{"HeaderSizeZero", Patched(kGood, kDib, Le32(0)), true},
        DamageCase{"HeaderLargerThanTheEntry", Patched(kGood, kDib, Le32(100000)), true},
        DamageCase{"WidthZero", Patched(kGood, kDib + 4, Le32(0)), true},
        DamageCase{"WidthHuge", Patched(kGood, kDib + 4, Le32(70000)), true},
        DamageCase{"HeightNegative", Patched(kGood, kDib + 8, Le32(uint32_t(-32))), true},
        DamageCase{"HeightHugeBeyondItsRows", Patched(kGood, kDib + 8, Le32(2000)), true},
        DamageCase{"OddBitCount", Patched(kGood, kDib + 14, "\x07"), true},
        DamageCase{"RunLengthCompressed", Patched(kGood, kDib + 16, "\x01"), true},
        DamageCase{"PaletteLargerThanTheDepth", Patched(kGood, kDib + 32, Le32(1000)), true},
        DamageCase{"PngGarbage",
                   Patched(WriteIcon({{32, 0, Qt::red}}), kDib + 20, QByteArray(40, 'x')), true},
        DamageCase{
            "PngDeclaringAHugePicture",
            Patched(WriteIcon({{32, 0, Qt::red}}), kDib, fixtures::PngDeclaring(20000, 20000)),
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// The directory keeps each side in one byte, where 256 does not fit and is written as 0. The
// second entry shows that ordinary sizes are taken as they stand.
TEST(IconDirectory, ReadsSizesWhereZeroMeans256) {
    QList<TXIconEntry> entries;
    ASSERT_TRUE(ReadIconDirectory(WriteIcon({{256, 0, Qt::red}, {16, 4, Qt::red}}), entries));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].Width, 256);
    EXPECT_EQ(entries[0].Height, 256);
    EXPECT_EQ(entries[1].Width, 16);
    EXPECT_EQ(entries[1].ColorCount, 16);
    EXPECT_EQ(entries[1].BitCount, 4);
}
