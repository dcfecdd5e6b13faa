// The finish page: the restored files' folder shown and opened exactly as it is named, the
// language's finish picture shown when it is a picture and nothing otherwise, the skin's
// arrow, the finish link; pictured in both skins at 96 and 120 dots per inch.
#include "appframe/dialogs/dialog_data.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/language.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/files/screen_metrics.h"
#include "core/messaging/notification.h"
#include "host/owned.h"
#include "host/shell.h"
#include "host/stream.h"
#include "tests/appframe/dialogs/dialog_fixture.h"
#include "tests/appframe/ui_harness.h"
#include "tests/wizard/page_engine.h"
#include "wizard/pages/finish_frame.h"
#include "wizard/skin/orange_kvt_skin_data.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

// The finish page's tests share a loaded English language and a way to build the page with or
// without an engine and a folder. What a click opens is read from Opened, which gathers entries
// until a test clears it.
class FinishFrame : public dialog_testing::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The tests look for an English phrase in a message and replace a picture inside the
        // global language, so a real language has to be loaded first.
        ASSERT_TRUE(dialog_testing::LoadEnglishLanguage());
    }
    void TearDown() override {
        // The resolution is global and one test raises it to 120, so it goes back to 96 here, even
        // after a test that stopped early.
        XCore::SetScreenResolution(96, 96);
        DialogTest::TearDown();
    }
    // The page built on Engine (none: the application's), told about Folder.
    static host::Owned<TXQVFinishFrm> MakePage(XQV::TXQVEngine* engine = nullptr,
                                               const QString& folder = QString()) {
        host::Owned<TXQVFinishFrm> page(
            engine ? host::Construct<TXQVFinishFrm>(nullptr, static_cast<XCore::IXEngine*>(engine))
                   : host::Construct<TXQVFinishFrm>());
        // The page learns its folder from an init notification, not from its constructor. An empty
        // folder sends none, which leaves the page as it is before a folder is known.
        if (!folder.isEmpty())
            page->InitData(
                XCore::CreateNotification(new XLoom::TXDialogInitFolderAspect(folder), nullptr)
                    .get());
        return page;
    }
};

// The global language with its "Finish" item replaced by Data (none when empty).
void SetFinishItem(const QByteArray& data) {
    XLoom::TXLg* lg = XLoom::GlobalLg();
    XLoom::TXBCollection* items = lg->Binaries();
    // Runs from the end because a deletion moves the later items down one index; going upwards
    // would pass over the item after each one deleted.
    for (int i = items->Count() - 1; i >= 0; --i)
        if (items->Items(i)->GetDisplayName() == QStringLiteral("Finish"))
            items->Delete(i);
    if (data.isEmpty())
        return;
    host::MemoryStream stream(data);
    // The extension is .png whatever the bytes are, so data that is no picture still comes to the
    // page labelled as one.
    lg->AddBinary(QStringLiteral(".png"), &stream, QStringLiteral("Finish"));
}

} // namespace

TEST_F(FinishFrame, OpensTheFolderExactlyAsItIsNamed) {
    QTemporaryDir root;
    // The spaces and the double quotes are the point: a path that was split, quoted or escaped on
    // its way to the opener would no longer equal this name.
    const QString folder = root.filePath(QStringLiteral("my \"restored\" photos 2024"));
    ASSERT_TRUE(QDir().mkpath(folder));
    host::Owned<TXQVFinishFrm> page = MakePage(nullptr, folder);
    page->show();
    EXPECT_EQ(page->FolderLink()->Caption(), folder);
    QTest::mouseClick(page->OpenFolderBtn(), Qt::LeftButton);
    EXPECT_EQ(Opened, QStringList{folder});
    QTest::mouseClick(page->FolderLink(), Qt::LeftButton);
    // The list was not cleared after the button's click, so the link's click adds the same folder
    // a second time.
    EXPECT_EQ(Opened, (QStringList{folder, folder}));
    // Nothing is opened before a folder is known.
    Opened.clear();
    host::Owned<TXQVFinishFrm> empty = MakePage();
    empty->show();
    QTest::mouseClick(empty->OpenFolderBtn(), Qt::LeftButton);
    EXPECT_TRUE(Opened.isEmpty());
}

// Without a program that shows folders, Open folder tells so, with the folder's path.
TEST_F(FinishFrame, AFolderThatCannotBeShownIsToldWithItsPath) {
    QTemporaryDir root;
    // An opener that returns false plays the system on which nothing can show the folder.
    host::SetShellOpener([](const QString&) { return false; });
    QStringList told;
    const XLoom::TXMessageBoxRoutine saved = XLoom::MessageBoxHook;
    // The box is answered at once with 1 and its text kept, so the click below returns without
    // waiting for a user.
    XLoom::MessageBoxHook = [&](const QString& text, const QString&, const XLoom::TXMessageIcon&,
                                int, XLoom::TXCommandFrameClass) {
        told << text;
        return 1;
    };
    host::Owned<TXQVFinishFrm> page = MakePage(nullptr, root.path());
    page->show();
    QTest::mouseClick(page->OpenFolderBtn(), Qt::LeftButton);
    // Put back before the checks: a failing ASSERT leaves the test at once, and the hook would go
    // on pointing at the local list of texts.
    XLoom::MessageBoxHook = saved;
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(root.path())) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("no program that shows folders")));
}

TEST_F(FinishFrame, ShowsTheLanguagesFinishPictureOnlyWhenItIsOne) {
    QByteArray png;
    {
        // 40 by 20 differs from the built-in picture's 624 by 257, so the size alone tells which
        // of the two the page shows.
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    // The order matters: the built-in case has to come first, since the later ones replace the
    // item in the global language and nothing puts it back between cases. Built tells the first
    // case from "missing", as both have an empty Item. The cut-off case keeps the first half of
    // the PNG, so it begins like a picture but ends too soon.
    const struct {
        const char* Name;
        QByteArray Item; // empty: the built-in language's own
        bool Built;
        QSize Size;
    } cases[] = {
        {"built-in", QByteArray(), true, {624, 257}},
        {"other picture", png, false, {40, 20}},
        {"missing", QByteArray(), false, {}},
        {"not a picture", QByteArray("{\\rtf1 no picture}"), false, {}},
        {"cut off", png.left(png.size() / 2), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Built)
            SetFinishItem(c.Item);
        // The page is built after the item is replaced, a new one for each case, so no picture is
        // carried over from the case before.
        host::Owned<TXQVFinishFrm> page = MakePage();
        const XMedia::TXImageObject* shown = page->XContainedImage1()->Image();
        // A default QSize is -1 by -1 and counts as empty, so the cases with {} expect no picture.
        const bool hasPicture = !c.Size.isEmpty();
        // Either no image object or one without data passes as no picture.
        EXPECT_EQ(shown && shown->Data().size() > 0, hasPicture);
        if (hasPicture) {
            EXPECT_EQ(QSize(shown->Width(), shown->Height()), c.Size);
        }
        EXPECT_EQ(page->XContainedImage1()->cursor().shape(),
                  hasPicture ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

TEST_F(FinishFrame, ShowsTheSkinsArrowAndOpensTheFinishLink) {
    // Declared before the engine, which is handed a plain pointer to it, so the skin is destroyed
    // after the engine.
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>());
    PageEngine engine(skin.get());
    host::Owned<TXQVFinishFrm> page = MakePage(engine.Engine());
    page->show();
    ASSERT_NE(page->FinishImage()->Image(), nullptr);
    EXPECT_EQ(page->FinishImage()->Image()->Width(), 64);
    // The picture opens the engine's finish link, and nothing while it has none.
    QTest::mouseClick(page->XContainedImage1(), Qt::LeftButton);
    EXPECT_TRUE(Opened.isEmpty());
    engine.Engine()->FinishLink = QStringLiteral("https://www.example.com/after-restore");
    QTest::mouseClick(page->XContainedImage1(), Qt::LeftButton);
    // Exactly one entry also proves that the earlier click, made while the link was empty, left
    // nothing behind.
    EXPECT_EQ(Opened, QStringList{QStringLiteral("https://www.example.com/after-restore")});
    // Without an engine the arrow stays empty.
    EXPECT_EQ(MakePage()->FinishImage()->Image(), nullptr);
}

TEST_F(FinishFrame, PicturedInBothSkinsAt96And120Ppi) {
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>());
    const QString folder =
        QStringLiteral("/media/ana/Backup disk/Restored from the memory card of the holiday "
                       "camera/2024-08 Lisbon/Day 3");
    QList<QImage> pictures;
    QStringList labels;
    // The resolution is the outer loop, so the pictures come as 96 in both skins at indexes 0 and
    // 1, then 120 in both at 2 and 3. The mid() calls at the end rely on this order.
    for (int ppi : {96, 120})
        for (const QString& name : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(ppi));
            // Resolution and skin are both set before the page is built, so each page is made
            // under the pair it is pictured with.
            XCore::SetScreenResolution(ppi, ppi);
            ASSERT_TRUE(XLoom::SelectSkin(name));
            PageEngine engine(skin.get());
            host::Owned<TXQVFinishFrm> page = MakePage(engine.Engine(), folder);
            page->show();
            // Lets pending layout events run, so the geometry read below is the settled one.
            QApplication::processEvents();
            // The long folder is shortened in its middle and keeps clear of the button.
            const QRect link = page->FolderLink()->geometry();
            EXPECT_LT(link.right(), page->OpenFolderBtn()->geometry().left());
            // QRect::right() is the last column inside the rectangle, hence the - 1 on the box's
            // width: at 96 dots per inch, a box 500 wide has its last column at 499 and the button
            // ends at 492.
            EXPECT_EQ(page->OpenFolderBtn()->geometry().right(),
                      page->GroupBox2()->width() - 1 - XLoom::Scaled(7));
            EXPECT_EQ(page->XContainedImage1()->size(), page->ComposablePanel()->size());
            pictures << ui_testing::RenderPicture(page.get());
            labels << QStringLiteral("%1, %2 ppi").arg(name).arg(ppi);
        }
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures.mid(0, 2), labels.mid(0, 2)),
                               QStringLiteral("finish_page"))
            .isEmpty());
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures.mid(2, 2), labels.mid(2, 2)),
                               QStringLiteral("finish_page_120"))
            .isEmpty());
}
