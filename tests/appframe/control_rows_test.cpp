// A form's client area built from rows: each row's control comes back typed, stands where
// the row says (plain Qt widgets too, kept by their anchors), shows the row's caption in the
// current language, widens in a button row only where its caption needs it, and the Tab key
// meets the controls in reading order whatever order they were made in.
#include "appframe/controls/buttons.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/client_area.h"
#include "appframe/forms/control_rows.h"
#include "appframe/lists/list_view.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/layout_check.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>

#include <memory>
#include <type_traits>

using namespace XLoom;

namespace {

constexpr uint32_t kChooseText = 0x8200F001;

// The widgets Tab reaches from First, once round the window.
QList<QWidget*> TabRound(QWidget* first) {
    QList<QWidget*> seen;
    for (QWidget* w = first; w && !seen.contains(w); w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(first->window()) &&
            w != first->window())
            seen << w;
    return seen;
}

class ControlRows : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        Language.Set(kChooseText, QStringLiteral("Choose"));
        window = std::make_unique<QDialog>();
        area = ClientAreaOf(window.get());
        area->SetDesignSize({300, 200});
    }
    // The controls go while the skins they were made with still stand.
    void TearDown() override {
        window.reset();
        AppUiTest::TearDown();
    }
    ui_testing::FakeLanguage Language;
    std::unique_ptr<QDialog> window;
    TXClientArea* area = nullptr;
    TXControlRows rows{nullptr};
};

TEST_F(ControlRows, HandBackTypedControlsWhereTheRowsSay) {
    auto* box = rows.Add<TXGroupBox>(
        area, {"Box", {8, 8, 284, 120}, alNone, akLeft | akTop | akRight, kChooseText});
    auto* edit = rows.Add<QLineEdit>(
        box, {"NameEdit", {12, 24, 200, kEditHeight}, alNone, akLeft | akTop | akRight});
    auto* list = rows.Add<TXListView>(area, {"List", {0, 0, 0, 60}, alBottom});
    static_assert(std::is_same_v<decltype(edit), TXPlainControl<QLineEdit>*>);
    static_assert(std::is_same_v<decltype(box), TXGroupBox*>);
    rows.SetCaptions();

    EXPECT_EQ(box->Caption(), "Choose");
    EXPECT_EQ(edit->parentWidget(), box);
    EXPECT_EQ(edit->objectName(), "NameEdit");
    EXPECT_EQ(edit->geometry(), QRect(12, 24, 200, kEditHeight));
    EXPECT_EQ(list->geometry(), QRect(0, 140, 300, 60));
    ASSERT_EQ(rows.Built().size(), 3u);
    EXPECT_EQ(rows.Built()[1].Control, edit);
    EXPECT_EQ(rows.Built()[1].Parent, box);

    // The plain edit keeps its anchors through the layout like the program's controls.
    window->show();
    window->resize(400, 200);
    EXPECT_EQ(edit->width(), 300);
    EXPECT_EQ(list->geometry(), QRect(0, 140, 400, 60));

    // A change of language sets every row's caption again.
    Language.Set(kChooseText, QStringLiteral("Pick one"));
    rows.SetCaptions();
    EXPECT_EQ(box->Caption(), "Pick one");
    EXPECT_TRUE(testing_support::LayoutIsClean(window.get()));
}

TEST_F(ControlRows, AButtonRowWidensACutCaptionAndKeepsTheOrder) {
    auto* panel = rows.Add<TXPanel>(area, {"Row", {0, 168, 300, 32}, alBottom});
    TXButtonRow* row = rows.AddButtonRow(panel);
    TXButton* ok = row->Add({"OKBtn", ButtonAt(136, 5), alNone, akTop | akRight, "OK"});
    TXButton* cancel = row->Add({"CancelBtn", ButtonAt(217, 5), alNone, akTop | akRight, "Cancel"});
    rows.SetCaptions();
    EXPECT_EQ(ok->geometry(), QRect(136, 5, 75, 23));
    EXPECT_EQ(cancel->geometry(), QRect(217, 5, 75, 23));

    // A long translation: the button grows to the left, its neighbour moves left with it.
    cancel->SetCaption(QStringLiteral("Cancel the whole operation now"));
    row->Arrange();
    EXPECT_EQ(cancel->geometry().right(), 291);
    EXPECT_GT(cancel->width(), 75);
    EXPECT_EQ(ok->geometry().right(), cancel->x() - 7);
    EXPECT_EQ(ok->width(), 75);
    window->show();
    EXPECT_TRUE(testing_support::LayoutIsClean(window.get()));

    // Arranged again in a wider window, the row still ends at the right edge.
    window->resize(500, 200);
    cancel->SetCaption(QStringLiteral("Cancel"));
    row->Arrange();
    EXPECT_EQ(cancel->geometry(), QRect(417, 5, 75, 23));
    EXPECT_EQ(ok->geometry(), QRect(336, 5, 75, 23));
}

TEST_F(ControlRows, TabFollowsTheReadingOrder) {
    // Made out of reading order: the button right of the edit first, the box below them
    // before the edit.
    auto* next =
        rows.Add<TXButton>(area, {"NextBtn", ButtonAt(200, 8), alNone, akLeft | akTop, "Next"});
    auto* box =
        rows.Add<TXGroupBox>(area, {"Box", {8, 40, 284, 150}, alNone, akLeft | akTop, "Box"});
    auto* edit = rows.Add<QLineEdit>(area, {"Edit", {8, 8, 180, kEditHeight}});
    auto* list = rows.Add<TXListView>(box, {"List", {12, 60, 260, 80}});
    auto* check = rows.Add<TXCheckBox>(
        box, {"Check", {12, 24, 200, kCheckHeight}, alNone, akLeft | akTop, "Check"});
    auto* combo = rows.Add<QComboBox>(box, {"Combo", {12 + 200, 24, 60, kEditHeight}});
    rows.SetTabOrder();
    window->show();

    const QList<QWidget*> chain = rows.TabChain();
    ASSERT_GE(chain.size(), 5);
    EXPECT_EQ(chain.mid(0, 4), (QList<QWidget*>{edit, next, check, combo}));
    // The list takes no focus itself: its views do, at its place.
    for (QWidget* view : chain.mid(4))
        EXPECT_TRUE(list->isAncestorOf(view));
    const QList<QWidget*> round = TabRound(edit);
    ASSERT_GE(round.size(), 5);
    EXPECT_EQ(round.mid(0, 4), chain.mid(0, 4));
    EXPECT_TRUE(list->isAncestorOf(round[4]));
}

} // namespace
