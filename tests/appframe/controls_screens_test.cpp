// Pictures of the buttons and labels in both skins, in every draw state, written to
// build/screens/buttons_and_labels.png for people to look at.
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>

using namespace XLoom;

namespace {

// Lays controls out on a fixed grid in a form, renders that form under two skins and saves the two
// pictures side by side. The Gallery constructor runs one function per group of rows; they share
// row_, which places each new control and at the end gives the page its height. Render comes after
// that: it takes one picture with nothing focused, then gives each control listed in focused_ the
// focus in turn and paints it over its own place. No pixels are compared; the test checks that the
// window became active and that a file was saved.
constexpr int kCellWidth = 112, kRowHeight = 34, kLeft = 112, kTop = 16;

// A form with one row per kind of control and one column per draw state; the controls shown
// focused are listed, as only one control can hold the focus at a time.
class Gallery {
public:
    explicit Gallery(const QString& skin) : form_(skin), page_(&form_) {
        form_.setWindowTitle(QStringLiteral("Buttons and labels"));
        page_.setAutoFillBackground(true);
        menu_.addAction(QStringLiteral("Check pictures"));
        menu_.addAction(QStringLiteral("Check videos"));
        pushRow();
        splitRow();
        commandLinkRow();
        checkRow();
        radioRow();
        labelRows();
        // Runs after the row functions because it needs the final row_. Twelve rows give 16 + 12 *
        // 34 + 8 = 432 pixels of height, and six columns give 112 + 6 * 112 + 16 = 800 of width.
        const QSize pageSize(kLeft + 6 * kCellWidth + 16, kTop + row_ * kRowHeight + 8);
        // The form grows by its own margins and the page is shifted by them, so the grid keeps its
        // full size inside whatever room the skin reserves for a frame.
        const QMargins frame = form_.contentsMargins();
        form_.resize(pageSize.grownBy(frame));
        page_.setGeometry(QRect(QPoint(frame.left(), frame.top()), pageSize));
    }

    QImage Render() {
        form_.show();
        form_.activateWindow();
        // Focus has to have arrived before it can be cleared; without the wait it could land after
        // clearFocus and show up in the main picture.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
        // The first button takes the focus when the form is shown: the main picture shows
        // no control focused.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        // Nor a default button: the dialog made the first one its default.
        for (QPushButton* button : page_.findChildren<QPushButton*>())
            button->setDefault(false);
        // The menu stays open until the hide at the end, so the "Menu open" button is pictured in
        // that state.
        split_->DropDown();
        QApplication::processEvents();
        QImage picture = ui_testing::RenderPicture(&form_);
        QPainter painter(&picture);
        for (QWidget* w : focused_) {
            w->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            // mapTo turns the control's corner into form coordinates, so it lands on its unfocused
            // image. Drawing the window background first covers the old pixels, which would
            // otherwise show through.
            w->render(&painter, w->mapTo(&form_, QPoint(0, 0)), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
        menu_.hide();
        return picture;
    }

private:
    // The default width of 100 leaves a gap of 12 before the next column. A button in column 2 of
    // the first row goes to x = 112 + 2 * 112 = 336, y = 16; a label there gets y = 21.
    template <typename T> T* add(int column, const QString& caption, int width = kCellWidth - 12) {
        // No owner is passed, just page_ as the parent. Render depends on that parent when it
        // searches page_ for push buttons.
        auto* control = host::Construct<T>(nullptr, &page_);
        control->SetCaption(caption);
        // Labels stand level with the text of the buttons beside them.
        const int top = kTop + row_ * kRowHeight + (std::is_base_of_v<TXCustomLabel, T> ? 5 : 0);
        control->setGeometry(kLeft + column * kCellWidth, top, width, 25);
        return control;
    }
    // Built in column 0 like any label, then moved into the left margin: 12 + 100 = 112, just
    // where column 0 begins.
    void heading(const QString& text) {
        add<TXLabel>(0, text)->move(12, kTop + row_ * kRowHeight + 5);
    }
    // Normal, hot, pressed, disabled and focused: the columns of a row of buttons.
    template <typename T> void states(T* (Gallery::*make)(int, const QString&)) {
        (this->*make)(0, QStringLiteral("Normal"));
        (this->*make)(1, QStringLiteral("Hot"))->setAttribute(Qt::WA_UnderMouse, true);
        // A pressed button also has the pointer over it, so both states are set. The hover
        // attribute is set by hand as no real pointer is involved.
        T* pressed = (this->*make)(2, QStringLiteral("Pressed"));
        pressed->setAttribute(Qt::WA_UnderMouse, true);
        pressed->setDown(true);
        (this->*make)(3, QStringLiteral("Disabled"))->setEnabled(false);
        // The control is just remembered here; Render gives it the focus later.
        focused_ << (this->*make)(4, QStringLiteral("Focused"));
    }
    // states() takes a member of exactly this signature. add<T> has a third parameter, and its
    // default value is not part of its type, so each kind of control needs a small maker like this
    // one.
    TXButton* button(int column, const QString& caption) { return add<TXButton>(column, caption); }
    TXButton* splitButton(int column, const QString& caption) {
        TXButton* b = add<TXButton>(column, caption);
        b->SetStyle(bsSplitButton);
        b->SetDropDownMenu(&menu_);
        return b;
    }
    // Checked in each of the five states, so that the mark itself is seen hot, pressed, disabled
    // and focused.
    TXCheckBox* checkBox(int column, const QString& caption) {
        TXCheckBox* c = add<TXCheckBox>(column, caption);
        c->SetChecked(true);
        return c;
    }
    TXRadioButton* radio(int column, const QString& caption) {
        return add<TXRadioButton>(column, caption);
    }

    void pushRow() {
        heading(QStringLiteral("Push button"));
        states(&Gallery::button);
        // Has to come last in a row function: add() and heading() read row_ to find their place.
        ++row_;
    }
    void splitRow() {
        heading(QStringLiteral("Split button"));
        states(&Gallery::splitButton);
        // Render calls DropDown on split_ without a null check, so this assignment must stay in
        // the constructor's path.
        split_ = splitButton(5, QStringLiteral("Menu open"));
        ++row_;
    }
    void commandLinkRow() {
        heading(QStringLiteral("Command link"));
        // Columns 0 and 3 leave each link three cells, 336 pixels, for its longer text.
        for (auto [column, enabled] : {std::pair{0, true}, std::pair{3, false}}) {
            TXButton* link = add<TXButton>(column, QStringLiteral("Restore the files"));
            link->SetStyle(bsCommandLink);
            link->SetCommandLinkHint(QStringLiteral("Copies them into a folder you choose"));
            // Resized after the style and the hint are set, as the size hint is to cover both.
            link->resize(link->sizeHint());
            link->setEnabled(enabled);
        }
        // A link has a caption and a hint below it, so it takes the height of two rows.
        row_ += 2;
    }
    void checkRow() {
        heading(QStringLiteral("Check box"));
        states(&Gallery::checkBox);
        TXCheckBox* mixed = add<TXCheckBox>(5, QStringLiteral("Grayed"));
        mixed->setTristate(true);
        mixed->setCheckState(Qt::PartiallyChecked);
        ++row_;
        heading(QStringLiteral("Box at right"));
        add<TXCheckBox>(0, QStringLiteral("Unchecked"))->SetRightButton(true);
        TXCheckBox* right = add<TXCheckBox>(1, QStringLiteral("Checked"));
        right->SetRightButton(true);
        right->SetChecked(true);
        // The third box is mirrored through the layout direction instead of SetRightButton, so
        // both ways can be compared.
        TXCheckBox* rtl = add<TXCheckBox>(2, QStringLiteral("Right to left"));
        rtl->setLayoutDirection(Qt::RightToLeft);
        rtl->SetChecked(true);
        ++row_;
    }
    void radioRow() {
        heading(QStringLiteral("Radio button"));
        states(&Gallery::radio);
        // The five radio buttons of states() are left unchecked; this sixth cell adds the checked
        // look.
        add<TXRadioButton>(5, QStringLiteral("Checked"))->SetChecked(true);
        ++row_;
    }
    void labelRows() {
        heading(QStringLiteral("Labels"));
        add<TXLabel>(0, QStringLiteral("Plain label"));
        // The caption holds tags and an ampersand to show that they are drawn as plain text. Its
        // width of 224 covers columns 1 and 2, so the next label starts at column 3.
        add<TXLabel>(1, QStringLiteral("<b>Not bold</b> & Co"), 2 * kCellWidth);
        add<TXLabel>(3, QStringLiteral("Disabled label"))->setEnabled(false);
        TXLabel* mnemonic = add<TXLabel>(4, QStringLiteral("&Mnemonic"));
        mnemonic->SetShowAccelChar(true);
        ++row_;
        heading(QStringLiteral("Effect label"));
        auto* shadow = add<TXEffectLabel>(0, QStringLiteral("Select the card"));
        QFont big = shadow->font();
        big.setBold(true);
        // A size in pixels, unlike one in points, does not change with the screen's resolution.
        big.setPixelSize(18);
        shadow->setFont(big);
        shadow->SetShadowDistance(2);
        auto* dark = add<TXEffectLabel>(2, QStringLiteral("White on shadow"));
        dark->setFont(big);
        dark->SetFontColor(Qt::white);
        dark->SetShadowColor(host::TColor(0x000000));
        dark->SetShadowDistance(1);
        auto* disabled = add<TXEffectLabel>(4, QStringLiteral("Disabled"));
        disabled->setFont(big);
        disabled->SetShadowDistance(2);
        disabled->setEnabled(false);
        ++row_;
        heading(QStringLiteral("Ellipsis"));
        const QString path = QStringLiteral("/media/card/DCIM/100CANON/Holiday/IMG_0001.JPG");
        for (auto [column, mode, text] :
             {std::tuple{0, xepPathEllipsis, path},
              std::tuple{2, xepEndEllipsis, QStringLiteral("Recovered photos from the card")},
              std::tuple{4, xepWordEllipsis, QStringLiteral("Recovered photos from the card")}}) {
            TXLabel* label = add<TXLabel>(column, text);
            // With automatic sizing left on, the label could grow to its text and there would be
            // nothing to shorten. The fixed width of 152 stays within the two columns each sample
            // has.
            label->SetAutoSize(false);
            label->SetEllipsis(mode);
            label->resize(kCellWidth + 40, 20);
        }
        ++row_;
        heading(QStringLiteral("Wrapped"));
        TXLabel* wrapped = add<TXLabel>(
            0, QStringLiteral("Corvello finds the photos, videos and music that were deleted "
                              "from the card and copies them to a folder of your choice."));
        wrapped->SetAutoSize(false);
        wrapped->SetWordWrap(true);
        wrapped->SetEllipsis(xepEndEllipsis);
        // Exactly two lines high, measured with the label's own font, so a text that needs more
        // must end in an ellipsis on the second line.
        wrapped->resize(3 * kCellWidth - 12, 2 * QFontMetrics(wrapped->font()).height());
        ++row_;
        heading(QStringLiteral("Link label"));
        add<TXLinkLabel>(0, QStringLiteral("Visit our web site"), 2 * kCellWidth);
        TXLinkLabel* hot = add<TXLinkLabel>(2, QStringLiteral("Hovered link"), 2 * kCellWidth);
        // The link label is made hot by a real enter event, not by the attribute used for buttons.
        // sendEvent delivers it before returning, so an event on the stack will do.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(hot, &enter);
        add<TXLinkLabel>(4, QStringLiteral("Disabled link"))->setEnabled(false);
        ++row_;
    }

    // Must be declared before page_: members are destroyed in reverse order, so page_ leaves its
    // parent first. The other way round, the form would delete a child that is a member of this
    // class.
    ui_testing::SkinnedTestForm form_;
    QWidget page_;
    QMenu menu_;
    TXButton* split_ = nullptr;
    QList<QWidget*> focused_;
    int row_ = 0;
};

class ControlsScreens : public ui_testing::UiTest {};

TEST_F(ControlsScreens, ButtonsAndLabelsInBothSkins) {
    QList<QImage> pictures;
    for (const QString& skin : {SystemStyleName(), ProjectStyleName()}) {
        ASSERT_TRUE(SelectSkin(skin));
        // Lives for one pass of the loop, so the form is gone before the next skin is selected.
        Gallery gallery(skin);
        pictures << gallery.Render();
    }
    // The captions must stay in the order of the skins in the loop above, as pictures are matched
    // to them by position.
    const QString path = ui_testing::SaveScreen(
        ui_testing::SideBySide(pictures,
                               {"\"Windows\" skin", "Project skin \"" + ProjectStyleName() + "\""}),
        "buttons_and_labels");
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
