// The about dialog: its icon by the screen's resolution, the default title and version text
// or the caller's own, the window fitted to the text, the updates button shown on request
// and posting the news action, and the dialog shown and closed as a whole.
#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/composable_frame.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/dialogs/about_dialog.h"
#include "appframe/dialogs/about_product_frame.h"
#include "appframe/skin/skin_images.h"
#include "core/app/core_app.h"
#include "core/files/screen_metrics.h"
#include "core/messaging/aspects.h"
#include "host/owned.h"
#include "tests/appframe/dialogs/dialog_fixture.h"

#include <QCoreApplication>

using namespace XLoom;
using dialog_testing::WhenModal;

namespace {

// Tests the about window mostly without its dialog: Show sets the resolution, constructs the form
// and passes it the fixture's options, and the tests then read the controls back. The options
// belong to the fixture, so they outlive the form each test holds. Only the last test runs the
// whole dialog modally. Expected sizes are mostly relations between controls, so they do not
// depend on the font.
class AboutDialogTest : public dialog_testing::DialogTest {
protected:
    void TearDown() override {
        // The resolution is set through a free function and would outlast the test, so a case run
        // at 120 would otherwise change the tests after it.
        XCore::SetScreenResolution(96, 96);
        DialogTest::TearDown();
    }
    // The about window at Ppi, set up from Options.
    host::Owned<TXAboutFrm> Show(TXAboutDialogOptions* options, int ppi = 96) {
        // The resolution comes first so that the form is already constructed under it.
        XCore::SetScreenResolution(ppi, ppi);
        host::Owned<TXAboutFrm> form(host::Construct<TXAboutFrm>());
        form->ReadOptions(options);
        return form;
    }
    host::Owned<TXAboutDialogOptions> options{host::Construct<TXAboutDialogOptions>()};
};

// Returns the captions in the order of the composer's controls. Controls that are not labels are
// skipped, and captions are trimmed so padding spaces do not matter in comparisons.
QStringList LabelTexts(TXComposer* composer) {
    QStringList texts;
    for (QWidget* control : composer->Controls())
        if (auto* label = dynamic_cast<TXCustomLabel*>(control))
            texts << label->Caption().trimmed();
    return texts;
}

struct IconCase {
    const char* name;
    int ppi;
    bool withLarge; // the set holds "Application48"
    int pictureWidth;
    int shownSize;
};

class AboutIcon : public AboutDialogTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(AboutIcon, PickedByTheScreensResolution) {
    const IconCase& c = GetParam();
    QList<ui_testing::PictureRecipe> recipes{
        {QStringLiteral("Application"), {32, 32}, Qt::red},
        {QStringLiteral("Application16"), {16, 16}, Qt::green}};
    if (c.withLarge)
        recipes.append({QStringLiteral("Application48"), {48, 48}, Qt::blue});
    host::Owned<TXImagesBox> box(ui_testing::MakeImagesBox(QStringLiteral("AppImages"), recipes));
    // The set must be in place before Show, because the form is set up there and the icon is read
    // straight afterwards.
    KWSkin()->SetAppImages(box.get());
    host::Owned<TXAboutFrm> form = Show(options.get(), c.ppi);
    TXContainedImage* icon = form->ProductFrame->ProgramIcon;
    ASSERT_NE(icon->Image(), nullptr);
    EXPECT_EQ(icon->Image()->Width(), c.pictureWidth);
    EXPECT_EQ(icon->size(), QSize(c.shownSize, c.shownSize));
}

// At 96 the 48 pixel picture is passed over even though the set holds it. At 120 the control is 48
// square whether or not such a picture exists, so in the last row a 32 pixel wide picture sits in
// a 48 pixel control.
INSTANTIATE_TEST_SUITE_P(Rows, AboutIcon,
                         ::testing::Values(IconCase{"At96TheFirst", 96, true, 32, 32},
                                           IconCase{"At120TheLarge", 120, true, 48, 48},
                                           IconCase{"At120WithoutLargeTheFirst", 120, false, 32,
                                                    48}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutDialogTest, NoIconWhenTheSetIsEmpty) {
    KWSkin()->SetAppImages(nullptr);
    EXPECT_EQ(options->ProductOptions()->GetIcon(), nullptr);
    host::Owned<TXAboutFrm> form = Show(options.get());
    // A missing image object and an empty one both count as no icon.
    EXPECT_TRUE(!form->ProductFrame->ProgramIcon->Image() ||
                form->ProductFrame->ProgramIcon->Image()->IsEmpty());
}

TEST_F(AboutDialogTest, DefaultTextIsTitleAndVersionAndTheWindowFitsIt) {
    ui_testing::FakeLanguage language;
    // Supplies the word the version line begins with, so the expected text below does not depend
    // on a loaded language. It is set before the form is made.
    language.Set(0x8100117B, QStringLiteral("Version"));
    host::Owned<TXAboutFrm> form = Show(options.get());
    TXComposer* composer = form->ProductFrame->ProductComposer;
    const QStringList texts = LabelTexts(composer);
    // Stops here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Velmora Corvello"));
    EXPECT_EQ(texts[1], QStringLiteral("Version: ") + GetAppVersionText());
    // The title a line above the version; the frame ends below the text.
    const QList<QWidget*> labels = composer->Controls();
    // The added 1 lets the labels touch: a title at 0 with height 20 passes with the version at
    // 20, but not at 19.
    EXPECT_LT(labels[0]->y() + labels[0]->height(), labels[1]->y() + 1);
    EXPECT_GE(form->ProductFrame->height(), 80);
    // The pen's y is where composing ended, measured inside the group box, so adding the box's own
    // y gives the frame's height. With the box at 10 and the pen at 90 the frame would be 100
    // high.
    EXPECT_EQ(form->ProductFrame->height(),
              form->ProductFrame->GroupBox1->y() + composer->Pen().y());
    EXPECT_EQ(form->GetClientHeight(), form->ProductFrame->height() + form->ActionPanel->height());
    EXPECT_EQ(form->GetClientWidth(), 360);
}

TEST_F(AboutDialogTest, ProductTextReplacesTitleAndVersion) {
    // The text is given as a callback that builds it on the composer, from Reset to EndCompose,
    // and not as a string. The comparison below is against the full list of labels, so a leftover
    // title or version line would fail it.
    options->ProductText = std::make_shared<TXMethodComposable>([](IXComposer& composer) {
        composer.Reset()
            .Add(TXComposableLabel(QStringLiteral("Card Rescue")))
            .NewLine()
            .Add(TXComposableLabel(QStringLiteral("for damaged cards")))
            .NewLine()
            .Add(TXComposableLabel(QStringLiteral("build 7")))
            .NewLineLarge()
            .EndCompose();
    });
    host::Owned<TXAboutFrm> form = Show(options.get());
    EXPECT_EQ(LabelTexts(form->ProductFrame->ProductComposer),
              (QStringList{QStringLiteral("Card Rescue"), QStringLiteral("for damaged cards"),
                           QStringLiteral("build 7")}));
    EXPECT_EQ(form->GetClientHeight(), form->ProductFrame->height() + form->ActionPanel->height());
}

TEST_F(AboutDialogTest, UpdatesButtonOnlyOnRequest) {
    for (bool showUpdates : {false, true}) {
        SCOPED_TRACE(showUpdates);
        options->SetShowUpdates(showUpdates);
        host::Owned<TXAboutFrm> form = Show(options.get());
        // Reads the button's own flag. The form is only constructed and filled here, and isVisible
        // would be false for any child of a window that is not showing.
        EXPECT_EQ(!form->UpdatesBtn->isHidden(), showUpdates);
        EXPECT_FALSE(form->CloseBtn->isHidden());
        // Close keeps its place at the right edge either way.
        EXPECT_EQ(form->CloseBtn->geometry().right(), form->ActionPanel->width() - 6 - 1);
        // The updates button stands at the left edge, as wide as its caption needs, clear of
        // Close.
        if (showUpdates) {
            EXPECT_EQ(form->UpdatesBtn->x(), 6);
            EXPECT_GE(form->UpdatesBtn->width(), form->UpdatesBtn->sizeHint().width());
            // Because right() is the last pixel inside the button, this demands at least 6 free
            // pixels between the two buttons.
            EXPECT_LT(form->UpdatesBtn->geometry().right() + 6, form->CloseBtn->x());
        }
    }
}

struct ActionLog {
    QList<int> Actions;
    void Action(XCore::IXNotification* n) {
        if (auto* action = XCore::AspectOf<XCore::TXActionAspect>(n))
            Actions << action->Action;
    }
};

TEST_F(AboutDialogTest, UpdatesPostsTheNewsAction) {
    ActionLog log;
    XCore::TXAppEngine* engine = XCore::KWCoreApp()->Engine();
    engine->AddObserver(XCore::TXActionAspect::StaticClass(),
                        XCore::TXNotifyEvent(&log, &ActionLog::Action));
    options->SetShowUpdates(true);
    host::Owned<TXAboutFrm> form = Show(options.get());
    form->UpdatesBtn->click();
    EXPECT_EQ(log.Actions, QList<int>{}); // posted, not delivered at once
    // Runs the event loop once so that the posted action reaches the log.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.Actions, QList<int>{-210});
    // The engine belongs to the application and outlives this test, while the log is a local. Left
    // registered, the observer would point at a destroyed object.
    engine->RemoveObserver(XCore::TXActionAspect::StaticClass(),
                           XCore::TXNotifyEvent(&log, &ActionLog::Action));
}

TEST_F(AboutDialogTest, DialogShowsTheWindowAndCloseEndsItWithOne) {
    // The captions compared below come from the language, so it has to be loaded before the dialog
    // is made.
    ASSERT_TRUE(dialog_testing::LoadEnglishLanguage());
    host::Owned<TXAboutDialog> dialog(host::Construct<TXAboutDialog>());
    dialog->Options()->SetShowUpdates(true);
    QStringList seen;
    // Registered before Execute, which does not return until the window closes. Once the dialog is
    // modal, the second callback reads the captions and then clicks Close, which ends Execute with
    // 1.
    WhenModal([&] { return dialog->IsModal(); },
              [&] {
                  TXAboutFrm* form = dialog->TypedForm();
                  seen << form->windowTitle() << form->UpdatesBtn->Caption()
                       << form->CloseBtn->Caption();
                  form->CloseBtn->click();
              });
    EXPECT_EQ(dialog->Execute(), 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("About"), QStringLiteral("Check for Updates"),
                                 QStringLiteral("Close")}));
}

} // namespace
