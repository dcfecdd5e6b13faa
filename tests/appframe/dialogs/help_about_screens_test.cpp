// Pictures of the help window (the English help document) and of the about window (with
// and without the updates button), in both skins, written to build/screens/.
#include "appframe/controls/buttons.h"
#include "appframe/dialogs/about_form.h"
#include "appframe/dialogs/help_form.h"
#include "appframe/forms/client_area.h"
#include "appframe/language/language.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/container/stream_object.h"
#include "core/files/screen_metrics.h"
#include "host/owned.h"
#include "host/stream.h"
#include "tests/appframe/dialogs/dialog_fixture.h"

#include <QApplication>

using namespace XLoom;

namespace {

// Takes the title, the temporary home and the shell recorder from the shared fixture; the tests
// differ only in which window they paint.
class HelpAboutScreens : public dialog_testing::DialogTest {};

// The order matters: pictures and labels follow it, and the about test takes the last entry as the
// project skin.
QStringList Skins() {
    return {SystemStyleName(), ProjectStyleName()};
}

QString SkinLabel(const QString& skin) {
    return skin == SystemStyleName() ? QStringLiteral("\"Windows\" skin")
                                     : "Project skin \"" + skin + "\"";
}

// The form shown, without focus marks, painted into a picture.
QImage Render(TXCustomForm* form, const QString& skin) {
    // The skin is set before the form is shown, so the first layout already has the right frame.
    // The first round of events lets the window open and settle its focus; the second repaints it
    // once the focus is cleared.
    form->Skin()->SetSkinName(skin);
    form->show();
    QApplication::processEvents();
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    QApplication::processEvents();
    return ui_testing::RenderPicture(form);
}

TEST_F(HelpAboutScreens, HelpWindow) {
    ASSERT_TRUE(dialog_testing::LoadEnglishLanguage());
    host::Owned<XCore::TXStreamObject> document(host::Construct<XCore::TXStreamObject>());
    // The document is stored in the language as a binary under this name, so the English language
    // has to be loaded first. The extension passed below selects the format to read.
    host::MemoryStream help(GlobalLg()->GetBinary(QStringLiteral("kvthelp")));
    ASSERT_TRUE(document->LoadFromStream(QStringLiteral(".rtf"), &help));
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : Skins()) {
        // The skin is selected for the program before the form is made, and Render then sets it on
        // the form too.
        ASSERT_TRUE(SelectSkin(skin));
        host::Owned<TXHelpFrm> form(host::Construct<TXHelpFrm>());
        host::Owned<TXHelpDialogOptions> options(host::Construct<TXHelpDialogOptions>());
        form->ReadOptions(options.get());
        form->ReadData(document.get());
        pictures << Render(form.get(), skin);
        // The document and the button keep their places inside the frame the skin paints.
        const TXClientArea* client = form->ClientArea();
        // The skin's frame takes its space from the window, and the client area must fill exactly
        // what is left. Positions below are relative to that area.
        EXPECT_EQ(client->geometry(), form->contentsRect());
        EXPECT_EQ(form->HelpRichEdit->geometry(), QRect(8, 8, 568, 367));
        // The button keeps 8 pixels to the right and bottom edges of the client area, whatever the
        // frame's size.
        EXPECT_EQ(form->CloseBtn->geometry().bottomRight(),
                  client->rect().bottomRight() - QPoint(8, 8));
        labels << SkinLabel(skin);
    }
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels),
                                        QStringLiteral("help_dialog"))
                     .isEmpty());
}

// Paints two skins with and without the updates button, which gives four pictures, and adds a
// fifth at a higher resolution.
TEST_F(HelpAboutScreens, AboutWindow) {
    ASSERT_TRUE(dialog_testing::LoadEnglishLanguage());
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : Skins()) {
        ASSERT_TRUE(SelectSkin(skin));
        for (bool showUpdates : {true, false}) {
            host::Owned<TXAboutDialogOptions> options(host::Construct<TXAboutDialogOptions>());
            options->SetShowUpdates(showUpdates);
            host::Owned<TXAboutFrm> form(host::Construct<TXAboutFrm>());
            form->ReadOptions(options.get());
            pictures << Render(form.get(), skin);
            labels << SkinLabel(skin) + (showUpdates ? QString() : QStringLiteral(", no updates"));
        }
    }
    // At 120 dots per inch, with the large icon.
    XCore::SetScreenResolution(120, 120);
    host::Owned<TXAboutDialogOptions> options(host::Construct<TXAboutDialogOptions>());
    options->SetShowUpdates(true);
    host::Owned<TXAboutFrm> form(host::Construct<TXAboutFrm>());
    form->ReadOptions(options.get());
    // Set back once the form has been built and has read its options, so the form keeps the sizes
    // it took at 120 while whatever is made later sees 96 again.
    XCore::SetScreenResolution(96, 96);
    // The project skin is the last one the loop selected, so it is still the program's skin here.
    pictures << Render(form.get(), Skins().last());
    labels << QStringLiteral("120 dpi");
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels),
                                        QStringLiteral("about_dialog"))
                     .isEmpty());
}

} // namespace
