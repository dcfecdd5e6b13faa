// The news list: the version filter for update offers, the date order (undated first,
// newest next, a date that is not a number counted as undated), grouping, and reading a
// reply whose entries travel as containers, a broken one among them.
#include "appframe/images/image_item_filer.h"
#include "core/app/date_time.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "host/owned.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"
#include "online/toc_versions.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <limits>

using namespace XLoom;
using host::Owned;

namespace {

// The flag dropped serves two checks: it is the expected answer of the version test and decides
// whether the entry is still in the list after filtering.
struct OfferCase {
    const char* name;
    const char* entryName;
    const char* tocData;
    const char* program;
    bool dropped;
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateOffers : public ::testing::TestWithParam<OfferCase> {};

// The same entry is put to the single test first and to the filter after it, so the two cannot
// disagree unnoticed. The order matters, as the filter may remove the entry that the pointer
// refers to.
TEST_P(UpdateOffers, OnlyOffersForThisVersionStay) {
    const OfferCase& c = GetParam();
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    TXTocItem* entry = entries->Add();
    entry->SetName(c.entryName);
    entry->SetTocData(c.tocData);
    EXPECT_EQ(IsUpdateNotForThisVersion(entry, c.program), c.dropped);
    FilterTocUpdates(entries.get(), c.program);
    EXPECT_EQ(entries->Count(), c.dropped ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateOffers,
    ::testing::Values(
        // The third number never decides: 5.0.9.0 reads as 5.0.7.0.
        OfferCase{"thirdNumberIgnored", "update", "<version>5.0.9.0</version>", "5.0.7.1", true},
        OfferCase{"newerMinor", "update", "<version>5.1.0.1</version>", "5.0.7.1", false},
        // The fourth number is compared first: 1 against 0 makes the program newer.
        OfferCase{"fourthNumberFirst", "update", "<version>5.1.0.0</version>", "5.0.7.1", true},
        OfferCase{"sameVersion", "update", "<version>5.0.0.0</version>", "5.0.0.0", true},
        OfferCase{"fromFourOn", "update", "<fversion>4.0.0.0</fversion>", "4.0.0.0", false},
        OfferCase{"fromFourOnLater", "update", "<fversion>4.0.0.0</fversion>", "6.2.1.0", false},
        OfferCase{"beforeFrom", "update", "<fversion>4.0.0.0</fversion>", "3.9.0.0", true},
        OfferCase{"upToTo", "update", "<tversion>5.0.0.0</tversion>", "4.5.0.0", false},
        OfferCase{"pastTo", "update", "<tversion>5.0.0.0</tversion>", "5.1.0.0", true},
        OfferCase{"insideRange", "update",
                  "<fversion>4.0.0.0</fversion><tversion>5.0.0.0</tversion>", "4.2.0.0", false},
        OfferCase{"rangeBeforeVersion", "update",
                  "<version>9.0.0.0</version><fversion>6.0.0.0</fversion>", "5.0.0.0", true},
        OfferCase{"noVersionTag", "update", "<other>1</other>", "5.0.0.0", false},
        OfferCase{"otherEntry", "news", "<version>1.0.0.0</version>", "5.0.0.0", false},
        OfferCase{"nameIsCaseSensitive", "Update", "<version>1.0.0.0</version>", "5.0.0.0", false}),
    [](const auto& info) { return std::string(info.param.name); });

TXTocItem* AddEntry(TXTocCollection* entries, const QString& name, double date,
                    const QString& group = QString()) {
    TXTocItem* entry = entries->Add();
    entry->SetName(name);
    entry->SetTocDate(date);
    entry->SetGroupName(group);
    return entry;
}

// Lists the names in the collection's present order, which lets the tests check sorting and
// filtering by one comparison.
QStringList Names(const TXTocCollection* entries) {
    QStringList names;
    for (int i = 0; i < entries->Count(); ++i)
        names << entries->Items(i)->GetName();
    return names;
}

// A result of -1 puts the first date ahead of the second, so 45001 comes before 45000 and 0 before
// either. A NaN compares false with everything, which would give a sort no consistent order;
// counting it as undated makes it equal to 0.
TEST(TocOrder, UndatedFirstThenNewestFirst) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CompareTocDatesDesc(0, 0), 0);
    EXPECT_EQ(CompareTocDatesDesc(0, 45000), -1);
    EXPECT_EQ(CompareTocDatesDesc(45000, 0), 1);
    EXPECT_EQ(CompareTocDatesDesc(45001, 45000), -1);
    EXPECT_EQ(CompareTocDatesDesc(nan, 0), 0);
    EXPECT_EQ(CompareTocDatesDesc(nan, 45000), -1);
    EXPECT_EQ(CompareTocDatesDesc(45000, inf), 1);

    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    AddEntry(entries.get(), "old", 44000);
    AddEntry(entries.get(), "undated", 0);
    AddEntry(entries.get(), "new", 46000);
    AddEntry(entries.get(), "nan", nan);
    AddEntry(entries.get(), "middle", 45000);
    entries->SortByDate();
    const QStringList names = Names(entries.get());
    ASSERT_EQ(names.size(), 5);
    // "undated" and "nan" compare as equal, so their mutual order is left open and the first two
    // names are checked as a set. The three dated entries after them have one possible order.
    EXPECT_EQ(QSet<QString>({names[0], names[1]}), QSet<QString>({"undated", "nan"}));
    EXPECT_EQ(names.mid(2), QStringList({"new", "middle", "old"}));
}

// Entries whose group name is exactly "group" leave the list and become groups that keep name,
// date and caption. News at 46000 comes before tips at 44000. The rest is sorted too: b at 45500,
// c at 45200, a at 45000.
TEST(TocGroups, GroupEntriesBecomeGroupsSortedByDate) {
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    TXTocItem* tips = AddEntry(entries.get(), "tips", 44000, "group");
    tips->Caption()->SetText(9, "Tips");
    AddEntry(entries.get(), "news", 46000, "group");
    AddEntry(entries.get(), "a", 45000, "tips");
    AddEntry(entries.get(), "b", 45500, "news");
    AddEntry(entries.get(), "c", 45200, "Group"); // the group name is case-sensitive
    Owned<TXTocGroupCollection> groups(host::Construct<TXTocGroupCollection>());
    PrepareTocGroups(entries.get(), groups.get());

    ASSERT_EQ(groups->Count(), 2);
    EXPECT_EQ(groups->Items(0)->Name(), "news");
    EXPECT_EQ(groups->Items(1)->Name(), "tips");
    EXPECT_EQ(groups->Items(1)->GroupDate(), 44000);
    QString caption;
    groups->Items(1)->Caption()->GetText(9, false, caption);
    EXPECT_EQ(caption, "Tips");
    EXPECT_EQ(Names(entries.get()), QStringList({"b", "c", "a"}));

    // Groups already there are kept.
    AddEntry(entries.get(), "late", 47000, "group");
    // Since groups exist by now, "late" is neither made a group nor taken out of the list: the
    // three entries left before plus this one make 4.
    PrepareTocGroups(entries.get(), groups.get());
    EXPECT_EQ(groups->Count(), 2);
    EXPECT_EQ(entries->Count(), 4);
}

// Names are compared without regard to case, so "a" is a duplicate of "A" and the spelling added
// first is kept. The lookup of "B" finds "b" in the same way.
TEST(TocGroups, HiddenNamesAreSortedOnceEach) {
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    entries->AddHiddenName("b");
    entries->AddHiddenName("A");
    entries->AddHiddenName("a");
    EXPECT_EQ(entries->HiddenNames(), QStringList({"A", "b"}));
    EXPECT_TRUE(entries->IsHidden("B"));
    EXPECT_FALSE(entries->IsHidden("c"));
}

// Reading and writing containers needs the registered filer classes, so they are set up once for
// the whole suite rather than for each test. The entry filers are started last and shut down
// first.
class TocReply : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        XCore::StartupErrorRegistry();
        XCore::RegisterFilerClasses();
        XMedia::StartupImageItemFiler();
        StartupTocFilers();
    }
    static void TearDownTestSuite() {
        ShutdownTocFilers();
        XMedia::ShutdownImageItemFiler();
    }
};

// The sides differ, 4 by 3, so a mix-up of width and height would show in the later check for
// width 4.
QByteArray SmallPng() {
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A full entry: texts, a date, two actions and a picture.
void Fill(TXTocItem* entry) {
    // The half is exact in binary, so the date can be compared for equality after being written
    // and read back.
    entry->SetTocDate(45123.5);
    entry->SetGroupName("tips");
    // Both settings refer by name to the action "open" added further down.
    entry->SetAction("open");
    entry->SetImageAction("open");
    entry->SetTocData("<version>5.1.0.1</version>");
    entry->Caption()->SetText(9, "New release");
    entry->Caption()->SetText(7, "Neue Version");
    entry->Rtf()->SetText(9, "{\\rtf1 Hello}");
    TXTocActionItem* open = entry->Actions()->Add();
    open->SetName("open");
    open->SetHit(XCore::xhtWeb);
    open->Caption()->SetText(9, "Read more");
    open->Argument()->SetText(9, "https://www.example.com/news");
    TXTocActionItem* tick = entry->Actions()->Add();
    tick->SetName("tick");
    tick->SetControlType(1);
    tick->SetLog(true);
    tick->Hint()->SetText(9, "Tick me");
    // A failed ASSERT leaves just this helper, not the calling test, and it requires a function
    // that returns void.
    ASSERT_TRUE(entry->Data()->LoadFromData(XMedia::TXImageObject::PngClass, SmallPng()));
}

// Yields an empty string when GetText writes nothing, so an absent text shows up as a plain
// mismatch.
QString Text(XCore::TXStringCollection* texts, int32_t lgID) {
    QString text;
    texts->GetText(lgID, false, text);
    return text;
}

// Writes a full entry to a container and reads it into a second one, then compares the parts. A
// failed write is recognised by an empty result, a failed read by false, and the thread's error
// code is printed in both cases.
TEST_F(TocReply, AnEntryComesBackFromItsContainer) {
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    TXTocItem* entry = entries->Add();
    entry->SetName("release");
    Fill(entry);
    const QByteArray container = TocItemContainer(entry);
    ASSERT_FALSE(container.isEmpty()) << XCore::GetThreadErrorCode();

    TXTocItem* back = entries->Add();
    // The target is named before reading and must keep that name: the container was made from
    // "release", yet the name stays "element". In a reply the name likewise comes from the
    // surrounding tag.
    back->SetName("element");
    ASSERT_TRUE(ReadTocItemContainer(back, container)) << XCore::GetThreadErrorCode();
    EXPECT_EQ(back->GetName(), "element");
    EXPECT_EQ(back->TocDate(), 45123.5);
    EXPECT_EQ(back->GroupName(), "tips");
    EXPECT_EQ(back->Action(), "open");
    EXPECT_EQ(back->ImageAction(), "open");
    EXPECT_EQ(back->TocData(), "<version>5.1.0.1</version>");
    EXPECT_EQ(Text(back->Caption(), 7), "Neue Version");
    EXPECT_EQ(Text(back->Rtf(), 9), "{\\rtf1 Hello}");
    ASSERT_EQ(back->Actions()->Count(), 2);
    EXPECT_EQ(back->Actions()->Items(0)->Hit(), XCore::xhtWeb);
    EXPECT_EQ(Text(back->Actions()->Items(0)->Argument(), 9), "https://www.example.com/news");
    EXPECT_EQ(back->Actions()->Items(1)->ControlType(), 1);
    EXPECT_TRUE(back->Actions()->Items(1)->Log());
    EXPECT_EQ(Text(back->Actions()->Items(1)->Hint(), 9), "Tick me");
    // What arrives in a container does not get its actions marked as trusted.
    EXPECT_FALSE(back->Actions()->Trusted());
    EXPECT_EQ(back->Data()->Data(), entry->Data()->Data());
    EXPECT_EQ(back->Data()->Width(), 4);
}

// One entry is made for each toc_item, in the order of the text, whatever its payload is like. A
// damaged payload costs that entry its contents, but neither the entry itself nor the ones after
// it, and the load as a whole still succeeds.
TEST_F(TocReply, ThreeElementsGiveThreeEntriesTheBrokenOneWithDefaults) {
    Owned<TXTocCollection> source(host::Construct<TXTocCollection>());
    TXTocItem* good = source->Add();
    Fill(good);
    QByteArray container = TocItemContainer(good);
    ASSERT_FALSE(container.isEmpty());
    QByteArray broken = container;
    // An exclusive or with a value other than 0 is certain to change the byte, and the length
    // stays the same. The damage thus lies inside the container and not at its end.
    broken[broken.size() / 2] = char(broken[broken.size() / 2] ^ 0x5A);

    // The containers are binary and may hold zero bytes; joining them as QByteArray keeps their
    // full length.
    const QByteArray text = "<toc>\r\n"
                            "<toc_item name=\"plain\">\r\nno payload\r\n</toc_item>\r\n"
                            "<toc_item name=\"broken\">\r\n<bin>" +
                            broken +
                            "</bin>\r\n</toc_item>\r\n"
                            "<toc_item name=\"good\">\r\n<bin>" +
                            container + "</bin>\r\n</toc_item>\r\n</toc>";
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    Owned<TXTocItemTagFiler> filer(host::Construct<TXTocItemTagFiler>());
    filer->Bind(entries.get(), 0, {});
    ASSERT_TRUE(filer->LoadFromRawString(text)) << XCore::GetThreadErrorCode();

    ASSERT_EQ(Names(entries.get()), QStringList({"plain", "broken", "good"}));
    // The entry without a payload and the one with the damaged payload must look alike: named, but
    // otherwise at their defaults, with nothing half read left behind.
    for (int i : {0, 1}) {
        TXTocItem* entry = entries->Items(i);
        SCOPED_TRACE(entry->GetName().toStdString());
        EXPECT_EQ(entry->TocDate(), 0);
        EXPECT_EQ(entry->GroupName(), "");
        EXPECT_EQ(entry->Caption()->Count(), 0);
        EXPECT_EQ(entry->Actions()->Count(), 0);
        EXPECT_TRUE(entry->Data()->Data().isEmpty());
    }
    TXTocItem* read = entries->Items(2);
    EXPECT_EQ(read->TocDate(), 45123.5);
    EXPECT_EQ(Text(read->Caption(), 9), "New release");
    EXPECT_EQ(read->Actions()->Count(), 2);
    EXPECT_EQ(read->Data()->Data(), good->Data()->Data());
}

// The text offers five entries more than the cap. The first ones are kept and the last five
// ignored, without the load failing; the name at the last index shows that the kept entries are
// the leading ones.
TEST_F(TocReply, AListHoldsAtMostItsCapOfEntries) {
    QByteArray text = "<toc>";
    for (int i = 0; i < kMaxTocEntries + 5; ++i)
        text += "<toc_item name=\"e" + QByteArray::number(i) + "\"></toc_item>";
    text += "</toc>";
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    Owned<TXTocItemTagFiler> filer(host::Construct<TXTocItemTagFiler>());
    filer->Bind(entries.get(), 0, {});
    ASSERT_TRUE(filer->LoadFromRawString(text));
    ASSERT_EQ(entries->Count(), kMaxTocEntries);
    EXPECT_EQ(entries->Items(kMaxTocEntries - 1)->GetName(),
              "e" + QString::number(kMaxTocEntries - 1));
}

// A refused container returns false and leaves the target's captions empty. The first one has lost
// its final 16 bytes, the second was not a container to begin with.
TEST_F(TocReply, ForeignContainersAreRefused) {
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    TXTocItem* entry = entries->Add();
    Fill(entry);
    QByteArray container = TocItemContainer(entry);
    TXTocItem* target = entries->Add();
    // Cut before its end record.
    EXPECT_FALSE(ReadTocItemContainer(target, container.left(container.size() - 16)));
    EXPECT_FALSE(ReadTocItemContainer(target, "not a container"));
    EXPECT_EQ(target->Caption()->Count(), 0);
}

// Both launcher functions set ran, so a launch by either route would be noticed. A program action
// is refused and ExecuteAction returns false, but OnExecuted is still called with the entry, so an
// owner hears of the click even though nothing was started.
TEST(TocActions, ActionsFromTheListNeverRunAProgram) {
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    TXTocItem* entry = entries->Add();
    TXTocActionItem* action = entry->Actions()->Add();
    action->SetHit(XCore::xhtExe);
    action->SetCommand("/bin/sh");
    bool ran = false;
    XCore::SetHitLauncher({[&](const QString&, const QStringList&) { return ran = true; },
                           [&](const QString&) { return ran = true; }});
    TXTocItem* seen = nullptr;
    entry->Actions()->OnExecuted = [&](TXTocItem* e, TXTocActionItem*) { seen = e; };
    EXPECT_FALSE(entry->Actions()->ExecuteAction(action));
    EXPECT_FALSE(ran);
    EXPECT_EQ(seen, entry);

    bool asked = false;
    // A handler that sets handled takes the action over: ExecuteAction then returns true for the
    // same action that was refused before.
    entry->Actions()->OnExecute = [&](TXTocItem*, TXTocActionItem*, bool& handled) {
        asked = handled = true;
    };
    EXPECT_TRUE(entry->Actions()->ExecuteAction(action));
    EXPECT_TRUE(asked);
    // The launcher outlives the test and its lambdas refer to the local ran, so it is emptied
    // before the test ends.
    XCore::SetHitLauncher({});
}

} // namespace
