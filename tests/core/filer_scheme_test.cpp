// The filer scheme: the tag text of a root, a group and two items byte for byte and back,
// the rule that a longer tag is no item, the read modes, the file routines and their codes,
// the writer's refusals, object-list items by class, and progress ranges always ended.
#include "core/base/collection.h"
#include "core/base/collection_item.h"
#include "core/errors/thread_errors.h"
#include "core/filers/tag_filer.h"
#include "core/workers/progress_tree.h"
#include "host/owned.h"
#include "streaming_fixture.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

// Carries the two directions apart: Content is what a save writes and Received is what a load
// delivered, so a test can look at the raw text without it being mixed with what it had set.
class Note : public TXCollectionItem {
    X_OBJECT(Note, TXCollectionItem)
public:
    QByteArray Content;  // what the item's element holds
    QByteArray Received; // what the read-item hook was given
protected:
    Note() = default;
};
X_DEFINE_CLASS(Note)

using Notes = TXCollection<Note>;

// Writes each note's content as its element; keeps what it reads.
class NoteGroup : public TXTagFilerGroup {
    X_OBJECT(NoteGroup, TXTagFilerGroup)
public:
    // Supplies the inner text of one element on saving. Items of another class than Note give a
    // fixed text.
    QByteArray ItemText(host::Object* item) override {
        if (auto* note = dynamic_cast<Note*>(item))
            return note->Content;
        return "entry";
    }
    // Decides on loading whether an item stays. A null result makes the filer remove the item it
    // had already added to the list; returning the item keeps it. The text is recorded before the
    // decision.
    host::Object* ReadItem(host::Object* item, const QByteArray& text) override {
        if (auto* note = dynamic_cast<Note*>(item))
            note->Received = text;
        return text.contains("refuse") ? nullptr : item;
    }

protected:
    NoteGroup() = default;
};
X_DEFINE_CLASS(NoteGroup)

// RootTag "r", one group "g" with ItemTag "i" bound to the target's items (a collection or an
// object list). Counts its instances.
class NoteFiler : public TXTagFiler {
    X_OBJECT(NoteFiler, TXTagFiler)
public:
    // The count only grows and is shared by all tests of the program, so tests compare it with a
    // value taken beforehand and not with a fixed number.
    static inline int Constructed = 0;
    // Sets up the tag structure for one target. The target is handed to the group as its last
    // argument, which is how the group comes to read into and write from that list.
    void Bind(host::Object* obj, int32_t bindMode, const TXBindParams& params) override {
        TXTagFiler::Bind(obj, bindMode, params);
        RootTag = QStringLiteral("r");
        auto* group = static_cast<TXTagFilerGroup*>(
            Groups.AddTagGroup(this, NoteGroup::StaticClass(), QStringLiteral("g"), nullptr, obj));
        group->ItemTag = QStringLiteral("i");
    }

protected:
    NoteFiler() { ++Constructed; }
};
X_DEFINE_CLASS(NoteFiler)

host::Owned<Notes> notes(std::initializer_list<const char*> names) {
    // Each note gets the content "x", the text that appears inside the elements of kExample.
    host::Owned<Notes> list(host::Construct<Notes>());
    for (const char* name : names) {
        Note* note = list->Add();
        note->SetDisplayName(QString::fromUtf8(name));
        note->Content = "x";
    }
    return list;
}

// Binds a new filer to a target it does not own. Most tests use the result as a temporary, which
// is gone at the end of the statement, while the list lives on and is examined afterwards.
host::Owned<NoteFiler> filerFor(host::Object* target) {
    host::Owned<NoteFiler> filer(host::Construct<NoteFiler>());
    filer->Bind(target, 0, {});
    return filer;
}

// A note without a name contributes an empty string, so unnamed items still count in the
// comparisons.
QStringList namesOf(const Notes& list) {
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->DisplayName();
    return names;
}

// The blank lines come from two breaks in a row: each item ends with a line break, and the closing
// tags of group and root put another one in front of themselves. The root's closing tag has none
// after it.
const QByteArray kExample = "<r>\r\n"
                            "<g>\r\n"
                            "<i name=\"a\">\r\nx\r\n</i>\r\n"
                            "<i name=\"b\">\r\nx\r\n</i>\r\n"
                            "\r\n</g>\r\n"
                            "\r\n</r>";

TEST(TagFiler, WritesTheExampleByteForByteAndReadsItBack) {
    auto items = notes({"a", "b"});
    QByteArray text;
    ASSERT_TRUE(filerFor(items.get())->SaveToRawString(text));
    EXPECT_EQ(text, kExample);

    auto back = notes({});
    ASSERT_TRUE(filerFor(back.get())->LoadFromRawString(text));
    EXPECT_EQ(namesOf(*back), QStringList({"a", "b"}));
    // The hook gets everything between "<i" and "</i>", including the attributes, the ">" and the
    // line breaks around the content. A reader of items has to strip these itself.
    EXPECT_EQ(back->Items(0)->Received, " name=\"a\">\r\nx\r\n");
    EXPECT_EQ(back->Items(1)->Received, " name=\"b\">\r\nx\r\n");
}

TEST(TagFiler, NamesAreUtf8AndNotEscaped) {
    // The two escaped bytes are the UTF-8 form of one letter. They must reach the tag unchanged,
    // next to three characters that XML would have escaped.
    auto items = notes({"\xc3\xa4<&>"});
    QByteArray text;
    ASSERT_TRUE(filerFor(items.get())->SaveToRawString(text));
    EXPECT_TRUE(text.contains("<i name=\"\xc3\xa4<&>\">"));
    auto back = notes({});
    ASSERT_TRUE(filerFor(back.get())->LoadFromRawString(text));
    // The ">" inside the quotes does not end the opening tag, or the name would come back cut
    // short.
    EXPECT_EQ(namesOf(*back), QStringList({QString::fromUtf8("\xc3\xa4<&>")}));
}

// One group content and the names of the items it should produce, in order.
struct ItemRuleCase {
    const char* name;
    const char* group; // the content of <g>
    QStringList items;
};

void PrintTo(const ItemRuleCase& c, std::ostream* os) {
    *os << c.name;
}

class TagItemRule : public ::testing::TestWithParam<ItemRuleCase> {};

TEST_P(TagItemRule, OnlyTheItemTagItselfOpensAnItem) {
    auto list = notes({});
    // No line breaks here, so the cases also show that the reader does not depend on those the
    // writer puts in.
    const QByteArray text = QByteArray("<r><g>") + GetParam().group + "</g></r>";
    ASSERT_TRUE(filerFor(list.get())->LoadFromRawString(text));
    EXPECT_EQ(namesOf(*list), GetParam().items);
}

// A tag opens an item only if its name ends after "i", so "ix" and "items" are passed over with
// their content. An item without its closing tag is dropped and ends the scan, but those before it
// stay. A name counts only inside the opening tag: name="fake" comes after the ">", while the ">"
// in "a>b" is protected by its quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagItemRule,
    ::testing::Values(
        ItemRuleCase{"LongerTagsAreSkipped",
                     "<ix>no</ix><items name=\"no\">no</items><i name=\"yes\">1</i>",
                     {"yes"}},
        ItemRuleCase{"PlainAndNamedElements", "<i>a</i><i name=\"n\">b</i>", {"", "n"}},
        ItemRuleCase{"UnclosedItemEndsTheScan", "<i name=\"a\">1</i><i name=\"b\">2", {"a"}},
        ItemRuleCase{"NameOnlyFromTheOpeningTag",
                     "<i>x name=\"fake\"</i><i id=\"7\" name=\"a>b\">y</i>",
                     {"", "a>b"}},
        ItemRuleCase{"RefusedItemIsRemoved", "<i name=\"a\">refuse</i><i name=\"b\">k</i>", {"b"}}),
    [](const auto& info) { return info.param.name; });

struct ReadModeCase {
    const char* name;
    uint8_t mode;
    bool ok;
    QStringList items;
};

void PrintTo(const ReadModeCase& c, std::ostream* os) {
    *os << c.name;
}

class FilerReadMode : public ::testing::TestWithParam<ReadModeCase> {};

TEST_P(FilerReadMode, DecidesHowTheStreamIsRead) {
    // The note already present tells the modes apart: a reset loses it, an append keeps it in
    // front, and a refused mode leaves it as it was.
    auto list = notes({"old"});
    auto filer = filerFor(list.get());
    filer->ReadMode = GetParam().mode;
    // The error record belongs to the thread and may still hold a code from an earlier test, which
    // would spoil the check for 0.
    ClearThreadError();
    EXPECT_EQ(filer->LoadByModeRaw(kExample), GetParam().ok);
    EXPECT_EQ(GetThreadErrorCode(), GetParam().ok ? 0 : int(xecRead));
    // For the refused modes this shows that the mode is judged before the target is emptied.
    EXPECT_EQ(namesOf(*list), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Modes, FilerReadMode,
                         ::testing::Values(ReadModeCase{"ResetThenRead", 0, true, {"a", "b"}},
                                           ReadModeCase{"Append", 1, true, {"old", "a", "b"}},
                                           // the tag filer has no second form
                                           ReadModeCase{"SecondForm", 2, false, {"old"}},
                                           ReadModeCase{"Unknown", 7, false, {"old"}}),
                         [](const auto& info) { return info.param.name; });

TEST(TagFiler, TextWithoutItsRootFails44) {
    auto list = notes({});
    ClearThreadError();
    // A group, an item and even a loose "r" are there, but no root tag. The item must not be
    // picked up without it.
    EXPECT_FALSE(filerFor(list.get())->LoadFromRawString("<g><i name=\"a\">x</i></g> r"));
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
    EXPECT_EQ(list->Count(), 0);
}

// A note that the writer has to reject, either for its name or for its content.
struct RefusedWriteCase {
    const char* name;
    const char* itemName;
    QByteArray content;
};

void PrintTo(const RefusedWriteCase& c, std::ostream* os) {
    *os << c.name;
}

class TagWriterRefuses : public ::testing::TestWithParam<RefusedWriteCase> {};

TEST_P(TagWriterRefuses, WhatCouldNotBeReadBack) {
    auto list = notes({GetParam().itemName});
    list->Items(0)->Content = GetParam().content;
    // Filled beforehand to show that a refused save empties the output, so that no caller takes
    // old or half-written text for the result.
    QByteArray text = "old";
    ClearThreadError();
    EXPECT_FALSE(filerFor(list.get())->SaveToRawString(text));
    EXPECT_EQ(GetThreadErrorCode(), xecWrite);
    EXPECT_TRUE(text.isEmpty());
}

// Since nothing is escaped, a quote would end the name early and a closing tag would end its
// element early: "x</i>y" would come back as "x". Content is therefore checked against the closing
// tags of all three levels, not only its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagWriterRefuses,
    ::testing::Values(RefusedWriteCase{"QuoteInName", "say \"hi\"", "x"},
                      RefusedWriteCase{"ItemClosingTagInContent", "a", "x</i>y"},
                      RefusedWriteCase{"GroupClosingTagInContent", "a", "x</g>y"},
                      RefusedWriteCase{"RootClosingTagInContent", "a", "</r>"}),
    [](const auto& info) { return info.param.name; });

TEST(TagFiler, ObjectListItemsOnlyOfRegisteredClassesOfItsKind) {
    using namespace streaming_fixture;
    // Has to come before the load, because the class names in the text are looked up among the
    // registered classes.
    RegisterClasses();
    TXObjectList<Entry> list;
    const int entries = Entry::Constructed, strangers = Stranger::Constructed;
    // Four items, two of which survive. EntryA is made by its name, and the last item names no
    // class, so the list makes its own default. An unknown name and a class that is no Entry give
    // nothing.
    ASSERT_TRUE(filerFor(&list)->LoadFromRawString(
        "<r><g><i><class>EntryA</class></i><i><class>NoSuchClass</class></i>"
        "<i><class>Stranger</class></i><i>made by the list</i></g></r>"));
    // The unsuitable class is turned down before an object of it is made, so its constructor never
    // runs.
    EXPECT_EQ(Stranger::Constructed, strangers);
    EXPECT_EQ(Entry::Constructed, entries + 2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->ClassName(), "EntryA");
    EXPECT_EQ(list.Items(1)->ClassName(), "Entry");
}

// Each test gets its own temporary folder, which is removed together with the fixture.
class FilerFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(FilerFiles, MissingFileRecords31AndMakesNoFiler) {
    auto list = notes({"kept"});
    const int made = NoteFiler::Constructed;
    const QString missing = path(QStringLiteral("missing.txt"));
    ClearThreadError();
    EXPECT_FALSE(FilerLoadFromFile(missing, NoteFiler::StaticClass(), list.get()));
    EXPECT_EQ(GetThreadErrorCode(), xecFileNotFound);
    EXPECT_EQ(GetThreadErrorText(), missing);
    // The file is looked for first. Without it no filer is made, and so the target is not reset
    // either.
    EXPECT_EQ(NoteFiler::Constructed, made);
    EXPECT_EQ(namesOf(*list), QStringList({"kept"}));
}

TEST_F(FilerFiles, SaveReplacesTheFileAndLoadsBack) {
    const QString file = path(QStringLiteral("notes.txt"));
    // The old content is longer than the new in characters that must vanish, so a save that wrote
    // over it without replacing it would leave a tail behind.
    ASSERT_TRUE(testing_support::WriteWholeFile(file, "an older and much longer content"));
    auto items = notes({"a", "b"});
    ASSERT_TRUE(filerFor(items.get())->SaveToFile(file));
    EXPECT_EQ(testing_support::ReadWholeFile(file), kExample);
    // The name list also proves that no helper file is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"notes.txt"}));

    auto back = notes({"old"});
    const int made = NoteFiler::Constructed;
    ASSERT_TRUE(FilerLoadFromFile(file, NoteFiler::StaticClass(), back.get()));
    // The routine makes exactly one filer of the class it was given, and its default mode replaces
    // the "old" note.
    EXPECT_EQ(NoteFiler::Constructed, made + 1);
    EXPECT_EQ(namesOf(*back), QStringList({"a", "b"}));
}

TEST_F(FilerFiles, FailedSaveLeavesTheOldFile) {
    const QString file = path(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testing_support::WriteWholeFile(file, "old"));
    // The quote in the name makes the writer refuse, so the failure comes before the existing file
    // is touched.
    auto items = notes({"say \"hi\""});
    EXPECT_FALSE(filerFor(items.get())->SaveToFile(file));
    EXPECT_EQ(GetThreadErrorCode(), xecWrite);
    EXPECT_EQ(testing_support::ReadWholeFile(file), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"notes.txt"}));
}

TEST_F(FilerFiles, FileThatCannotBeMadeOrOpenedRecords4) {
    auto items = notes({"a"});
    const QString inMissingFolder = path(QStringLiteral("no/such/notes.txt"));
    ClearThreadError();
    EXPECT_FALSE(filerFor(items.get())->SaveToFile(inMissingFolder));
    EXPECT_EQ(GetThreadError().Code, xecSystem);
    // The operating system's own code is kept beside the general one. A save does not create
    // missing folders.
    EXPECT_EQ(GetThreadError().SysCode, ENOENT);
    ClearThreadError();
    EXPECT_FALSE(filerFor(items.get())->LoadFromFile(inMissingFolder));
    // The filer's own method meets the missing file when opening it and reports a system error,
    // while FilerLoadFromFile reports xecFileNotFound.
    EXPECT_EQ(GetThreadError().Code, xecSystem);
}

TEST_F(FilerFiles, AppendAddsAfterWhatIsThere) {
    const QString file = path(QStringLiteral("log.txt"));
    ASSERT_TRUE(testing_support::WriteWholeFile(file, "head"));
    auto items = notes({"a"});
    ASSERT_TRUE(filerFor(items.get())->AppendToFile(file));
    // The root tag follows the old content directly, with no line break put between them.
    EXPECT_TRUE(testing_support::ReadWholeFile(file).startsWith("head<r>"));
}

// Every operation given a progress range ends it, on success and failure alike; the ended
// range is dropped by its parent, which then stands at the range's end.
struct ProgressCase {
    const char* name;
    std::function<void(TXProgress*)> run;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class FilerProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(FilerProgress, EndsTheRangeItWasGiven) {
    host::Owned<TXProgressGear> gear(host::Construct<TXProgressGear>(nullptr));
    TXProgress* root = gear->Manager()->Start(QStringLiteral("Filing"));
    // The section is handed over entirely: the operation must end it, and nothing here does so in
    // its place.
    GetParam().run(root->BeginSection(50));
    EXPECT_EQ(root->Child, nullptr);
    // A section of 50 moves the root to 500, so one unit of the section stands for ten of
    // Position.
    EXPECT_EQ(root->Position, 500u);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FilerProgress,
    ::testing::Values(
        ProgressCase{"Save",
                     [](TXProgress* p) {
                         auto items = notes({"a", "b"});
                         QByteArray text;
                         EXPECT_TRUE(filerFor(items.get())->SaveToRawString(text, p));
                     }},
        ProgressCase{"RefusedSave",
                     [](TXProgress* p) {
                         // The name is a single quote, so the writer gives up partway and still
                         // has to end the range.
                         auto items = notes({"\""});
                         QByteArray text;
                         EXPECT_FALSE(filerFor(items.get())->SaveToRawString(text, p));
                     }},
        ProgressCase{"Load",
                     [](TXProgress* p) {
                         auto items = notes({});
                         EXPECT_TRUE(filerFor(items.get())->LoadFromRawString(kExample, p));
                     }},
        ProgressCase{"FailedParse",
                     [](TXProgress* p) {
                         auto items = notes({});
                         EXPECT_FALSE(filerFor(items.get())->LoadFromRawString("no root", p));
                     }},
        ProgressCase{"UnknownReadMode",
                     [](TXProgress* p) {
                         auto items = notes({});
                         auto filer = filerFor(items.get());
                         // An unknown mode fails before any text is read, a path on which the
                         // range is easily forgotten.
                         filer->ReadMode = 9;
                         EXPECT_FALSE(filer->LoadByModeRaw(kExample, p));
                     }},
        ProgressCase{"MissingFile",
                     [](TXProgress* p) {
                         // No filer is made on this path, so the routine itself has to end the
                         // range.
                         auto items = notes({});
                         EXPECT_FALSE(FilerLoadFromFile(QStringLiteral("/nonexistent/x"),
                                                        NoteFiler::StaticClass(), items.get(), 0,
                                                        {}, p));
                     }},
        ProgressCase{"LoadByClass",
                     [](TXProgress* p) {
                         auto items = notes({});
                         // kExample holds only ASCII characters, so turning it into a QString
                         // loses nothing.
                         EXPECT_TRUE(FilerLoadFromString(QString::fromLatin1(kExample),
                                                         NoteFiler::StaticClass(), items.get(), 0,
                                                         {}, p));
                         EXPECT_EQ(items->Count(), 2);
                     }}),
    [](const auto& info) { return info.param.name; });

} // namespace
