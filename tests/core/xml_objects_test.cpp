// The XML object format: the golden text of an object with every property kind (in the C
// and in a comma-decimal locale), round trips, the reader's tolerance, the refusal of
// foreign classes and of document type declarations, plain or compressed texts, and the
// XML filer.
#include "core/container/sections.h"
#include "core/errors/thread_errors.h"
#include "core/text/format_settings.h"
#include "core/xml/object_filers.h"
#include "core/xml/text_maybe_compressed.h"
#include "core/xml/xml_document.h"
#include "core/xml/xml_filer.h"
#include "core/xml/xml_objects.h"
#include "host/component.h"
#include "host/exceptions.h"
#include "host/owned.h"
#include "streaming_fixture.h"

#include <QLocale>
#include <clocale>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace XCore;
using namespace streaming_fixture;

namespace {

// The classes are registered before the object is made because the reader finds list entries by
// the class name in their type attribute.
host::Owned<AllKinds> newAllKinds() {
    RegisterClasses();
    return host::Owned<AllKinds>(host::Construct<AllKinds>());
}

host::Owned<AllKinds> filledAllKinds() {
    RegisterClasses();
    return host::Owned<AllKinds>(static_cast<AllKinds*>(FilledAllKinds()));
}

// EXPECT instead of ASSERT, because a function that returns a value can't hold an ASSERT.
QByteArray compactText(host::Object* obj) {
    QByteArray text;
    EXPECT_TRUE(SaveObjectToXMLText(obj, false, text));
    return text;
}

// The C library, Qt and the system's own number settings switched to German (decimal
// comma) for the lifetime of the object.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() : settings_(CurrentFormatSettings()), qtLocale_(QLocale()) {
        // setlocale returns a pointer to storage that the next call may overwrite, so the name is
        // copied into a string before the switch.
        cLocale_ = std::setlocale(LC_ALL, nullptr);
        Active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TXFormatSettings german = settings_;
        german.DecimalSeparator = u',';
        german.ThousandSeparator = u'.';
        SetCurrentFormatSettings(german);
    }
    // Puts back all three settings, so tests that run later in the process do not see a decimal
    // comma.
    ~CommaDecimalLocale() {
        std::setlocale(LC_ALL, cLocale_.c_str());
        QLocale::setDefault(qtLocale_);
        SetCurrentFormatSettings(settings_);
    }
    bool Active = false;

private:
    std::string cLocale_;
    TXFormatSettings settings_;
    QLocale qtLocale_;
};

// Serial holds 3000000000 written as a signed 32-bit number: 3000000000 - 4294967296 =
// -1294967296; the reader takes the unsigned form as well. Carriage returns are character
// references because an XML parser turns a bare CR LF into a single line feed. Binary data is hex,
// broken after 32 bytes, that is 64 digits. Collection items carry a name, object list entries the
// type to create. Level is absent because it has its default value.
const QByteArray kGolden =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<objects><o>"
    "<p name=\"Count\">-5</p>"
    "<p name=\"Serial\">-1294967296</p>"
    "<p name=\"Big\">-5000000000</p>"
    "<p name=\"Active\">True</p>"
    "<p name=\"Visible\">False</p>"
    "<p name=\"Kind\">xsHuge</p>"
    "<p name=\"Flags\">[xfA,xfC]</p>"
    "<p name=\"Ratio\">0.5</p>"
    "<p name=\"Stamp\">45000.25</p>"
    "<p name=\"Caption\">He said \"it's\"&#xd;\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 "
    "\xe2\x82\xac &lt;&amp;></p>"
    "<p name=\"Blob\">00017FFF</p>"
    "<p name=\"Lines\">one&#xd;\ntwo&#xd;\n</p>"
    "<o name=\"Nested\"><p name=\"Depth\">3</p><p name=\"Data\">"
    "000306090C0F1215181B1E2124272A2D303336393C3F4245484B4E5154575A5D&#xd;\n"
    "606366696C6F7275787B7E8184878A8D909396999C9FA2A5A8ABAEB1B4B7BABD&#xd;\n"
    "C0C3C6C9CCCF</p></o>"
    "<o name=\"Items\">"
    "<i name=\"a\"><p name=\"Name\">a</p><p name=\"Weight\">1</p></i>"
    "<i name=\"b\"><p name=\"Name\">b</p><p name=\"Weight\">2</p></i></o>"
    "<o name=\"Entries\">"
    "<i type=\"EntryA\"><p name=\"Count\">9</p></i>"
    "<i type=\"EntryB\"><p name=\"Label\">x'y</p></i></o>"
    "</o></objects>";

class XmlGolden : public ::testing::TestWithParam<bool> {};

TEST_P(XmlGolden, CompactTextIsByteForByte) {
    auto obj = filledAllKinds();
    if (!GetParam()) {
        EXPECT_EQ(compactText(obj.get()), kGolden);
        return;
    }
    CommaDecimalLocale german;
    ASSERT_TRUE(german.Active) << "the de_DE.UTF-8 locale is missing (scripts/setup makes it)";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5"); // the process really formats with a decimal comma
    EXPECT_EQ(compactText(obj.get()), kGolden);
    // Reading is checked under German settings too: 0.5 and 45000.25 must be parsed with a point
    // although the current separators are swapped.
    auto back = newAllKinds();
    ASSERT_TRUE(LoadObjectFromXMLText(back.get(), kGolden));
    ExpectSameValues(*obj, *back);
}

INSTANTIATE_TEST_SUITE_P(Locales, XmlGolden, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "German" : "C"; });

class XmlRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(XmlRoundTrip, GivesAnEqualObject) {
    auto obj = filledAllKinds();
    QByteArray text;
    ASSERT_TRUE(SaveObjectToXMLText(obj.get(), GetParam(), text));
    auto back = newAllKinds();
    back->Level = 3; // not in the text (it held its default): reading leaves it
    ASSERT_TRUE(LoadObjectFromXMLText(back.get(), text));
    // The saved object is brought to the same Level only after saving, so the text really lacked
    // it and the full comparison can still succeed.
    obj->Level = 3;
    ExpectSameValues(*obj, *back);
}

INSTANTIATE_TEST_SUITE_P(Forms, XmlRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Indented" : "Compact"; });

TEST(XmlObjects, CollectionReadGetsExactlyTheItemsOfTheText) {
    auto obj = newAllKinds();
    // The three old items must vanish: a collection is replaced by what the text holds, while the
    // object list further down keeps its entries and appends.
    for (int i = 0; i < 3; ++i)
        obj->Items->Add()->setName(QStringLiteral("old%1").arg(i));
    ASSERT_TRUE(LoadObjectFromXMLText(
        obj.get(),
        "<objects><o><o name=\"Items\"><i name=\"a\"/><i name=\"b\"/></o></o></objects>"));
    ASSERT_EQ(obj->Items->Count(), 2);
    EXPECT_EQ(obj->Items->Items(0)->DisplayName(), "a");
    EXPECT_EQ(obj->Items->Items(1)->DisplayName(), "b");
}

struct ReadCase {
    const char* name;
    const char* children; // inside the object's "o"
    std::function<void(const AllKinds&)> check;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class XmlReadTolerance : public ::testing::TestWithParam<ReadCase> {};

TEST_P(XmlReadTolerance, SkipsWhatDoesNotFit) {
    auto obj = newAllKinds();
    // Count and Depth start from values that are neither 0 nor in the texts, so a property left
    // alone can be told from one that was overwritten.
    obj->Count = 11;
    obj->Kind = Size::xsBig;
    obj->Nested->Depth = 4;
    const QByteArray text = QByteArray("<objects><o>") + GetParam().children + "</o></objects>";
    ASSERT_TRUE(LoadObjectFromXMLText(obj.get(), text));
    GetParam().check(*obj);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlReadTolerance,
    ::testing::Values(
        ReadCase{"UnknownNamesAreIgnored",
                 "<p name=\"NoSuch\">1</p><o name=\"NoSuch\"><p name=\"Depth\">9</p></o>"
                 "<x name=\"Count\">2</x>",
                 [](const AllKinds& o) {
                     EXPECT_EQ(o.Count, 11);
                     EXPECT_EQ(o.Nested->Depth, 4);
                 }},
        ReadCase{"UnknownIdentifierLeavesTheEnumeration", "<p name=\"Kind\">xsTiny</p>",
                 [](const AllKinds& o) { EXPECT_EQ(o.Kind, Size::xsBig); }},
        ReadCase{"NotANumberGivesZero",
                 "<p name=\"Count\">many</p><p name=\"Ratio\">1,5</p><p name=\"Big\">x</p>",
                 [](const AllKinds& o) {
                     // An unreadable number overwrites with zero, unlike an unknown enumeration
                     // name, which leaves the value: Count goes from 11 to 0. 1,5 is no number
                     // where the decimal sign is a point, so it gives 0 and not 1.5 or 1.
                     EXPECT_EQ(o.Count, 0);
                     EXPECT_EQ(o.Ratio, 0.0);
                     EXPECT_EQ(o.Big, 0);
                 }},
        ReadCase{"UnsignedFormOfACardinal", "<p name=\"Serial\">3000000000</p>",
                 [](const AllKinds& o) { EXPECT_EQ(o.Serial, 3000000000u); }},
        ReadCase{"NamesCompareWithoutCase", "<p name=\"count\">8</p><p name=\"FLAGS\">[xfB]</p>",
                 [](const AllKinds& o) {
                     EXPECT_EQ(o.Count, 8);
                     // The set is a bit mask: xfB alone is bit 1, value 2.
                     EXPECT_EQ(o.Flags, 2u);
                 }},
        ReadCase{"LinesWithLineFeedsOnly", "<p name=\"Lines\">a\nb\n\nc</p>",
                 [](const AllKinds& o) {
                     // The empty third line is kept, and c counts as a line though no line feed
                     // ends it.
                     EXPECT_EQ(o.Lines->Lines, QStringList({"a", "b", "", "c"}));
                 }},
        ReadCase{"BadHexLeavesTheBinaryValue",
                 "<o name=\"Nested\"><p name=\"Data\">0G</p><p name=\"Depth\">1</p></o>",
                 [](const AllKinds& o) {
                     // G is no hex digit, so Data stays empty; reading goes on and Depth, which
                     // follows it, is still set.
                     EXPECT_TRUE(o.Nested->Data.isEmpty());
                     EXPECT_EQ(o.Nested->Depth, 1);
                 }}),
    [](const auto& info) { return info.param.name; });

TEST(XmlObjects, ObjectListTakesOnlyRegisteredEntriesOfItsOwnKind) {
    auto obj = newAllKinds();
    obj->Entries->Add(host::Construct<EntryB>());
    // The counter is static and other tests may raise it, so only the difference counts.
    const int strangers = Stranger::Constructed;
    ASSERT_TRUE(LoadObjectFromXMLText(obj.get(),
                                      "<objects><o><o name=\"Entries\">"
                                      "<i type=\"NoSuchClass\"><p name=\"Count\">1</p></i>"
                                      "<i type=\"Stranger\"/>"
                                      "<i type=\"EntryA\"><p name=\"Count\">4</p></i>"
                                      "</o></o></objects>"));
    EXPECT_EQ(Stranger::Constructed, strangers); // refused before anything is made
    ASSERT_EQ(obj->Entries->Count(), 2);         // the existing entry stays
    EXPECT_EQ(obj->Entries->Items(1)->ClassName(), "EntryA");
    EXPECT_EQ(static_cast<EntryA*>(obj->Entries->Items(1))->Count, 4);
}

TEST(XmlObjects, TextXmlCannotCarryLeavesOnlyThatPropertyOut) {
    auto obj = newAllKinds();
    // XML 1.0 allows character 7 in no form, not even as a character reference, so the property is
    // left out; saving still reports success and Count survives.
    obj->Caption = QStringLiteral("bell\x07");
    obj->Count = 2;
    const QByteArray text = compactText(obj.get());
    EXPECT_FALSE(text.contains("Caption"));
    auto back = newAllKinds();
    ASSERT_TRUE(LoadObjectFromXMLText(back.get(), text));
    EXPECT_EQ(back->Count, 2);
}

TEST(XmlObjects, ComponentIsNamedInItsElement) {
    host::Owned<host::Component> component(host::Construct<host::Component>());
    component->SetName(QStringLiteral("Settings"));
    // The name becomes an attribute of the element and is not repeated as a property; nothing else
    // is written, so the element is empty.
    EXPECT_TRUE(compactText(component.get()).endsWith("<objects><o name=\"Settings\"/></objects>"));
}

struct RefusedDocument {
    const char* name;
    QByteArray text;
};

void PrintTo(const RefusedDocument& c, std::ostream* os) {
    *os << c.name;
}

class XmlRefusedDocument : public ::testing::TestWithParam<RefusedDocument> {};

TEST_P(XmlRefusedDocument, RaisesAndReadsNothing) {
    auto obj = newAllKinds();
    EXPECT_THROW(LoadObjectFromXMLText(obj.get(), GetParam().text), host::EReadError);
    EXPECT_EQ(obj->Caption, QString());
}

// Expanded, the entity b would put four times AAAA, 16 letters, into Caption, and x a local file;
// the empty Caption shows neither happened. An undeclared entity and an unclosed p break XML's own
// rules. TooDeep is well formed and is refused only for its 300 nested elements.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlRefusedDocument,
    ::testing::Values(
        RefusedDocument{"InternalEntities",
                        "<?xml version=\"1.0\"?><!DOCTYPE objects [<!ENTITY a \"AAAA\">"
                        "<!ENTITY b \"&a;&a;&a;&a;\">]><objects><o><p name=\"Caption\">&b;</p>"
                        "</o></objects>"},
        RefusedDocument{"ExternalEntity",
                        "<?xml version=\"1.0\"?><!DOCTYPE objects [<!ENTITY x SYSTEM "
                        "\"file:///etc/passwd\">]><objects><o><p name=\"Caption\">&x;</p></o>"
                        "</objects>"},
        RefusedDocument{"UndeclaredEntity",
                        "<objects><o><p name=\"Caption\">&x;</p></o></objects>"},
        RefusedDocument{"Malformed", "<objects><o><p name=\"Caption\">x</o></objects>"},
        RefusedDocument{"TooDeep", QByteArray("<objects>") + QByteArray("<o>").repeated(300) +
                                       QByteArray("</o>").repeated(300) + "</objects>"}),
    [](const auto& info) { return info.param.name; });

TEST(XmlObjects, EmptyTextReadsNothing) {
    auto obj = newAllKinds();
    obj->Count = 5;
    // No text at all counts as success with nothing to read, while a malformed text raises.
    EXPECT_TRUE(LoadObjectFromXMLText(obj.get(), QByteArray()));
    EXPECT_EQ(obj->Count, 5);
}

QByteArray compressed(const QByteArray& text) {
    host::Owned<host::MemoryStream> source(host::Construct<host::MemoryStream>(text));
    host::Owned<host::MemoryStream> dest(host::Construct<host::MemoryStream>());
    EXPECT_TRUE(WriteTextMaybeCompressed(source.get(), dest.get(), true));
    return dest->Data();
}

struct StoredTextCase {
    const char* name;
    QByteArray stored;
    bool ok;
    QByteArray text;
};

void PrintTo(const StoredTextCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredText : public ::testing::TestWithParam<StoredTextCase> {};

TEST_P(StoredText, IsReadPlainOrDecompressed) {
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(GetParam().stored));
    QByteArray text;
    // Cleared so that a code found afterwards comes from this read.
    ClearThreadError();
    EXPECT_EQ(ReadTextMaybeCompressed(stream.get(), text), GetParam().ok);
    EXPECT_EQ(text, GetParam().text);
    if (!GetParam().ok) {
        EXPECT_EQ(GetThreadErrorCode(), xecRead);
    }
}

// Texts that begin with an XML declaration, a byte order mark or the word object are taken as
// plain and returned unchanged, with their mark and line ends. A bare objects element is not among
// them and is no zlib data either, so it fails although it is XML. The byte E4 is not UTF-8 on its
// own, which shows that decompressed bytes are not converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredText,
    ::testing::Values(
        StoredTextCase{"Xml", "<?xml version=\"1.0\"?><objects/>", true,
                       "<?xml version=\"1.0\"?><objects/>"},
        StoredTextCase{"ByteOrderMark", "\xEF\xBB\xBF<?xml?>", true, "\xEF\xBB\xBF<?xml?>"},
        StoredTextCase{"ComponentText", "object X\r\nend\r\n", true, "object X\r\nend\r\n"},
        StoredTextCase{"Zlib", compressed("<objects/>\xE4"), true, "<objects/>\xE4"},
        StoredTextCase{"NeitherPlainNorZlib", "<objects/>", false, ""}),
    [](const auto& info) { return info.param.name; });

TEST(XmlFiler, WritesAndReadsItsObjectCompact) {
    auto obj = filledAllKinds();
    host::Owned<TXMLFiler> filer(host::Construct<TXMLFiler>());
    filer->Bind(obj.get(), 0, {});
    QByteArray bytes;
    ASSERT_TRUE(filer->SaveToRawString(bytes));
    // The filer writes the compact form, byte for byte the text of SaveObjectToXMLText.
    EXPECT_EQ(bytes, kGolden);

    auto back = newAllKinds();
    // Binding again redirects the same filer to another object, so the load fills back and not
    // obj.
    filer->Bind(back.get(), 0, {});
    ASSERT_TRUE(filer->LoadFromRawString(bytes));
    ExpectSameValues(*obj, *back);
    // A broken text gives false and a recorded xecRead here, where LoadObjectFromXMLText raises
    // EReadError.
    ASSERT_FALSE(filer->LoadFromRawString("<objects><o>"));
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
}

TEST(XmlFiler, WithoutAnObjectReadsAndWritesNothing) {
    host::Owned<TXMLFiler> filer(host::Construct<TXMLFiler>());
    // Not empty at the start, so the check shows that saving without an object clears the output.
    // Loading without one does not fail on the text either.
    QByteArray bytes = "x";
    EXPECT_TRUE(filer->SaveToRawString(bytes));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(filer->LoadFromRawString("not even XML"));
}

TEST(XmlObjectFilers, IndentedAndCompactLoadAlike) {
    auto obj = filledAllKinds();
    host::Owned<host::MemoryStream> indented(host::Construct<host::MemoryStream>());
    ASSERT_TRUE(xXMLObjectFiler().SaveObject(obj.get(), indented.get()));
    // The o element is one level below objects and p two, at two spaces each.
    EXPECT_TRUE(indented->Data().contains("\n  <o>\n    <p name=\"Count\">"));
    auto back = newAllKinds();
    // The stream is passed on as SaveObject left it, without a seek in between.
    ASSERT_TRUE(xXMLObjectFiler().LoadObject(back.get(), indented.get()));
    ExpectSameValues(*obj, *back);
}

} // namespace
