// Pictures of a composed message above its Yes/No row, of every command row and of the
// panel kinds, in both skins, written to build/screens/ for people to look at.
#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/command_frame.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/controls/skin_panels.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace XLoom;

namespace {

// Each test hands BothSkins a function that builds a Form, fills its page and renders it.
// BothSkins runs it once per skin, then joins the pictures and saves them. The checks are few
// because the pictures are meant to be looked at.
class PanelsScreens : public ui_testing::UiTest {
protected:
    // The command rows take their button texts from the language, so every id they use needs an
    // entry here before a row is built.
    void SetUp() override {
        UiTest::SetUp();
        const std::pair<uint32_t, const char*> texts[] = {{kTextOK, "OK"},
                                                          {kTextClose, "Close"},
                                                          {kTextContinue, "Continue"},
                                                          {kTextYes, "Yes"},
                                                          {kTextNo, "No"},
                                                          {kTextStop, "Stop"},
                                                          {kTextBack, "Back"},
                                                          {kTextExit, "Exit"},
                                                          {kTextRun, "Run"},
                                                          {kTextOpenFolder, "Open folder"},
                                                          {kTextCancel, "Cancel"},
                                                          {kTextOpen, "Open"}};
        for (const auto& [id, text] : texts)
            language.Set(id, QString::fromLatin1(text));
    }

    // A form in Skin whose page (inside the frame) arranges its controls by their align.
    struct Form {
        // The form must stay declared before the page: the page needs its finished parent, and on
        // the way out it is destroyed first and leaves the form's child list. In the other order
        // the form would try to delete a page that is a member and not a heap object.
        explicit Form(const QString& skin, const QString& title) : form(skin), page(&form) {
            form.setWindowTitle(title);
            // The page lies over the form, so it paints its own window colour behind the controls.
            page.setAutoFillBackground(true);
            // No pointer is kept; a test that needs the layout gets it from the page with
            // AlignLayoutOf.
            new TXAlignLayout(&page);
        }
        // Takes the size of the page, not of the window, and adds the skin's frame around it, so
        // both skins show the same room for controls. With margins of 8, 30, 8 and 8, a page of
        // 420 by 140 gives a form of 436 by 178 and starts at (8, 30).
        void Size(QSize pageSize) {
            const QMargins frame = form.contentsMargins();
            form.resize(pageSize.grownBy(frame));
            page.setGeometry(QRect(QPoint(frame.left(), frame.top()), pageSize));
        }
        // Focus marks and the highlight of a default button depend on which window is active, so
        // both are removed to make the pictures repeatable. Events are processed once to let the
        // form appear and take focus, and again so that these changes are carried out before the
        // picture is taken.
        QImage Render() {
            form.show();
            QApplication::processEvents();
            // There is no focus widget when the application has no active window, hence the null
            // check.
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
            for (QPushButton* button : page.findChildren<QPushButton*>())
                button->setDefault(false);
            QApplication::processEvents();
            return ui_testing::RenderPicture(&form);
        }
        ui_testing::SkinnedTestForm form;
        QWidget page;
    };

    // The skin is selected before render is called, and render must build its controls anew each
    // time, since nothing is carried over from the first skin to the second. A failed save shows
    // as an empty path. Both checks let the test go on.
    QImage BothSkins(const std::function<QImage(const QString&)>& render, const QString& name) {
        QList<QImage> pictures;
        // This order must match the order of the two captions given to SideBySide.
        for (const QString& skin : {SystemStyleName(), ProjectStyleName()}) {
            EXPECT_TRUE(SelectSkin(skin));
            pictures << render(skin);
        }
        const QImage picture = ui_testing::SideBySide(
            pictures, {"\"Windows\" skin", "Project skin \"" + ProjectStyleName() + "\""});
        EXPECT_FALSE(ui_testing::SaveScreen(picture, name).isEmpty());
        return picture;
    }

    ui_testing::FakeLanguage language;
};

TEST_F(PanelsScreens, ComposedMessageAboveYesNo) {
    BothSkins(
        [](const QString& skin) {
            Form f(skin, QStringLiteral("Restore the files"));
            f.Size(QSize(420, 140));
            // The row keeps its own align at the edge of the page; the content panel, aligned to
            // the client area, gets what is left.
            auto* frame = TXCommandFrame::CreateScaled<TXCmdYesNo>(nullptr, &f.page, true);
            frame->setParent(&f.page);
            auto* content = host::Construct<TXPanel>(nullptr, &f.page);
            content->SetBevelOuter(bvNone);
            content->SetAlign(alClient);
            content->Skin()->SetSkinName(skin);
            frame->Skin()->SetSkinName(skin);
            // The composer is declared after the form, so it is destroyed first, while the labels
            // it lists still exist. It must also live until its Controls() are counted below.
            host::Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
            composer->BeginCompose(content, QPoint(16, 12), 1);
            // Two labels share the first line, then a label and a link share the second. That
            // makes the four controls checked after rendering; the line breaks add none.
            composer->SetSkin(skin)
                .Add(TXComposableLabel("The folder already holds 12 of the"))
                .Add(TXComposableLabel("photos."))
                .NewLine()
                .Add(TXComposableLabel("Restore them under new names?"))
                .Add(TXComposableLinkLabel("What happens?", -220));
            composer->NewLineLarge();
            frame->show();
            content->show();
            // The align rules are applied once more after everything has been added and shown, so
            // the message and the row have their final places before the picture.
            AlignLayoutOf(&f.page)->Realign();
            QImage picture = f.Render();
            EXPECT_EQ(composer->Controls().size(), 4);
            return picture;
        },
        QStringLiteral("composed_message"));
}

TEST_F(PanelsScreens, EveryCommandRow) {
    BothSkins(
        [](const QString& skin) {
            Form f(skin, QStringLiteral("Command rows"));
            // The rows are built without a parent and join the page one by one in the loop.
            const QList<TXCommandFrame*> rows = {
                host::Construct<TXCmdOK>(nullptr, nullptr, false),
                host::Construct<TXCmdClose>(nullptr, nullptr, false),
                host::Construct<TXCmdContinue>(nullptr, nullptr, false),
                host::Construct<TXCmdYesNo>(nullptr, nullptr, false),
                host::Construct<TXCmdStopContinue>(nullptr, nullptr, false),
                host::Construct<TXCmdBackExit>(nullptr, nullptr, false),
                host::Construct<TXCmdRunOpenFolderCancel>(nullptr, nullptr, false),
                host::Construct<TXCmdOpenOpenFolderCancel>(nullptr, nullptr, false)};
            // Paired with rows by index, so a new row needs its name at the same position.
            const QStringList names = {"OK",
                                       "Close",
                                       "Continue",
                                       "YesNo",
                                       "StopContinue",
                                       "BackExit",
                                       "RunOpenFolderCancel",
                                       "OpenOpenFolderCancel"};
            // The rows start right of the longest name.
            constexpr int kRowLeft = 170;
            int top = 0;
            for (int i = 0; i < rows.size(); ++i) {
                TXCommandFrame* row = rows[i];
                // Without an align the page's layout leaves the row where SetBounds puts it;
                // otherwise the rows would be stacked against an edge and lose their labels.
                row->SetAlign(alNone);
                // Qt hides a widget when it gets a new parent, so each row needs the show()
                // further down.
                row->setParent(&f.page);
                row->Skin()->SetSkinName(skin);
                auto* label = host::Construct<TXLabel>(nullptr, &f.page);
                label->SetCaption(names[i]);
                // The caption is set first, then the label is moved while keeping the size it has.
                label->SetBounds(QRect(QPoint(12, top + 10), label->size()));
                row->SetBounds(QRect(kRowLeft, top, 451, 35));
                row->show();
                label->show();
                top += 35;
            }
            // The page is sized last because its height follows from the rows: eight rows of 35
            // make 280, so the page becomes 621 by 284.
            f.Size(QSize(kRowLeft + 451, top + 4));
            return f.Render();
        },
        QStringLiteral("command_frames"));
}

TEST_F(PanelsScreens, PanelKinds) {
    BothSkins(
        [](const QString& skin) {
            Form f(skin, QStringLiteral("Panels"));
            f.Size(QSize(640, 430));
            // Does the steps that the panel kinds have in common and returns the control with its
            // own type, so that the caller can go on with setters that only this kind has.
            auto place = [&](auto* control, const QRect& bounds, const QString& caption) {
                control->Skin()->SetSkinName(skin);
                control->SetCaption(caption);
                control->SetBounds(bounds);
                control->show();
                return control;
            };
            QWidget* page = &f.page;
            place(host::Construct<TXPanel>(nullptr, page), QRect(12, 12, 140, 50),
                  QStringLiteral("Raised panel"));
            auto* lowered = place(host::Construct<TXPanel>(nullptr, page), QRect(164, 12, 140, 50),
                                  QStringLiteral("Lowered panel"));
            lowered->SetBevelOuter(bvLowered);
            auto* both = place(host::Construct<TXPanel>(nullptr, page), QRect(316, 12, 140, 50),
                               QStringLiteral("Two bevels"));
            // The inner bevel and the border width are set while the outer bevel stays at its
            // default, so the picture shows one bevel inside the other.
            both->SetBevelInner(bvLowered);
            both->SetBorderWidth(2);

            place(host::Construct<TXGroupBox>(nullptr, page), QRect(12, 76, 190, 80),
                  QStringLiteral("Group box"));
            auto* divider = place(host::Construct<TXGroupBox>(nullptr, page),
                                  QRect(214, 76, 190, 80), QStringLiteral("Divider"));
            divider->SetFrameStyle(xfsDivider);
            auto* none = place(host::Construct<TXGroupBox>(nullptr, page), QRect(416, 76, 190, 80),
                               QStringLiteral("No frame"));
            none->SetFrameStyle(xfsNone);
            // Picks the three group boxes out of the page's direct children by their type; the
            // plain panels fail the cast. Further group boxes would get a check box here only if
            // they were made before this loop.
            for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                auto* box = dynamic_cast<TXCustomGroupBox*>(child);
                if (!box)
                    continue;
                auto* check = host::Construct<TXCheckBox>(nullptr, box);
                check->Skin()->SetSkinName(skin);
                check->SetCaption(QStringLiteral("Pictures"));
                check->SetChecked(true);
                // Placed from the box's contents rectangle, so the check boxes show how far each
                // frame style pushes its contents in.
                check->setGeometry(box->contentsRect().left() + 8, box->contentsRect().top() + 8,
                                   150, 20);
            }

            int x = 12;
            // Each panel is 112 wide with a gap of 10, so they start at 12, 134, 256, 378 and 500,
            // and the last one ends at 612 within the page's 640.
            for (auto [shape, name] :
                 {std::pair{bsBox, "Box"}, std::pair{bsTopLine, "Top line"},
                  std::pair{bsBottomLine, "Bottom line"}, std::pair{bsLeftLine, "Left line"},
                  std::pair{bsRightLine, "Right line"}}) {
                auto* panel = place(host::Construct<TXSkinPanel>(nullptr, page),
                                    QRect(x, 170, 112, 44), QString::fromLatin1(name));
                // The panel gets the window colour, so that its bevel stands out and not its
                // surface.
                panel->SetColor(panel->palette().color(QPalette::Window));
                panel->SetBevelShape(shape);
                panel->SetBevelOuter(bvLowered);
                x += 122;
            }

            // The caption given to place is empty because a group panel shows its text in the
            // title bar. The title bar is a control of its own and needs its skin set separately
            // too.
            auto* group = place(host::Construct<TXGroupPanel>(nullptr, page),
                                QRect(12, 228, 200, 110), QString());
            group->ToolPanel()->SetCaption(QStringLiteral("Rolled out, checked"));
            group->ToolPanel()->Skin()->SetSkinName(skin);
            group->SetShowCheckBox(true);
            group->SetChecked(true);
            auto* rolled = place(host::Construct<TXGroupPanel>(nullptr, page),
                                 QRect(224, 228, 200, 110), QString());
            rolled->ToolPanel()->SetCaption(QStringLiteral("Rolled up"));
            rolled->ToolPanel()->Skin()->SetSkinName(skin);
            // Rolling up shrinks the panel to its title, which frees the space below it. The
            // opaque panel starts there at y 260 and ends at 338, level with the panel on the
            // left.
            rolled->SetRollUpState(true);
            auto* opaque = place(host::Construct<TXIGroupPanel>(nullptr, page),
                                 QRect(224, 260, 200, 78), QString());
            opaque->ToolPanel()->SetCaption(QStringLiteral("Opaque group panel"));
            opaque->ToolPanel()->Skin()->SetSkinName(skin);

            auto* scroll = host::Construct<TXScrollBox>(nullptr, page);
            scroll->Skin()->SetSkinName(skin);
            scroll->SetBounds(QRect(436, 228, 190, 110));
            // The contents are 300 high in a box of 110, so the picture shows a vertical scroll
            // bar and cut-off labels.
            scroll->widget()->resize(170, 300);
            for (int i = 0; i < 8; ++i) {
                auto* label = host::Construct<TXLabel>(nullptr, scroll->widget());
                label->SetCaption(QStringLiteral("Found file %1.jpg").arg(i + 1));
                label->SetBounds(QRect(QPoint(8, 6 + 24 * i), label->size()));
            }
            scroll->show();
            auto* scrollCaption = host::Construct<TXLabel>(nullptr, page);
            scrollCaption->SetCaption(QStringLiteral("Scroll box"));
            scrollCaption->SetBounds(QRect(QPoint(436, 344), scrollCaption->size()));
            scrollCaption->show();

            auto* title = host::Construct<TXSkinPanel>(nullptr, page);
            title->Skin()->SetSkinName(skin);
            title->SetCaption(QStringLiteral("Caption inset by its title border"));
            title->SetAlignment(Qt::AlignLeft);
            // The left title border moves the caption in from the panel's edge, which is visible
            // only because the caption is aligned to the left.
            title->TitleBorder()->SetLeft(16);
            title->SetBevelShape(bsTopLine);
            title->SetColor(title->palette().color(QPalette::Window));
            title->SetBounds(QRect(12, 370, 400, 40));
            title->show();
            return f.Render();
        },
        QStringLiteral("panels"));
}

} // namespace
