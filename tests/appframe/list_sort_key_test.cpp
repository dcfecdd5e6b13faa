// Sorting by keys orders a list exactly as the compare procedures of captions and sub-items
// do: case folded as the case-insensitive comparison folds it (also beyond Latin and across
// surrogate pairs), equal texts kept in the order they had, descending the reverse.
#include "appframe/lists/list_items.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace XLoom;

namespace {

// Texts whose case-insensitive order is easy to get wrong.
const QStringList Texts = {
    "carved 0007.jpg",
    "Carved 0007.JPG",
    "carved_0007.jpg",
    "CARVED-0007.jpg",
    "IMG_0001.JPG",
    "img_0001.jpg",
    "img_00010.jpg",
    "",
    "Straße",
    "STRAẞE", // capital sharp s folds to ß
    "strasse",
    "Ärger",
    "ärger",
    "Zebra",
    "ΣΊΣΥΦΟΣ",
    "σίσυφος",
    "Kelvin", // a Kelvin sign first
    "kelvin",
    "İstanbul",
    "ıstanbul",
    QString::fromUtf8("\xF0\x90\x90\x80"
                      "a"), // a capital Deseret letter, outside the basic plane
    QString::fromUtf8("\xF0\x90\x90\xA8"
                      "A"),
    QString(QChar(0xD801)) + "x", // a lone high surrogate
    QString(QChar(0xDC00)) + "x", // a lone low surrogate
    QString(QChar(0xE000)),
    QString(QChar(0xFFFD)),
};

int SignOf(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

TEST(ListSortKey, EveryPairComparesAsTheCaseInsensitiveComparison) {
    TXListItems items;
    for (const QString& text : Texts)
        items.Add(text)->SetSubItems({text});
    for (int a = 0; a < items.Count(); ++a)
        for (int b = 0; b < items.Count(); ++b) {
            const TXListItem& item1 = *items.Item(a);
            const TXListItem& item2 = *items.Item(b);
            SCOPED_TRACE((item1.Caption() + " / " + item2.Caption()).toStdString());
            EXPECT_EQ(SignOf(CompareSortKeys(CaptionSortKey(item1, 0), CaptionSortKey(item2, 0))),
                      SignOf(CompareByCaption(item1, item2, {1, 0})));
            EXPECT_EQ(SignOf(CompareSortKeys(SubItemSortKey(item1, 1), SubItemSortKey(item2, 1))),
                      SignOf(CompareBySubItem(item1, item2, {1, 1})));
        }
}

TEST(ListSortKey, AKeyedSortGivesTheOrderOfTheCompareProcedure) {
    struct Case {
        const char* name;
        int direction;
        int column;
    };
    const Case cases[] = {
        {"CaptionsAscending", 1, 0},
        {"CaptionsDescending", -1, 0},
        {"SubItemsAscending", 1, 1},
        {"SubItemsDescending", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXListItems byCompare, byKey;
        // Each text twice, in a shuffled order, so that equal texts show the stable order.
        for (int i = 0; i < 2 * Texts.size(); ++i) {
            const QString& text = Texts[(i * 7) % Texts.size()];
            for (TXListItems* items : {&byCompare, &byKey})
                items->Add(text)->SetSubItems({text});
        }
        const TXSortParam param{c.direction, c.column};
        byCompare.Sort(c.column ? CompareBySubItem : CompareByCaption, param);
        byKey.SortByKey(c.column ? SubItemSortKey : CaptionSortKey, param);
        EXPECT_EQ(byKey.Order(), byCompare.Order());
    }
}

TEST(ListSortKey, NumbersComeBeforeTiesBeforeRealsBeforeText) {
    struct Case {
        const char* name;
        TXListSortKey key1, key2;
        int expected;
    };
    const Case cases[] = {
        {"Number", {1, 9, 9, "z"}, {2, 0, 0, "a"}, -1},
        {"TieOnEqualNumbers", {5, 2, 0, "a"}, {5, 1, 9, "a"}, 1},
        {"RealOnEqualTies", {5, 1, 0.5, "z"}, {5, 1, 0.75, "a"}, -1},
        {"TextLast", {0, 0, 0, "b"}, {0, 0, 0, "a"}, 1},
        {"Equal", {3, 4, 5.5, "x"}, {3, 4, 5.5, "x"}, 0},
        {"BeyondThirtyTwoBits", {int64_t(1) << 40, 0, 0, {}}, {int64_t(1) << 39, 0, 0, {}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SignOf(CompareSortKeys(c.key1, c.key2)), c.expected);
    }
}

TEST(ListSortKey, AKeyThatThrowsIsTheEmptyKey) {
    TXListItems items;
    for (const char* caption : {"b", "throws", "a"})
        items.Add(caption);
    items.SortByKey(
        [](const TXListItem& item, int) {
            if (item.Caption() == "throws")
                throw std::runtime_error("no key");
            return CaptionSortKey(item, 0);
        },
        {1, 0});
    EXPECT_EQ(items.Order(), (std::vector<int>{1, 2, 0}));
}
