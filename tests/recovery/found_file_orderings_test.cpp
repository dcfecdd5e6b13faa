// The orderings of the found-files list, on list items that carry found files.
#include "host/owned.h"
#include "recovery/files/file_item.h"
#include "recovery/view/found_file_orderings.h"

#include <gtest/gtest.h>

using namespace XQV;
using XLoom::TXListItems;

namespace {

// A row gives just the fields its key reads; the rest stay zero, so {0, 0, 1024} is an item with a
// size but no dimensions or date.
struct File {
    int32_t Width = 0, Height = 0;
    int64_t Size = 0;
    double Created = 0;
};

// The captions of Files after sorting them by Key in Direction.
QStringList Sorted(const std::vector<std::pair<QString, File>>& files,
                   const XLoom::TXListSortKeyProc& key, int direction) {
    // Declared before the list, so it is destroyed after it: the list items refer to found files
    // that this collection holds.
    host::Owned<TXQVFileCollection> found(host::Construct<TXQVFileCollection>());
    TXListItems items;
    for (const auto& [name, f] : files) {
        TXQVFileItem* item = found->Add();
        item->Width = f.Width;
        item->Height = f.Height;
        item->Created = f.Created;
        // A size of 0 adds no block at all, which leaves the item with an empty block list. The
        // start offset is the same for every item, so it cannot influence the order.
        if (f.Size)
            item->Blocks().Add(1 << 20, f.Size);
        items.Add(name)->SetData(item);
    }
    items.SortByKey(key, XLoom::TXSortParam{direction, 0});
    QStringList order;
    // Order() yields item indexes in sorted sequence, so the captions have to be fetched through
    // it; reading the items by position would not show the sort.
    for (int i : items.Order())
        order << items.Item(i)->Caption();
    return order;
}

} // namespace

TEST(FoundFileOrderings, Table) {
    struct Case {
        const char* name;
        XLoom::TXListSortKeyProc key;
        int direction;
        std::vector<std::pair<QString, File>> files;
        QStringList expected;
    };
    // With 32-bit products, huge x huge would wrap to 1410065408 and huge x 30000 (3 * 10^9) would
    // turn negative when signed. Either way "big" and "huge" would change places or land before
    // "small", and the row would fail.
    const int32_t huge = 100000; // 10^10 pixels: beyond 32 bits
    // The size rows hold 5 GiB against 3 GiB because a size cut to 32 bits would make 5 GiB look
    // like 1 GiB. The descending row with ties expects b before a, their order of insertion, so a
    // descending sort is not simply the ascending result reversed.
    const Case cases[] = {
        {"FewerPixelsFirst",
         FileKeyByPixels,
         1,
         {{"60x100", {60, 100}}, {"100x50", {100, 50}}},
         {"100x50", "60x100"}},
        {"EqualPixelsByWidth",
         FileKeyByPixels,
         1,
         {{"100x50", {100, 50}}, {"50x100", {50, 100}}, {"25x200", {25, 200}}},
         {"25x200", "50x100", "100x50"}},
        {"DescendingPixels",
         FileKeyByPixels,
         -1,
         {{"100x50", {100, 50}}, {"60x100", {60, 100}}, {"1x1", {1, 1}}},
         {"60x100", "100x50", "1x1"}},
        {"HugePanoramasDoNotOverflow",
         FileKeyByPixels,
         1,
         {{"huge", {huge, huge}}, {"big", {huge, 30000}}, {"small", {640, 480}}},
         {"small", "big", "huge"}},
        {"BySize",
         FileKeyBySize,
         1,
         {{"5G", {0, 0, int64_t(5) << 30}}, {"1K", {0, 0, 1024}}, {"3G", {0, 0, int64_t(3) << 30}}},
         {"1K", "3G", "5G"}},
        {"EqualSizesKeepTheirOrder",
         FileKeyBySize,
         1,
         {{"b", {0, 0, 2048}}, {"c", {0, 0, 1024}}, {"a", {0, 0, 2048}}, {"d", {0, 0, 1024}}},
         {"c", "d", "b", "a"}},
        {"EqualPixelsAndWidthsKeepTheirOrderDescending",
         FileKeyByPixels,
         -1,
         {{"b", {10, 10}}, {"small", {1, 1}}, {"a", {10, 10}}, {"big", {20, 20}}},
         {"big", "b", "a", "small"}},
        {"BySizeDescending",
         FileKeyBySize,
         -1,
         {{"1K", {0, 0, 1024}}, {"5G", {0, 0, int64_t(5) << 30}}},
         {"5G", "1K"}},
        {"ByDate",
         FileKeyByDate,
         1,
         {{"2021", {0, 0, 0, 44200.5}}, {"carved", {0, 0, 0, 0}}, {"2019", {0, 0, 0, 43500.25}}},
         {"carved", "2019", "2021"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sorted(c.files, c.key, c.direction), c.expected);
    }
}

TEST(FoundFileOrderings, ItemsWithoutAFoundFileHaveTheEmptyKey) {
    TXListItems items;
    // Added without SetData, so no found file is attached and each key function has to cope with
    // that.
    const XLoom::TXListItem* item = items.Add("a");
    for (const XLoom::TXListSortKeyProc& key :
         {XLoom::TXListSortKeyProc(FileKeyByPixels), XLoom::TXListSortKeyProc(FileKeyBySize),
          XLoom::TXListSortKeyProc(FileKeyByDate)})
        EXPECT_EQ(XLoom::CompareSortKeys(key(*item, 1), {}), 0);
}
