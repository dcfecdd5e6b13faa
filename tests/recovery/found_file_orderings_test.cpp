// The orderings of the found-files list, on list items that carry found files.
#include "host/owned.h"
#include "recovery/files/file_item.h"
#include "recovery/view/found_file_orderings.h"

#include <gtest/gtest.h>

using namespace XQV;
using XLoom::TXListItems;

namespace {

struct File {
    int32_t Width = 0, Height = 0;
    int64_t Size = 0;
    double Created = 0;
};

// The captions of Files after sorting them with Compare in Direction.
QStringList Sorted(const std::vector<std::pair<QString, File>>& files,
                   const XLoom::TXListCompareProc& compare, int direction) {
    host::Owned<TXQVFileCollection> found(host::Construct<TXQVFileCollection>());
    TXListItems items;
    for (const auto& [name, f] : files) {
        TXQVFileItem* item = found->Add();
        item->Width = f.Width;
        item->Height = f.Height;
        item->Created = f.Created;
        if (f.Size)
            item->Blocks().Add(1 << 20, f.Size);
        items.Add(name)->SetData(item);
    }
    items.Sort(compare, XLoom::TXSortParam{direction, 0});
    QStringList order;
    for (int i : items.Order())
        order << items.Item(i)->Caption();
    return order;
}

} // namespace

TEST(FoundFileOrderings, Table) {
    struct Case {
        const char* name;
        XLoom::TXListCompareProc compare;
        int direction;
        std::vector<std::pair<QString, File>> files;
        QStringList expected;
    };
    const int32_t huge = 100000; // 10^10 pixels: beyond 32 bits
    const Case cases[] = {
        {"FewerPixelsFirst",
         CompareFilesByPixels,
         1,
         {{"60x100", {60, 100}}, {"100x50", {100, 50}}},
         {"100x50", "60x100"}},
        {"EqualPixelsByWidth",
         CompareFilesByPixels,
         1,
         {{"100x50", {100, 50}}, {"50x100", {50, 100}}, {"25x200", {25, 200}}},
         {"25x200", "50x100", "100x50"}},
        {"DescendingPixels",
         CompareFilesByPixels,
         -1,
         {{"100x50", {100, 50}}, {"60x100", {60, 100}}, {"1x1", {1, 1}}},
         {"60x100", "100x50", "1x1"}},
        {"HugePanoramasDoNotOverflow",
         CompareFilesByPixels,
         1,
         {{"huge", {huge, huge}}, {"big", {huge, 30000}}, {"small", {640, 480}}},
         {"small", "big", "huge"}},
        {"BySize",
         CompareFilesBySize,
         1,
         {{"5G", {0, 0, int64_t(5) << 30}}, {"1K", {0, 0, 1024}}, {"3G", {0, 0, int64_t(3) << 30}}},
         {"1K", "3G", "5G"}},
        {"BySizeDescending",
         CompareFilesBySize,
         -1,
         {{"1K", {0, 0, 1024}}, {"5G", {0, 0, int64_t(5) << 30}}},
         {"5G", "1K"}},
        {"ByDate",
         CompareFilesByDate,
         1,
         {{"2021", {0, 0, 0, 44200.5}}, {"carved", {0, 0, 0, 0}}, {"2019", {0, 0, 0, 43500.25}}},
         {"carved", "2019", "2021"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sorted(c.files, c.compare, c.direction), c.expected);
    }
}

TEST(FoundFileOrderings, ItemsWithoutAFoundFileCompareEqual) {
    TXListItems items;
    XLoom::TXListItem* a = items.Add("a");
    XLoom::TXListItem* b = items.Add("b");
    EXPECT_EQ(CompareFilesByPixels(*a, *b, {1, 0}), 0);
    EXPECT_EQ(CompareFilesBySize(*a, *b, {-1, 0}), 0);
    EXPECT_EQ(CompareFilesByDate(*a, *b, {1, 0}), 0);
}
