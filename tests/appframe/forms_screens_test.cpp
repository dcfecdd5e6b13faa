// Pictures of a skinned form and of the four kinds of message box, with and without their
// check box, in both skins, written to build/screens/ for people to look at.
#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/forms/message_box.h"
#include "appframe/forms/skinned_form.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>

using namespace XLoom;

// A skinned form of the older family with a few controls and a button row.
class SampleForm : public TXForm {
    // Makes the form a class of the program's own type system, paired with X_DEFINE_CLASS below.
    X_OBJECT(SampleForm, TXForm)
protected:
    using TXForm::TXForm;
    // Fills the form with a layout, a button row, a wrapped text and a check box; the tests only
    // create the form and give it a size.
    void InitializeForm() override {
        setWindowTitle(QStringLiteral("Restore options"));
        new TXAlignLayout(this);
        auto* row = TXCommandFrame::CreateScaled<TXCmdClose>(this, this, true);
        row->show();
        // The form serves as owner and as parent. It is both a component and a widget, and the
        // casts pick the base that each argument needs.
        auto* text = host::Construct<TXLabel>(static_cast<host::Component*>(this),
                                              static_cast<QWidget*>(this));
        text->SetWordWrap(true);
        text->SetCaption(QStringLiteral(
            "Restored files go into the folder below. Files that are there already are "
            "never replaced: a restored copy gets a new name."));
        text->SetAlign(alTop);
        text->SetAlignWithMargins(true);
        text->SetMargins({16, 16, 16, 8});
        text->SetBounds(QRect(0, 0, 10, 48));
        text->show();
        auto* box = host::Construct<TXCheckBox>(static_cast<host::Component*>(this),
                                                static_cast<QWidget*>(this));
        box->SetCaption(QStringLiteral("Keep the folder structure of the card"));
        box->SetChecked(true);
        box->SetAlign(alTop);
        box->SetAlignWithMargins(true);
        box->SetMargins({16, 4, 16, 4});
        // The box starts at y = 100, below the text's 0 to 48. Its height comes from the size
        // hint, so it follows the font and style in use instead of a fixed number.
        box->SetBounds(QRect(0, 100, 10, box->sizeHint().height()));
        box->show();
    }
};
X_DEFINE_CLASS(SampleForm)

namespace {

class FormsScreens : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The casts give the pairs one common type, which the braced list in a range-for needs.
        // The texts are set before a test builds any form with buttons.
        for (auto [id, text] :
             {std::pair{uint32_t(kTextYes), "Yes"}, std::pair{uint32_t(kTextNo), "No"},
              std::pair{uint32_t(kTextOK), "OK"}, std::pair{uint32_t(kTextCancel), "Cancel"},
              std::pair{uint32_t(kTextClose), "Close"},
              std::pair{uint32_t(kTextDontShowAgain), "Do not show this message again"}})
            language.Set(id, QString::fromLatin1(text));
    }
    ui_testing::FakeLanguage language;
};

// The order matters: the sheet of the skinned form takes its labels from [0] and [1], in the order
// its pictures were made.
QStringList Skins() {
    return {SystemStyleName(), ProjectStyleName()};
}

QString SkinLabel(const QString& skin) {
    return skin == SystemStyleName() ? QStringLiteral("\"Windows\" skin")
                                     : "Project skin \"" + skin + "\"";
}

// The form shown, without focus marks, painted into a picture.
QImage Render(QWidget* form) {
    form->show();
    QApplication::processEvents();
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    QApplication::processEvents();
    return ui_testing::RenderPicture(form);
}

// Sheets one under the other on the neutral ground.
QImage Stack(const QList<QImage>& sheets) {
    int width = 0, height = 0;
    for (const QImage& s : sheets) {
        width = std::max(width, int(s.width()));
        height += s.height();
    }
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before drawing; areas that no sheet
    // covers would otherwise show garbage.
    out.fill(QColor(0xD8, 0xDC, 0xE0));
    QPainter painter(&out);
    int y = 0;
    for (const QImage& s : sheets) {
        painter.drawImage(0, y, s);
        y += s.height();
    }
    return out;
}

TEST_F(FormsScreens, SkinnedForm) {
    QList<QImage> pictures;
    for (const QString& skin : Skins()) {
        // An assertion, because a picture made after a failed selection would carry the wrong
        // label.
        ASSERT_TRUE(SelectSkin(skin));
        host::Owned<SampleForm> form(host::Construct<SampleForm>(nullptr, nullptr));
        // The form has a skin of its own besides the selected one, so the name is set on both.
        form->Skin()->SetSkinName(skin);
        form->SetClientSize(QSize(420, 150));
        pictures << Render(form.get());
    }
    const QImage sheet =
        ui_testing::SideBySide(pictures, {SkinLabel(Skins()[0]), SkinLabel(Skins()[1])});
    // The test checks that a file name comes back, not how the picture looks.
    EXPECT_FALSE(ui_testing::SaveScreen(sheet, QStringLiteral("skinned_form")).isEmpty());
}

struct BoxKind {
    const char* label;
    int icon;
    const char* text;
    TXCommandFrameClass frame;
    // Has to be the tag of a button that the frame beside it really makes: 7 goes with the Yes/No
    // row, 1 with the OK and Close rows.
    int defaultTag;
};

// The texts differ in shape: one has an ampersand, which Qt can read as a shortcut mark, one has a
// line break, and their lengths vary.
const BoxKind kKinds[] = {
    {"Error", kIconError, "The folder \"Photos & Videos\" cannot be written.",
     &MakeCommandFrame<TXCmdOK>, 1},
    {"Question", kIconQuestion, "Stop the scan?\nThe files found so far stay in the list.",
     &MakeCommandFrame<TXCmdYesNo>, 7},
    {"Warning", kIconWarning, "The card is almost full. Restore the files onto another disk.",
     &MakeCommandFrame<TXCmdOK>, 1},
    {"Information", kIconInformation, "12 files were restored.", &MakeCommandFrame<TXCmdClose>, 1},
};

// Builds one row for each skin and one picture for each kind, so two skins and four kinds give
// eight boxes on one sheet.
void MessageBoxSheet(bool withCheckBox, const QString& name) {
    QList<QImage> rows;
    for (const QString& skin : Skins()) {
        // The skin is chosen before any box of the row is built. Unlike the sample form, the boxes
        // are given no skin name here.
        EXPECT_TRUE(SelectSkin(skin));
        QList<QImage> pictures;
        QStringList labels;
        for (const BoxKind& kind : kKinds) {
            TXMessageBoxParams params;
            params.Text = QString::fromUtf8(kind.text);
            params.Caption = QStringLiteral("Corvello");
            params.Icon = kind.icon;
            params.FrameClass = kind.frame;
            params.DefaultTag = kind.defaultTag;
            params.WithCheckBox = withCheckBox;
            // The question links tag 6 while its default is 7, so the two settings fall on
            // different tags. The other kinds pass -1.
            params.LinkedButtonTag = kind.icon == kIconQuestion ? 6 : -1;
            host::Owned<TXMessageBoxForm> form(BuildMessageBox(params));
            pictures << Render(form.get());
            labels << SkinLabel(skin) + ": " + kind.label;
        }
        rows << ui_testing::SideBySide(pictures, labels);
    }
    EXPECT_FALSE(ui_testing::SaveScreen(Stack(rows), name).isEmpty());
}

TEST_F(FormsScreens, MessageBoxes) {
    MessageBoxSheet(false, QStringLiteral("message_boxes"));
}

// Uses another file name than the test above, so neither sheet overwrites the other.
TEST_F(FormsScreens, MessageBoxesWithCheckBox) {
    MessageBoxSheet(true, QStringLiteral("message_boxes_check"));
}

} // namespace
