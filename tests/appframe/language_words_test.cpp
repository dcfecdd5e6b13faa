// Word lines and texts of a language: which lines become pairs, the encodings of a word
// stream, the decoding of stored values with its line-break rule, the language id and its
// hexadecimal form, and lookups that run while another thread reloads the language.
#include "appframe/language/language.h"
#include "host/owned.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace XLoom;

namespace {

// Makes one stored line: the hexadecimal id as given, the encoded text and CR LF.
QByteArray line(const char* name, const QString& text) {
    return QByteArray(name) + '=' + EncodeWordText(text) + "\r\n";
}

struct LineCase {
    const char* name;
    QByteArray lines;
    // Repeated ids are listed as often as they occur.
    QList<quint32> ids; // the ids of the pairs, in order
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class WordLines : public ::testing::TestWithParam<LineCase> {};

} // namespace

TEST_P(WordLines, GiveThePairsOfValidIds) {
    // Only the ids are compared, so the values in the table can be plain "AB" without being
    // encoded.
    const LineCase& c = GetParam();
    QList<quint32> ids;
    for (const TXWordPair& p : ParseWordLines(c.lines))
        ids.append(p.Id);
    EXPECT_EQ(ids, c.ids);
}

// A name counts when it is one to eight hexadecimal digits of either case and not zero, with no
// sign or blank. Nine digits are refused, not cut to eight. CR, LF and CR LF each end a line, so
// the line_breaks case gives four pairs.
INSTANTIATE_TEST_SUITE_P(
    Table, WordLines,
    ::testing::Values(LineCase{"one", "1=AB", {1}}, LineCase{"zero", "0=AB", {}},
                      LineCase{"not_hex", "zz=AB", {}}, LineCase{"empty_name", "=AB", {}},
                      LineCase{"no_equals_sign", "1234", {}},
                      LineCase{"nine_digits", "123456789=AB", {}},
                      LineCase{"top_bit", "FFFFFFFF=AB", {0xFFFFFFFFu}},
                      LineCase{"lower_case", "8100abcd=AB", {0x8100ABCDu}},
                      LineCase{"sign", "+12=AB\n-12=AB", {}},
                      LineCase{"blank_in_name", " 12=AB\n12 =AB", {}},
                      LineCase{"comment", "# 12=AB", {}},
                      LineCase{"line_breaks", "1=A\r\n2=B\n3=C\r4=D", {1, 2, 3, 4}},
                      LineCase{"duplicates_kept_in_order", "5=A\n5=B", {5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordTable, FirstPairOfAnIdWins) {
    TXW words;
    ASSERT_TRUE(words.LoadFromBytes(line("12", QStringLiteral("first")) +
                                    line("12", QStringLiteral("second"))));
    // Both pairs are kept and counted; only the lookup settles on the first.
    EXPECT_EQ(words.Count(), 2);
    EXPECT_EQ(words.GetText(0x12), QStringLiteral("first"));
    // A later load adds pairs behind those there.
    words.LoadFromBytes(line("12", QStringLiteral("third")) + line("13", QStringLiteral("new")));
    EXPECT_EQ(words.GetText(0x12), QStringLiteral("first"));
    EXPECT_EQ(words.GetText(0x13), QStringLiteral("new"));
    // An unknown id gives an empty text, not an error.
    EXPECT_EQ(words.GetText(0x14), QString());
}

TEST(WordTable, ByteOrderMarksSelectTheEncoding) {
    // The last line has an empty name and must be skipped in each encoding, which is why the count
    // below is 2 and not 3.
    const QByteArray plain =
        line("1", QStringLiteral("9")) + line("81001234", QStringLiteral("Grüße")) + "=skipped\r\n";
    const QString text = QString::fromUtf8(plain);
    QByteArray utf16le("\xFF\xFE"), utf16be("\xFE\xFF");
    // Writes each UTF-16 unit in both byte orders behind its mark: "=" is U+003D and becomes 3D 00
    // in the little-endian form and 00 3D in the big-endian one.
    for (QChar c : text) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    // The first form has no mark and must be read like the one marked as UTF-8.
    const QList<QByteArray> forms = {plain, "\xEF\xBB\xBF" + plain, utf16le, utf16be};
    for (const QByteArray& form : forms) {
        TXW words;
        ASSERT_TRUE(words.LoadFromBytes(form));
        EXPECT_EQ(words.Count(), 2);
        EXPECT_EQ(words.GetText(0x81001234), QStringLiteral("Grüße"));
    }
}

TEST(WordTable, LineBreakCodeBecomesCrLfOnlyWithoutTheTopBit) {
    const QString text = QStringLiteral("one#13#10two");
    TXW words;
    // The two ids differ only in the top bit. Under 00001234 the code #13#10 turns into a real
    // line break; under 80001234 its six characters stay as they are.
    words.LoadFromBytes(line("00001234", text) + line("80001234", text));
    EXPECT_EQ(words.GetText(0x00001234), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(words.GetText(0x80001234), text);
}

TEST(WordTable, DamagedValuesDecodeWithoutHarm) {
    TXW words;
    // These values are written raw, without the encoder, to reach the decoder with input the
    // encoder would not produce.
    words.LoadFromBytes("7=!!zz\n8=Z\n9=\n");
    // The result is ignored on purpose: the lookup has to return, but no particular text is
    // promised for a damaged value.
    words.GetText(7); // digits outside the alphabet and groups above 255
    words.GetText(8); // a short last group
    EXPECT_EQ(words.GetText(9), QString());
}

TEST(WordTable, StreamIsReadFromItsPosition) {
    host::MemoryStream stream("ignored\n" + line("2", QStringLiteral("en")));
    // "ignored" and its line break take eight bytes, so reading starts at the "2" of the second
    // line.
    stream.SetPosition(8);
    TXW words;
    EXPECT_TRUE(words.LoadFromStream(&stream));
    EXPECT_EQ(words.GetText(2), QStringLiteral("en"));
}

namespace {

struct IdCase {
    const char* name;
    QByteArray lines;
    quint32 id;
    // The id as CurrentLgIDHex writes it: at least four digits, filled with zeros.
    const char* hex;
};

void PrintTo(const IdCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageIds : public ::testing::TestWithParam<IdCase> {
protected:
    // The global language outlives the test, so it is emptied for those that follow.
    void TearDown() override { GlobalLg()->Clear(); }
};

} // namespace

TEST_P(LanguageIds, ComeFromTextOne) {
    const IdCase& c = GetParam();
    // The first pair of an id wins, so a text 1 left from before must be gone when the new one is
    // loaded.
    GlobalLg()->Clear();
    host::MemoryStream stream(c.lines);
    GlobalLg()->LoadWords(&stream, true);
    EXPECT_EQ(GlobalLg()->GetLgID(), c.id);
    EXPECT_EQ(CurrentLgID(), c.id);
    EXPECT_EQ(CurrentLgIDHex(), QLatin1String(c.hex));
}

// Text 1 is read as a decimal number: "1033" is 0x409 and shows as 0409, and "74565" is 0x12345
// and keeps its five digits. A text that is no number, or no text 1 at all, gives id 0.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageIds,
    ::testing::Values(IdCase{"english", line("1", QStringLiteral("9")), 9, "0009"},
                      IdCase{"us_english", line("1", QStringLiteral("1033")), 1033, "0409"},
                      IdCase{"wide", line("1", QStringLiteral("74565")), 74565, "12345"},
                      IdCase{"not_a_number", line("1", QStringLiteral("abc")), 0, "0000"},
                      IdCase{"absent", line("2", QStringLiteral("9")), 0, "0000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Language, MissingBinaryIsAnEmptyCopyThatCannotSpoilLaterLookups) {
    host::Owned<TXLg> lg(host::Construct<TXLg>());
    host::MemoryStream help("{\\rtf1 help}");
    ASSERT_NE(lg->AddBinary(QStringLiteral(".rtf"), &help, QStringLiteral("kvthelp")), nullptr);
    // Names of binaries are matched without regard to case.
    EXPECT_EQ(lg->GetBinary(QStringLiteral("KVTHELP")), QByteArray("{\\rtf1 help}"));

    QByteArray missing = lg->GetBinary(QStringLiteral("absent"));
    EXPECT_TRUE(missing.isEmpty());
    // Writes to the returned value. If lookups handed out one shared empty array, the next missing
    // name would return this text.
    missing.append("written by a caller");
    EXPECT_TRUE(lg->GetBinary(QStringLiteral("absent")).isEmpty());
    QByteArray found = lg->GetBinary(QStringLiteral("kvthelp"));
    // The same for a binary that exists: changing the returned bytes must leave the stored ones
    // alone.
    found[0] = 'X';
    EXPECT_EQ(lg->GetBinary(QStringLiteral("kvthelp")), QByteArray("{\\rtf1 help}"));
}

TEST(Language, AssignCopiesWordsAndBinaries) {
    host::Owned<TXLg> a(host::Construct<TXLg>()), b(host::Construct<TXLg>());
    a->Words().LoadFromBytes(line("5", QStringLiteral("five")));
    host::MemoryStream doc("doc");
    a->AddBinary(QStringLiteral(".rtf"), &doc, QStringLiteral("kvtlicense"));
    b->Assign(a.get());
    EXPECT_EQ(b->Text(5), QStringLiteral("five"));
    EXPECT_EQ(b->GetBinary(QStringLiteral("kvtlicense")), QByteArray("doc"));
    // Emptying the copy must not reach back into the source, whose text is checked last.
    b->Clear();
    EXPECT_EQ(b->Words().Count(), 0);
    EXPECT_EQ(b->Binaries()->Count(), 0);
    EXPECT_EQ(a->Text(5), QStringLiteral("five"));
}

TEST(Language, LookupsFromAnotherThreadWhileTheLanguageReloads) {
    TXLg* lg = GlobalLg();
    lg->Clear();
    const QByteArray english = line("81000001", QStringLiteral("Hello")) + line("1", "9");
    const QByteArray german = line("81000001", QStringLiteral("Hallo")) + line("1", "7");
    // Loaded before the reader starts, so it has a text to find from its first lookup.
    lg->Words().LoadFromBytes(english);
    std::atomic<bool> stop{false};
    // The reader only counts; the check is made on the main thread after the join.
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop) {
            const QString t = LgText(0x81000001);
            // An empty text is allowed because a lookup can fall between Clear and LoadWords
            // below. Anything else would be a mix of two states.
            if (t != QLatin1String("Hello") && t != QLatin1String("Hallo") && !t.isEmpty())
                ++bad;
        }
    });
    // Even rounds load German and odd ones English, so the text changes with each reload.
    for (int i = 0; i < 2000; ++i) {
        host::MemoryStream stream(i % 2 ? english : german);
        lg->Clear();
        lg->LoadWords(&stream, true);
    }
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0);
    lg->Clear();
}

// Threads that look texts up while the global language is made on first use and freed get one
// language each time, and either its text or none; never a freed one (the sanitizer builds see
// a use after free).
TEST(Language, GlobalLanguageIsMadeOnceAndFreedSafelyWhileThreadsLookUp) {
    const QByteArray words = line("81000001", QStringLiteral("Hello")) + line("1", "9");
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    // The readers run through all the rounds below, including the moments when the language is
    // freed.
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                const QString text = LgText(0x81000001);
                if (!text.isEmpty() && text != QLatin1String("Hello"))
                    ++bad;
            }
        });
    for (int i = 0; i < 300; ++i) {
        ShutdownLanguage();
        // Four threads ask for the language at the same time right after it was freed; each stores
        // the pointer it got in its own slot.
        std::atomic<TXLg*> made[4] = {};
        std::vector<std::thread> makers;
        for (auto& slot : made)
            makers.emplace_back([&slot] { slot = GlobalLg(); });
        for (std::thread& m : makers)
            m.join();
        // Compared only within a round, since the next shutdown frees this language and its
        // successor may lie elsewhere.
        for (const auto& slot : made)
            EXPECT_EQ(slot.load(), made[0].load());
        // Until this load the new language has no texts, which is why the readers accept an empty
        // result.
        GlobalLg()->Words().LoadFromBytes(words);
    }
    // Must be set before the joins, or the readers would loop forever.
    stop = true;
    for (std::thread& r : readers)
        r.join();
    EXPECT_EQ(bad, 0);
    ShutdownLanguage();
}
