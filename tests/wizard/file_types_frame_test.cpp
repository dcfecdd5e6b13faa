// The file-types page against the product's settings: each extension's check and the three
// kinds' switches come from the settings and go back on leaving the page, the kinds' switches
// apart from the extensions' checks; a page left without the page-update request writes
// nothing.
#include "appframe/controls/buttons.h"
#include "appframe/forms/dialog_data_notices.h"
#include "appframe/lists/grouped_icon_view.h"
#include "appframe/lists/list_view.h"
#include "core/messaging/notification.h"
#include "host/owned.h"
#include "recovery/files/file_types.h"
#include "tests/appframe/ui_harness.h"
#include "tests/wizard/page_engine.h"
#include "wizard/pages/file_types_frame.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace XQV;
using XLoom::TXListItem;
using XLoom::TXListView;

namespace {

class FileTypesFrame : public ui_testing::AppUiTest {};

template <typename A> void Tell(XLoom::TXCustomFrame* page, bool init) {
    auto notification = XCore::CreateNotification(host::Construct<A>());
    if (init)
        page->InitData(notification.get());
    else
        page->UpdateData(notification.get());
}

// The item of Extension in View; nullptr when it is not listed.
TXListItem* ItemOf(TXListView* view, const QString& extension) {
    for (int i = 0; i < view->Items()->Count(); ++i)
        if (view->Items()->Item(i)->Caption() == extension)
            return view->Items()->Item(i);
    return nullptr;
}

TEST_F(FileTypesFrame, ListsEveryExtensionWithTheCommonOnesFirst) {
    host::Owned<TXQVFileTypesFrm> page(host::Construct<TXQVFileTypesFrm>());
    struct Case {
        TXListView* view;
        size_t count;
        int common;
    };
    for (const Case& c : {Case{page->ImageTypesView(), PictureExtensions.size(), 10},
                          Case{page->VideoTypesView(), VideoExtensions.size(), 4},
                          Case{page->AudioTypesView(), AudioExtensions.size(), 2}}) {
        SCOPED_TRACE(c.view->objectName().toStdString());
        ASSERT_EQ(c.view->Items()->Count(), int(c.count));
        for (int i = 0; i < c.view->Items()->Count(); ++i)
            EXPECT_EQ(c.view->Items()->Item(i)->GroupID(),
                      i < c.common ? TXQVFileTypesFrm::CommonGroup : TXQVFileTypesFrm::OtherGroup);
    }
    EXPECT_EQ(page->ImageTypesView()->Items()->Item(0)->Caption(), QStringLiteral(".jpg"));
    EXPECT_EQ(page->AudioTypesView()->Items()->Item(9)->Caption(), QStringLiteral(".wav"));
    // The picture types do not fit their list: it scrolls to the last one.
    page->show();
    // The list lays out when first painted; its bar follows the new range a turn later.
    QApplication::processEvents();
    QApplication::processEvents();
    QScrollBar* bar = page->ImageTypesView()->IconView()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
}

TEST_F(FileTypesFrame, ChecksComeFromTheSettingsAndGoBackOnLeaving) {
    PageEngine engine;
    TXQVFileTypes* types = engine.Ini()->GetFileTypes();
    types->SetWanted(QStringLiteral(".png"), true);
    types->SetVideo(false);
    host::Owned<TXQVFileTypesFrm> page(
        host::Construct<TXQVFileTypesFrm>(nullptr, static_cast<XCore::IXEngine*>(engine.Engine())));
    Tell<XLoom::TXDialogInitDataAspect>(page.get(), true);
    TXListItem* png = ItemOf(page->ImageTypesView(), QStringLiteral(".png"));
    TXListItem* bmp = ItemOf(page->ImageTypesView(), QStringLiteral(".bmp"));
    TXListItem* mov = ItemOf(page->VideoTypesView(), QStringLiteral(".mov"));
    ASSERT_TRUE(png && bmp && mov);
    EXPECT_TRUE(png->Checked());
    EXPECT_FALSE(bmp->Checked());
    EXPECT_TRUE(mov->Checked());
    EXPECT_TRUE(page->ImagesChk()->Checked());
    EXPECT_FALSE(page->VideoChk()->Checked());

    png->SetChecked(false);
    bmp->SetChecked(true);
    // The kind's switch goes off while its extensions stay checked, and the other way round.
    page->ImagesChk()->SetChecked(false);
    page->VideoChk()->SetChecked(true);
    // Only the page-update request writes.
    Tell<XLoom::TXDialogUpdateDataAspect>(page.get(), false);
    EXPECT_TRUE(types->Wanted(QStringLiteral(".png")));
    Tell<XLoom::TXDialogUpdatePageDataAspect>(page.get(), false);
    EXPECT_FALSE(types->Wanted(QStringLiteral(".png")));
    EXPECT_TRUE(types->Wanted(QStringLiteral(".bmp")));
    EXPECT_TRUE(types->Wanted(QStringLiteral(".jpg")));
    EXPECT_TRUE(types->Wanted(QStringLiteral(".mov")));
    EXPECT_FALSE(types->Images());
    EXPECT_TRUE(types->Video());
    EXPECT_TRUE(types->Audio());
    QStringList chosen;
    types->ListChosen(chosen);
    EXPECT_FALSE(chosen.contains(QStringLiteral(".jpg"))) << "the pictures are switched off";
    EXPECT_TRUE(chosen.contains(QStringLiteral(".mov")));
}

// A kind's switch shows partly checked while some of its types are not (the common sound
// types are checked, ".wav" is not); a click switches the kind off, the next one on again.
TEST_F(FileTypesFrame, AKindShowsPartlyCheckedWhenItsTypesDiffer) {
    PageEngine engine;
    host::Owned<TXQVFileTypesFrm> page(
        host::Construct<TXQVFileTypesFrm>(nullptr, static_cast<XCore::IXEngine*>(engine.Engine())));
    Tell<XLoom::TXDialogInitDataAspect>(page.get(), true);
    XLoom::TXCheckBox* audio = page->AudioChk();
    EXPECT_FALSE(ItemOf(page->AudioTypesView(), QStringLiteral(".wav"))->Checked());
    EXPECT_EQ(audio->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(audio->Checked());

    struct Step {
        const char* name;
        std::function<void()> act;
        Qt::CheckState shown;
        bool kindOn;
    };
    TXListView* sounds = page->AudioTypesView();
    const auto checkAll = [sounds](bool value) {
        for (int i = 0; i < sounds->Items()->Count(); ++i)
            sounds->Items()->Item(i)->SetChecked(value);
    };
    const Step steps[] = {
        {"EveryTypeChecked", [&] { checkAll(true); }, Qt::Checked, true},
        {"OneUnchecked", [&] { sounds->Items()->Item(9)->SetChecked(false); }, Qt::PartiallyChecked,
         true},
        {"ClickedOff", [&] { audio->click(); }, Qt::Unchecked, false},
        {"ATypeCheckedWhileOff", [&] { sounds->Items()->Item(9)->SetChecked(true); }, Qt::Unchecked,
         false},
        {"ClickedOnWithAllChecked", [&] { audio->click(); }, Qt::Checked, true},
        {"NoneChecked", [&] { checkAll(false); }, Qt::PartiallyChecked, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(audio->checkState(), step.shown);
        EXPECT_EQ(audio->Checked(), step.kindOn);
    }
    Tell<XLoom::TXDialogUpdatePageDataAspect>(page.get(), false);
    EXPECT_TRUE(engine.Ini()->GetFileTypes()->Audio());
}

// By keyboard alone: each list, reached by Tab, makes its first type current; Return and
// Enter press the window's default button and leave every type as it was; Space and a double
// click toggle the current type's check, and its kind's box follows.
TEST_F(FileTypesFrame, ReturnInAListPressesTheDefaultButtonSpaceToggles) {
    PageEngine engine;
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* page =
        host::Construct<TXQVFileTypesFrm>(nullptr, static_cast<XCore::IXEngine*>(engine.Engine()));
    layout->addWidget(page);
    auto* next = new QPushButton("Next", &window);
    next->setDefault(true);
    layout->addWidget(next);
    int pressed = 0;
    QObject::connect(next, &QPushButton::clicked, [&] { ++pressed; });
    Tell<XLoom::TXDialogInitDataAspect>(page, true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    enum class Act { Return, Enter, Space, DoubleClick };
    struct Row {
        const char* name;
        TXListView* view;
        XLoom::TXCheckBox* kind;
        bool moveRight; // to the second type, after the Tab into the list
        Act act;
    };
    const Row rows[] = {
        {"ImagesReturn", page->ImageTypesView(), page->ImagesChk(), false, Act::Return},
        {"VideoEnter", page->VideoTypesView(), page->VideoChk(), false, Act::Enter},
        {"AudioRightThenReturn", page->AudioTypesView(), page->AudioChk(), true, Act::Return},
        {"ImagesSpace", page->ImageTypesView(), page->ImagesChk(), false, Act::Space},
        {"AudioRightThenSpace", page->AudioTypesView(), page->AudioChk(), true, Act::Space},
        {"AudioDoubleClick", page->AudioTypesView(), page->AudioChk(), false, Act::DoubleClick},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.view->SetSelected(nullptr);
        page->ImagesChk()->setFocus();
        XLoom::TXGroupedIconView* icons = row.view->IconView();
        for (int tabs = 0; tabs < 8 && !icons->hasFocus(); ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(icons->hasFocus());
        ASSERT_EQ(row.view->Selected(), row.view->Items()->Item(0));
        if (row.moveRight)
            QTest::keyClick(icons, Qt::Key_Right);
        TXListItem* item = row.view->Selected();
        ASSERT_EQ(item, row.view->Items()->Item(row.moveRight ? 1 : 0));
        const bool was = item->Checked();
        const int pressedBefore = pressed;
        switch (row.act) {
        case Act::Return:
            QTest::keyClick(icons, Qt::Key_Return);
            break;
        case Act::Enter:
            QTest::keyClick(icons, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Act::Space:
            QTest::keyClick(icons, Qt::Key_Space);
            break;
        case Act::DoubleClick: {
            const QPoint at = icons->ItemRect(item).center();
            QTest::mouseClick(icons->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(icons->viewport(), Qt::LeftButton, {}, at);
            break;
        }
        }
        const bool key = row.act == Act::Return || row.act == Act::Enter;
        EXPECT_EQ(pressed - pressedBefore, key ? 1 : 0);
        EXPECT_EQ(item->Checked(), key ? was : !was);
        // The kind's box shows the check at once.
        bool all = true;
        for (int i = 0; i < row.view->Items()->Count(); ++i)
            all = all && row.view->Items()->Item(i)->Checked();
        EXPECT_EQ(row.kind->checkState(), all ? Qt::Checked : Qt::PartiallyChecked);
        if (!key)
            item->SetChecked(was);
    }
}

} // namespace
