// Found-file items and their collection, the wanted file types and the found-file aspect.
#include "host/owned.h"
#include "host/property_info.h"
#include "recovery/files/file_types.h"
#include "recovery/files/recovery_messages.h"

#include <gtest/gtest.h>

using namespace XQV;
using V = TXQVFileStatusValue;

namespace {

using host::Owned;

// Count() already includes the new item when the block is added, so the first block starts at
// 100000, the second at 200000 and so on. Items made here therefore never share a block start, and
// the block's length is the item's size.
TXQVFileItem* addItem(TXQVFileCollection* c, const QString& ext, int64_t size,
                      bool checked = true) {
    TXQVFileItem* item = c->Add();
    item->Extension = ext;
    item->Checked = checked;
    item->Blocks().Add(c->Count() * 100000, size);
    return item;
}

} // namespace

// Including one half of a pair drops the other half, and the later one wins: qvDeletedEntry
// removes qvEntry, qvThnValidated removes qvThnError, qvScanError removes qvScanValid. qvValidated
// belongs to none of these pairs and leaves qvThnValidated in place.
TEST(FoundFileStatus, PairsExcludeEachOther) {
    TXQVFileStatusSet s;
    s.Include(V::qvEntry);
    s.Include(V::qvThnError);
    s.Include(V::qvDeletedEntry);
    s.Include(V::qvThnValidated);
    s.Include(V::qvValidated);
    EXPECT_FALSE(s.Contains(V::qvEntry));
    EXPECT_FALSE(s.Contains(V::qvThnError));
    EXPECT_TRUE(s.Contains(V::qvDeletedEntry));
    EXPECT_TRUE(s.Contains(V::qvThnValidated));
    EXPECT_TRUE(s.Contains(V::qvValidated));
    s.Include(V::qvScanValid);
    s.Include(V::qvScanError);
    EXPECT_FALSE(s.Contains(V::qvScanValid));
    EXPECT_TRUE(s.Contains(V::qvScanError));
}

TEST(FoundFiles, CheckingByTypeFoldsCase) {
    Owned<TXQVFileCollection> files(host::Construct<TXQVFileCollection>());
    addItem(files.get(), QStringLiteral(".jpg"), 10);
    addItem(files.get(), QStringLiteral(".JPG"), 10);
    addItem(files.get(), QStringLiteral(".mov"), 10);
    // The spelling asked for equals neither stored one, so a match proves that case is folded and
    // not merely that one of the two was found.
    EXPECT_TRUE(files->AnyCheckedOfTypes({QStringLiteral(".Jpg")}));
    files->SetCheckedOfTypes({QStringLiteral(".JPG")}, false);
    EXPECT_FALSE(files->Items(0)->Checked);
    EXPECT_FALSE(files->Items(1)->Checked);
    EXPECT_TRUE(files->Items(2)->Checked);
    // The .mov item is still checked, but its type is not in the list; the .jpg items are
    // unchecked and no .avi exists. AnyChecked() ignores types and so still answers true.
    EXPECT_FALSE(files->AnyCheckedOfTypes({QStringLiteral(".jpg"), QStringLiteral(".avi")}));
    EXPECT_TRUE(files->AnyChecked());
    // An empty list of extensions matches nothing; it does not stand for every type.
    EXPECT_FALSE(files->Items(2)->HasAnyExtension({}));
}

TEST(FoundFiles, CheckedSizeCountsCheckedItemsOnly) {
    Owned<TXQVFileCollection> files(host::Construct<TXQVFileCollection>());
    addItem(files.get(), QStringLiteral(".jpg"), 1000, true);
    addItem(files.get(), QStringLiteral(".jpg"), 5000, false);
    EXPECT_EQ(files->CheckedSize(), 1000);
    // Checked is set directly on the item, so the collection has to work out its answers from the
    // items when asked. The total goes from 1000 to 0, and the unchecked 5000 never enters it.
    files->Items(0)->Checked = false;
    EXPECT_FALSE(files->AnyChecked());
    EXPECT_EQ(files->CheckedSize(), 0);
}

TEST(FoundFiles, IndexOfBlocksNeedsIdenticalLists) {
    Owned<TXQVFileCollection> files(host::Construct<TXQVFileCollection>());
    TXQVFileItem* a = files->Add();
    a->Blocks().Add(100, 10);
    a->Blocks().Add(500, 10);
    // The lookup compares whole lists in order. The same two blocks reversed, or a list that is
    // just the beginning of the item's, give -1, the answer for no match.
    XCore::TXBlocks same, reversed, shorter;
    same.Add(100, 10);
    same.Add(500, 10);
    reversed.Add(500, 10);
    reversed.Add(100, 10);
    shorter.Add(100, 10);
    EXPECT_EQ(files->IndexOfBlocks(same), 0);
    EXPECT_EQ(files->IndexOfBlocks(reversed), -1);
    EXPECT_EQ(files->IndexOfBlocks(shorter), -1);
}

TEST(FoundFiles, AssignCopiesEveryFieldAndTheBlocks) {
    Owned<TXQVFileCollection> files(host::Construct<TXQVFileCollection>());
    // Unchecked on purpose: a new item starts checked, so only a copied False can show that Assign
    // carries the field over.
    TXQVFileItem* a = addItem(files.get(), QStringLiteral(".JPG"), 1234, false);
    a->Name = QStringLiteral("IMG_0001.JPG");
    a->Created = 1, a->Modified = 2, a->Accessed = 3;
    a->Status.Include(V::qvEntry);
    a->Data1 = 7, a->Data2 = 8, a->Width = 640, a->Height = 480;
    a->Thumbnail = QImage(72, 54, QImage::Format_ARGB32);
    a->Thumbnail.fill(Qt::red);
    TXQVFileItem* b = files->Add();
    // The defaults of a fresh item are pinned before Assign, so that the values compared
    // afterwards must have come from the source.
    EXPECT_TRUE(b->Checked);
    EXPECT_EQ(b->Data1, -1);
    b->Assign(a);
    EXPECT_EQ(b->Name, a->Name);
    EXPECT_EQ(b->Extension, a->Extension);
    EXPECT_FALSE(b->Checked);
    EXPECT_EQ(b->Modified, 2);
    EXPECT_EQ(b->Status, a->Status);
    EXPECT_EQ(b->Data2, 8);
    EXPECT_EQ(b->Height, 480);
    EXPECT_EQ(b->Size(), 1234);
    EXPECT_EQ(b->Thumbnail, a->Thumbnail);
    // QImage shares its pixels until one side writes. Repainting the source must therefore leave
    // the assigned thumbnail red.
    a->Thumbnail.fill(Qt::blue);
    EXPECT_NE(b->Thumbnail, a->Thumbnail); // a copy, not shared
}

TEST(FoundFileAspect, OwnsANewEmptyItem) {
    Owned<TXQVFoundFileAspect> aspect(host::Construct<TXQVFoundFileAspect>());
    ASSERT_NE(aspect->Item, nullptr);
    EXPECT_TRUE(aspect->Item->Blocks().IsEmpty());
    // The aspect's item stands alone: it belongs to no collection, unlike the items that Add()
    // makes.
    EXPECT_EQ(aspect->Item->GetCollection(), nullptr);
    Owned<TXQVSelectedActionAspect> a(host::Construct<TXQVSelectedActionAspect>(uint8_t(2)));
    Owned<TXQVSelectedActionAspect> b(host::Construct<TXQVSelectedActionAspect>());
    // The target was made without an action, so the 2 read afterwards can only come from the
    // assigned source.
    b->Assign(a.get());
    EXPECT_EQ(b->Action, 2);
}

TEST(FileTypes, ExtensionTablesHaveTheirSizesAndClasses) {
    QStringList all;
    TXQVFileTypes::ListAll(all);
    EXPECT_EQ(all.size(), 73);
    // removeDuplicates returns how many entries it took out, so 0 means that the 73 extensions are
    // all different.
    EXPECT_EQ(all.removeDuplicates(), 0);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // The class is 1, 2 or 3 for a known extension, in any case, and 0 for an unknown one. The
    // leading dot is part of the extension, so "jpg" is unknown although ".jpg" is in class 1.
    EXPECT_EQ(ClassifyFileExtension(QStringLiteral(".JPG")), 1);
    EXPECT_EQ(ClassifyFileExtension(QStringLiteral(".x3f")), 1);
    EXPECT_EQ(ClassifyFileExtension(QStringLiteral(".wmv")), 2);
    EXPECT_EQ(ClassifyFileExtension(QStringLiteral(".wav")), 3);
    EXPECT_EQ(ClassifyFileExtension(QStringLiteral(".jpeg")), 0);
    EXPECT_EQ(ClassifyFileExtension(QStringLiteral("jpg")), 0);
}

TEST(FileTypes, StartAllSelectedAndDefaultToTheCommonTypes) {
    Owned<TXQVFileTypes> types(host::Construct<TXQVFileTypes>());
    QStringList chosen;
    types->ListChosen(chosen);
    EXPECT_EQ(chosen.size(), 73);
    types->SelectDefaults();
    // The list still holds 73 entries from the call above, and exactly the 16 defaults are
    // expected back, so ListChosen replaces the contents of the list instead of appending to it.
    types->ListChosen(chosen);
    EXPECT_EQ(chosen,
              (QStringList{".arw", ".avi", ".cr2", ".dng", ".jpg", ".mov", ".mp3", ".mp4", ".mpg",
                           ".nef", ".orf", ".pef", ".raf", ".raw", ".tif", ".wma"}));
    EXPECT_TRUE(types->Wanted(QStringLiteral(".tif")));
    EXPECT_FALSE(types->Wanted(QStringLiteral(".3fr")));
    EXPECT_TRUE(types->Wanted(QStringLiteral(".mpg")));
    EXPECT_FALSE(types->Wanted(QStringLiteral(".3g2")));
    EXPECT_FALSE(types->Wanted(QStringLiteral(".aif")));
    // Switching the group off leaves the other groups' choices alone: of the 16 defaults the ten
    // image types go and six remain.
    types->SetImages(false);
    types->ListChosen(chosen);
    EXPECT_FALSE(chosen.contains(QStringLiteral(".jpg")));
    EXPECT_EQ(chosen, (QStringList{".avi", ".mov", ".mp3", ".mp4", ".mpg", ".wma"}));
}

TEST(FileTypes, PropertiesAreNamedByGroupAndExtension) {
    Owned<TXQVFileTypes> types(host::Construct<TXQVFileTypes>());
    const QList<host::PropertyInfo>& props = types->ClassType().Properties();
    // Three group switches come first, at indexes 0 to 2, followed by the 73 extensions at 3 to
    // 75. An extension's property name has an underscore in place of the dot.
    ASSERT_EQ(props.size(), 76);
    EXPECT_EQ(props[0].name, QStringLiteral("Images"));
    EXPECT_EQ(props[2].name, QStringLiteral("Audio"));
    EXPECT_EQ(props[3].name, QStringLiteral("_jpg"));
    EXPECT_EQ(props[75].name, QStringLiteral("_wav"));
    // Settings write and read each switch by name as text.
    const host::PropertyInfo* nef = types->ClassType().FindProperty(QStringLiteral("_nef"));
    ASSERT_NE(nef, nullptr);
    // Setting the text acts on the live object at once: Wanted() turns false for the extension,
    // and reading the property back gives the same text.
    EXPECT_TRUE(nef->SetText(*types, QStringLiteral("False")));
    EXPECT_FALSE(types->Wanted(QStringLiteral(".NEF")));
    EXPECT_EQ(nef->Text(*types), QStringLiteral("False"));
    Owned<TXQVFileTypes> copy(host::Construct<TXQVFileTypes>());
    // A new object has every type selected, so the False seen in the copy was brought by Assign,
    // and Reset selects the type again.
    copy->Assign(types.get());
    EXPECT_FALSE(copy->Wanted(QStringLiteral(".nef")));
    copy->Reset();
    EXPECT_TRUE(copy->Wanted(QStringLiteral(".nef")));
}
