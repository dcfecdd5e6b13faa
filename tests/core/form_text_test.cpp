// The component text form: the golden text of an object with every property kind, the
// round trip, the class library's spellings the reader takes, what it skips, what makes it
// fail, and the refusal of foreign classes.
#include "core/streaming/form_text.h"
#include "host/component.h"
#include "host/exceptions.h"
#include "host/owned.h"
#include "host/property_info.h"
#include "streaming_fixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace XCore;
using namespace streaming_fixture;

namespace {

// The classes are registered before the first object is made. Several tests register them more
// than once, so repeated calls must do no harm.
host::Owned<AllKinds> newAllKinds() {
    RegisterClasses();
    return host::Owned<AllKinds>(host::Construct<AllKinds>());
}

// Serial is unsigned but written as a signed number: 3000000000 - 4294967296 = -1294967296. Quotes
// are doubled, and characters outside printable ASCII become # codes. A long string is broken with
// a plus sign, and binary data after 32 bytes, so the 70 bytes of Nested.Data take lines of 32, 32
// and 6.
const QByteArray kGolden =
    "object Settings: AllKinds\r\n"
    "  Count = -5\r\n"
    "  Serial = -1294967296\r\n"
    "  Big = -5000000000\r\n"
    "  Active = True\r\n"
    "  Visible = False\r\n"
    "  Kind = xsHuge\r\n"
    "  Flags = [xfA, xfC]\r\n"
    "  Ratio = 0.5\r\n"
    "  Stamp = 45000.25\r\n"
    "  Caption = 'He said \"it''s\"'#13#10#1055#1088#1080#1074#1077#1090' "
    "'#8364' <&' +\r\n"
    "    '>'\r\n"
    "  Blob = {\r\n"
    "    00017FFF}\r\n"
    "  Lines.Strings = (\r\n"
    "    'one'\r\n"
    "    'two')\r\n"
    "  Nested.Depth = 3\r\n"
    "  Nested.Data = {\r\n"
    "    000306090C0F1215181B1E2124272A2D303336393C3F4245484B4E5154575A5D\r\n"
    "    606366696C6F7275787B7E8184878A8D909396999C9FA2A5A8ABAEB1B4B7BABD\r\n"
    "    C0C3C6C9CCCF}\r\n"
    "  Items = <\r\n"
    "    item\r\n"
    "      Name = 'a'\r\n"
    "      Weight = 1\r\n"
    "    end\r\n"
    "    item\r\n"
    "      Name = 'b'\r\n"
    "      Weight = 2\r\n"
    "    end>\r\n"
    "  Entries = <\r\n"
    "    item: EntryA\r\n"
    "      Count = 9\r\n"
    "    end\r\n"
    "    item: EntryB\r\n"
    "      Label = 'x''y'\r\n"
    "    end>\r\n"
    "end\r\n";

TEST(FormText, WritesTheGoldenText) {
    RegisterClasses();
    host::Owned<host::Object> obj(FilledAllKinds());
    EXPECT_EQ(WriteFormText(obj.get(), QStringLiteral("Settings")), kGolden);
}

TEST(FormText, RoundTripGivesAnEqualObject) {
    RegisterClasses();
    host::Owned<AllKinds> obj(static_cast<AllKinds*>(FilledAllKinds()));
    // The 200 letters force a line break inside the string, the control characters need codes and
    // the quote needs doubling. The last two units form one surrogate pair, which must come back
    // in the same order.
    obj->Caption += QString(200, u'x') + QStringLiteral("\x01\t'") + QChar(0xD83D) + QChar(0xDE00);
    auto back = newAllKinds();
    back->Items->Add(); // a collection is replaced, not added to
    // The name is empty here, so the reader must also accept a header without one.
    ReadFormText(WriteFormText(obj.get(), QString()), back.get());
    ExpectSameValues(*obj, *back);
}

TEST(FormText, FloatWithoutASpellingIsLeftOut) {
    auto obj = newAllKinds();
    // The form has no way to write NaN. Leaving the property out keeps the text readable, as Count
    // shows below.
    obj->Ratio = std::nan("");
    obj->Count = 2;
    const QByteArray text = WriteFormText(obj.get(), QString());
    EXPECT_FALSE(text.contains("Ratio"));
    auto back = newAllKinds();
    ReadFormText(text, back.get());
    EXPECT_EQ(back->Count, 2);
}

// One piece of text between a fixed header and a fixed last property, with a check of what the
// object holds afterwards.
struct ReadCase {
    const char* name;
    const char* body; // the lines between "object X: AllKinds" and "end"
    std::function<void(const AllKinds&)> check;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class FormTextReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FormTextReading, TakesWhatFitsAndSkipsTheRest) {
    auto obj = newAllKinds();
    // Set away from the values the cases try to give, so that a property left alone can be told
    // from one overwritten.
    obj->Kind = Size::xsBig;
    // Count follows the case to show that a skipped value is consumed exactly. Taking too little
    // or too much would lose it.
    ReadFormText(QByteArray("object X: AllKinds\n") + GetParam().body + "\n  Count = 3\nend",
                 obj.get());
    EXPECT_EQ(obj->Count, 3); // the property after the case is always read
    GetParam().check(*obj);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormTextReading,
    ::testing::Values(
        ReadCase{"UnknownProperty", "NoSuch = 1\n  Nested.NoSuch = 'x'\n  NoSuch.Depth = 2",
                 [](const AllKinds& o) { EXPECT_EQ(o.Nested->Depth, 0); }},
        ReadCase{"ValueOfAnotherKind",
                 "Level = 'ten'\n  Caption = 12\n  Kind = 2\n  Active = 1\n  Flags = xfA",
                 [](const AllKinds& o) {
                     // A value of the wrong kind is not converted and raises nothing; Level keeps
                     // the 7 it was constructed with.
                     EXPECT_EQ(o.Level, 7);
                     EXPECT_EQ(o.Caption, QString());
                     // The number 2 is not taken as the position of an enumeration value; only
                     // names count.
                     EXPECT_EQ(o.Kind, Size::xsBig);
                     EXPECT_FALSE(o.Active);
                     // A set needs its brackets even for a single element.
                     EXPECT_EQ(o.Flags, 0u);
                 }},
        ReadCase{"UnknownIdentifiers", "Kind = xsTiny\n  Flags = [xfA, xfQ]",
                 [](const AllKinds& o) {
                     EXPECT_EQ(o.Kind, Size::xsBig);
                     // One unknown name voids the whole set, so xfA is not kept on its own.
                     EXPECT_EQ(o.Flags, 0u);
                 }},
        ReadCase{"OutOfRange", "Level = 3000000000\n  Serial = -1\n  Big = 99999999999999999999",
                 [](const AllKinds& o) {
                     // 3000000000 is above the 32-bit signed maximum of 2147483647.
                     EXPECT_EQ(o.Level, 7);
                     // For an unsigned property a negative number is taken by its bit pattern,
                     // which is what makes the writer's signed spelling of Serial readable.
                     EXPECT_EQ(o.Serial, 0xFFFFFFFFu);
                     // Twenty digits do not fit into 64 bits signed, whose maximum has nineteen.
                     EXPECT_EQ(o.Big, 0);
                 }},
        ReadCase{"ClassLibrarySpellings",
                 "Level = $1F\n  Ratio = 1.5s\n  Stamp = 2E3\n  Caption = 'ab' +\n  'c'#$44#10\n"
                 "  Items = <\n  item [0]\n  Name = 'n'\n  end>\n  OnClick = Button1Click",
                 [](const AllKinds& o) {
                     // The dollar sign marks hexadecimal: 1 * 16 + 15 = 31.
                     EXPECT_EQ(o.Level, 31);
                     EXPECT_EQ(o.Ratio, 1.5);
                     EXPECT_EQ(o.Stamp, 2000.0);
                     // The plus joins 'ab' to the next line, $44 is the code of "D" and 10 is the
                     // line feed.
                     EXPECT_EQ(o.Caption, "abcD\n");
                     // The index in "item [0]" is read and passed over; the item is simply added.
                     ASSERT_EQ(o.Items->Count(), 1);
                     EXPECT_EQ(o.Items->Items(0)->DisplayName(), "n");
                 }},
        ReadCase{"LinesTakeOnlyStrings", "Lines.Strings = ('a' 12 'b' (x))",
                 [](const AllKinds& o) {
                     // The number and the nested list are dropped, while the strings around them
                     // keep their order.
                     EXPECT_EQ(o.Lines->Lines, QStringList({"a", "b"}));
                 }},
        ReadCase{"EmptyCollectionEmptiesIt", "Items = <>",
                 [](const AllKinds& o) { EXPECT_EQ(o.Items->Count(), 0); }},
        ReadCase{"BinaryValueOfAnotherName", "Nested.Other = {00FF}\n  Blob = {0A 0b\n 0C}",
                 [](const AllKinds& o) {
                     EXPECT_TRUE(o.Nested->Data.isEmpty());
                     // Blanks, line breaks and lower-case digits are allowed between the braces.
                     EXPECT_EQ(o.Blob, QByteArray("\x0A\x0B\x0C"));
                 }}),
    [](const auto& info) { return info.param.name; });

TEST(FormText, ObjectListTakesOnlyRegisteredEntriesOfItsOwnKind) {
    auto obj = newAllKinds();
    const int strangers = Stranger::Constructed;
    const int entries = Entry::Constructed;
    // Here an item without a class name is skipped, whereas the tag filer lets the list make its
    // default object. Only the last of the four items is taken.
    ReadFormText("object X: AllKinds\n  Entries = <\n"
                 "    item: NoSuchClass\n      Count = 1\n    end\n"
                 "    item: Stranger\n    end\n"
                 "    item\n      Count = 2\n    end\n"
                 "    item: EntryA\n      Count = 4\n    end>\nend",
                 obj.get());
    // Stranger is rejected by its class alone, before anything is constructed.
    EXPECT_EQ(Stranger::Constructed, strangers);
    EXPECT_EQ(Entry::Constructed, entries + 1);
    ASSERT_EQ(obj->Entries->Count(), 1);
    EXPECT_EQ(static_cast<EntryA*>(obj->Entries->Items(0))->Count, 4);
}

// A component with one property, enough to see which block reached which object. The texts below
// spell the class TKnob.
class Knob : public host::Component {
    X_OBJECT(Knob, host::Component)
public:
    explicit Knob(host::Component* owner = nullptr) : host::Component(owner) {}
    static void DescribeProperties(host::PropertyList& list) {
        list.Add("Turns", &Knob::turns, &Knob::setTurns);
    }
    int32_t Turns = 0;
    int32_t turns() const { return Turns; }
    void setTurns(int32_t v) { Turns = v; }
};
X_DEFINE_CLASS_PROPS(Knob)

TEST(FormText, NestedComponentBlocksGoToExistingOwnedComponents) {
    host::Owned<Knob> root(host::Construct<Knob>());
    // The root owns and frees the child, so a plain pointer is enough here.
    auto* child = host::Construct<Knob>(root.get());
    // Nested blocks find their component by this name, so it has to be set before reading.
    child->SetName(QStringLiteral("Child"));
    // The unknown block contains another block, so skipping it has to keep count of nested ends.
    // Otherwise the first "end" would close too much.
    ReadFormText("object Root: TKnob\n  Turns = 1\n  object Child: TKnob\n    Turns = 2\n  end\n"
                 "  object Unknown: TKnob\n    Turns = 3\n    object Deeper: TKnob\n    end\n"
                 "  end\nend",
                 root.get());
    EXPECT_EQ(root->Turns, 1);
    EXPECT_EQ(child->Turns, 2);
    EXPECT_EQ(root->ComponentCount(), 1); // nothing is created for the unknown blocks
}

struct BrokenCase {
    const char* name;
    QByteArray text;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class FormTextBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(FormTextBroken, FailsWithTheLine) {
    auto obj = newAllKinds();
    // The message is examined too, so the exception is caught by hand. FAIL leaves the test
    // function if nothing was thrown.
    try {
        ReadFormText(GetParam().text, obj.get());
        FAIL() << "read without an error";
    } catch (const host::EReadError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line"))) << e.Message().toStdString();
    }
}

// Broken syntax raises, unlike a well-formed value that does not fit. The code 70000 is above
// 65535, the largest 16-bit character, and ABC leaves half a byte over. In TooDeep all 100
// brackets are closed again, so it is the nesting limit alone that fails it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormTextBroken,
    ::testing::Values(
        BrokenCase{"Empty", ""}, BrokenCase{"NoObject", "Count = 1\nend"},
        BrokenCase{"NoEnd", "object X: AllKinds\n  Count = 1\n"},
        BrokenCase{"NoEquals", "object X: AllKinds\n  Count 1\nend"},
        BrokenCase{"OpenString", "object X: AllKinds\n  Caption = 'abc\nend"},
        BrokenCase{"CharacterCodeTooLarge", "object X: AllKinds\n  Caption = #70000\nend"},
        BrokenCase{"BadHex", "object X: AllKinds\n  Blob = {0G}\nend"},
        BrokenCase{"OddHex", "object X: AllKinds\n  Blob = {ABC}\nend"},
        BrokenCase{"OpenBinary", "object X: AllKinds\n  Blob = {AB\nend"},
        BrokenCase{"ItemWithoutItem", "object X: AllKinds\n  Items = < Name = 'a' end>\nend"},
        BrokenCase{"PlusWithoutString", "object X: AllKinds\n  Caption = 'a' + 1\nend"},
        BrokenCase{"TooDeep", "object X: AllKinds\n  Lines.Strings = " + QByteArray(100, '(') +
                                  QByteArray(100, ')') + "\nend"}),
    [](const auto& info) { return info.param.name; });

} // namespace
