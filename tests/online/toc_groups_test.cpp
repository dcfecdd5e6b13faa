// The news list as the panels group it: groups named by group entries or by the entries'
// group names, hidden entries left out, entries of unknown groups not shown, empty groups
// dropped; without groups every entry in one list.
#include "host/owned.h"
#include "online/panels/toc_groups.h"
#include "online/toc_items.h"

#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;

namespace {

struct SampleEntry {
    QString name, group;
    double date;
    QString caption; // of a group entry
};

struct GroupingCase {
    const char* name;
    QList<SampleEntry> entries;
    QStringList hidden;
    bool showGroups;
    // "Caption: entry entry ..." per shown group.
    QStringList shown;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const GroupingCase& c, std::ostream* os) {
    *os << c.name;
}

class TocGrouping : public ::testing::TestWithParam<GroupingCase> {};

// Turns the arrangement into lines that compare easily: a group "News" with entries e and a
// becomes "News: e a". A group without a caption gives a line that starts with ": ", and no groups
// at all give an empty list.
QStringList Describe(const QList<TXTocShownGroup>& groups) {
    QStringList lines;
    for (const TXTocShownGroup& group : groups) {
        QStringList names;
        for (const TXTocItem* entry : group.Entries)
            names << entry->GetName();
        lines << group.Caption + ": " + names.join(' ');
    }
    return lines;
}

TEST_P(TocGrouping, ShownGroupsAndEntries) {
    const GroupingCase& c = GetParam();
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    for (const SampleEntry& given : c.entries) {
        TXTocItem* entry = entries->Add();
        entry->SetName(given.name);
        entry->SetGroupName(given.group);
        entry->SetTocDate(given.date);
        // An entry without a caption keeps an empty text collection, as an ordinary entry would,
        // instead of holding an empty text for language 9.
        if (!given.caption.isEmpty())
            entry->Caption()->SetText(9, given.caption);
    }
    for (const QString& name : c.hidden)
        entries->AddHiddenName(name);
    Owned<TXTocGroupCollection> groups(host::Construct<TXTocGroupCollection>());
    EXPECT_EQ(Describe(ArrangeTocGroups(entries.get(), groups.get(), c.showGroups, 9)), c.shown);
    // Arranging again finds the same (the groups are kept, the hidden names too).
    EXPECT_EQ(Describe(ArrangeTocGroups(entries.get(), groups.get(), c.showGroups, 9)), c.shown);
}

// Rows whose group is "group" describe groups; the others are entries that refer to them by name.
// The set holds the awkward cases: "TIPS" differs from "tips" in case, "other" names no group,
// "empty" has no entries, and e has date 0, which sorts before all dated entries.
const QList<SampleEntry> kWithGroupEntries = {
    {"news", "group", 45000, "News"},   {"tips", "group", 44000, "Tips"},
    {"empty", "group", 43000, "Empty"}, {"a", "news", 45100, ""},
    {"b", "TIPS", 45200, ""},           {"c", "news", 45300, ""},
    {"d", "other", 45400, ""},          {"e", "news", 0, ""}};

// In the first case "C" hides c despite the case, d has no group and Empty falls away, which
// leaves e (undated) and a under News and b under Tips. Without groups the order is by date, 0,
// 45400, 45300, 45200, 45100, so e d c b a, and the hidden c stays in. When the groups come from
// the entries, a creates "tips", c joins it as "Tips" and the first spelling remains the caption.
// An empty list gives no group, even without grouping.
INSTANTIATE_TEST_SUITE_P(
    Cases, TocGrouping,
    ::testing::Values(
        GroupingCase{
            "groupsHideUnknownAndEmpty", kWithGroupEntries, {"C"}, true, {"News: e a", "Tips: b"}},
        GroupingCase{
            "withoutGroupsAllShownHiddenToo", kWithGroupEntries, {"c"}, false, {": e d c b a"}},
        GroupingCase{"groupsFromGroupNamesInEntryOrder",
                     {{"a", "tips", 3, ""},
                      {"b", "news", 2, ""},
                      {"c", "Tips", 1, ""},
                      {"d", "gone", 0.5, ""}},
                     {"d"},
                     true,
                     {"tips: a c", "news: b"}},
        GroupingCase{"everythingHidden", {{"a", "news", 1, ""}}, {"a"}, true, {}},
        GroupingCase{"noEntries", {}, {}, true, {}},
        GroupingCase{"noEntriesWithoutGroups", {}, {}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The group has texts for 9 and 7. Asking for 7 finds "Neues", asking for 12 falls back to "News",
// and once the texts are cleared the name "news" is left. The entry a is needed because a group
// without entries is dropped, and then there would be no element 0 to read.
TEST(TocGroupCaptions, TheCurrentLanguageThenTheFallbackThenTheName) {
    Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    TXTocItem* entry = entries->Add();
    entry->SetName("a");
    entry->SetGroupName("news");
    Owned<TXTocGroupCollection> groups(host::Construct<TXTocGroupCollection>());
    TXTocGroupItem* news = groups->Add();
    news->SetName("news");
    news->Caption()->SetText(9, "News");
    news->Caption()->SetText(7, "Neues");
    EXPECT_EQ(ArrangeTocGroups(entries.get(), groups.get(), true, 7)[0].Caption, "Neues");
    EXPECT_EQ(ArrangeTocGroups(entries.get(), groups.get(), true, 12)[0].Caption, "News");
    news->Caption()->Clear();
    EXPECT_EQ(ArrangeTocGroups(entries.get(), groups.get(), true, 12)[0].Caption, "news");
}

} // namespace
