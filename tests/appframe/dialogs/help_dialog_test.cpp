// The help dialog: it shows the help document of the English language (rewound, so every
// showing starts from its beginning), an empty document without one, the caption of its
// options or the default one, closes on Escape, and opens only web and mail links clicked with
// the left button.
#include "appframe/controls/buttons.h"
#include "appframe/dialogs/help_dialog.h"
#include "appframe/language/language.h"
#include "host/owned.h"
#include "host/stream.h"
#include "tests/appframe/dialogs/dialog_fixture.h"
#include "tests/appframe/richedit/rich_edit_fixtures.h"

#include <QApplication>
#include <QTest>

using namespace XLoom;
using dialog_testing::WhenModal;

namespace {

// Adds nothing of its own; the recorder Opened of the shared fixture is what the link tests check.
class HelpDialogTest : public dialog_testing::DialogTest {};

// A copy of the window's texts, taken while it is open so that they can be checked after Execute
// has returned.
struct Showing {
    QString caption;
    QString text;
    QString closeCaption;
};

// Executes Dialog, notes what its window shows and ends it with its Close button.
template <typename Dialog> int ExecuteAndClose(Dialog* dialog, Showing& seen) {
    WhenModal([dialog] { return dialog->IsModal(); },
              [dialog, &seen] {
                  TXHelpFrm* form = dialog->TypedForm();
                  // Read before the click, because the click ends the showing and the form need
                  // not exist afterwards.
                  seen = {form->windowTitle(), form->HelpRichEdit->toPlainText(),
                          form->CloseBtn->Caption()};
                  form->CloseBtn->click();
              });
    return dialog->Execute();
}

// Shows the same dialog twice and moves the stream to its end before each showing. A dialog that
// read from the current position would show nothing, so the expected first words prove the rewind
// both times.
TEST_F(HelpDialogTest, ShowsTheHelpDocumentOfTheEnglishLanguageFromItsStart) {
    ASSERT_TRUE(dialog_testing::LoadEnglishLanguage());
    host::Owned<TXHelpDialog> dialog(host::Construct<TXHelpDialog>());
    host::MemoryStream help(GlobalLg()->GetBinary(QStringLiteral("kvthelp")));
    ASSERT_TRUE(dialog->Data()->LoadFromStream(QStringLiteral(".rtf"), &help));
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        // Left at its end, as a caller that wrote the document leaves it.
        dialog->Data()->DataStream()->Seek(0, host::SeekOrigin::End);
        Showing seen;
        EXPECT_EQ(ExecuteAndClose(dialog.get(), seen), 1);
        EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Getting your photos back")))
            << seen.text.toStdString();
        EXPECT_EQ(seen.caption, QStringLiteral("Help"));
        EXPECT_EQ(seen.closeCaption, QStringLiteral("Close"));
    }
}

// Escape pressed in the document, where the focus stands, closes the help as Close does.
TEST_F(HelpDialogTest, EscapeInTheDocumentClosesIt) {
    ASSERT_TRUE(dialog_testing::LoadEnglishLanguage());
    host::Owned<TXHelpDialog> dialog(host::Construct<TXHelpDialog>());
    bool closed = false;
    WhenModal([&] { return dialog->IsModal(); },
              [&] {
                  TXHelpFrm* form = dialog->TypedForm();
                  // The window's keys reach its cancel button only while it is active.
                  form->activateWindow();
                  EXPECT_TRUE(QTest::qWaitForWindowActive(form));
                  form->HelpRichEdit->setFocus();
                  QTest::keyClick(form->HelpRichEdit, Qt::Key_Escape);
                  // Lets the key press take effect before the window's visibility is read.
                  QApplication::processEvents();
                  closed = !form->isVisible();
                  // If Escape did nothing, the button still ends the modal loop, so the test fails
                  // on the flag instead of hanging. The result is 1 either way, and only the flag
                  // tells the two apart.
                  if (!closed)
                      form->CloseBtn->click();
              });
    EXPECT_EQ(dialog->Execute(), 1);
    EXPECT_TRUE(closed);
}

// Covers two cases: a help dialog whose document was never filled, and the base dialog that has no
// data object. Both must open, show no text and close with 1.
TEST_F(HelpDialogTest, ShowsAnEmptyDocumentWithoutOne) {
    ASSERT_TRUE(dialog_testing::LoadEnglishLanguage());
    // The text starts as "unset", so an empty text afterwards shows that the window was really
    // read.
    Showing seen{{}, QStringLiteral("unset"), {}};
    host::Owned<TXHelpDialog> unfilled(host::Construct<TXHelpDialog>());
    EXPECT_EQ(ExecuteAndClose(unfilled.get(), seen), 1);
    EXPECT_EQ(seen.text, QString());
    // A dialog without a data object at all.
    seen.text = QStringLiteral("unset");
    host::Owned<TXCustomHelpDialog> bare(host::Construct<TXCustomHelpDialog>());
    EXPECT_EQ(ExecuteAndClose(bare.get(), seen), 1);
    EXPECT_EQ(seen.text, QString());
}

// An empty caption gives the language's "Help", and a given one is shown unchanged. The same form
// reads both in turn, so the second caption must replace the first.
TEST_F(HelpDialogTest, CaptionOfTheOptionsElseTheDefault) {
    ASSERT_TRUE(dialog_testing::LoadEnglishLanguage());
    host::Owned<TXHelpFrm> form(host::Construct<TXHelpFrm>());
    host::Owned<TXHelpDialogOptions> options(host::Construct<TXHelpDialogOptions>());
    for (const auto& [given, shown] :
         {std::pair{QString(), QStringLiteral("Help")},
          std::pair{QStringLiteral("Licence agreement"), QStringLiteral("Licence agreement")}}) {
        options->SetCaption(given);
        form->ReadOptions(options.get());
        EXPECT_EQ(form->windowTitle(), shown);
    }
}

// One click on a link: the address, the mouse button, and the address that must reach the shell
// opener.
struct LinkCase {
    const char* name;
    const char* url;
    TXMouseButton button;
    const char* opened; // "" when nothing may be opened
};

class HelpLinks : public HelpDialogTest, public ::testing::WithParamInterface<LinkCase> {};

// Calls the form's click handler directly, without showing the window, so each row tests only the
// decision whether to open.
TEST_P(HelpLinks, OpensOnlyWebAndMailLinksClickedWithTheLeftButton) {
    const LinkCase& c = GetParam();
    host::Owned<TXHelpFrm> form(host::Construct<TXHelpFrm>());
    form->HelpRichEditURLClick(form->HelpRichEdit, QString::fromLatin1(c.url), c.button);
    // An empty string in the row becomes an empty list, so the check also fails if a refused link
    // was opened.
    const QStringList expected =
        *c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList{};
    EXPECT_EQ(Opened, expected);
}

// The web address appears with three buttons, so only the button can explain the different
// results. The last two rows use the left button, so there only the kind of address can.
INSTANTIATE_TEST_SUITE_P(
    Rows, HelpLinks,
    ::testing::Values(
        LinkCase{"WebAddress", "https://example.com/help", mbLeft, "https://example.com/help"},
        LinkCase{"MailAddress", "mailto:help@example.com", mbLeft, "mailto:help@example.com"},
        LinkCase{"RightButton", "https://example.com/help", mbRight, ""},
        LinkCase{"MiddleButton", "https://example.com/help", mbMiddle, ""},
        LinkCase{"LocalFile", "file:///etc/passwd", mbLeft, ""},
        LinkCase{"Script", "javascript:alert(1)", mbLeft, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes the whole way from a real mouse click on the text to the opener, where the rows above start
// at the handler.
TEST_F(HelpDialogTest, ClicksOnALinkInTheWindow) {
    host::Owned<TXHelpFrm> form(host::Construct<TXHelpFrm>());
    host::Owned<XCore::TXStreamObject> document(host::Construct<XCore::TXStreamObject>());
    // A minimal document with one hyperlink field: the reader sees "Read Support online." and only
    // "Support" carries the address.
    host::MemoryStream rtf(QByteArray(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\fs24 Read "
        "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/help\"}{\\fldrslt Support}}"
        " online.\\par}"));
    ASSERT_TRUE(document->LoadFromStream(QStringLiteral(".rtf"), &rtf));
    form->ReadData(document.get());
    form->show();
    // The window must be on screen before a character's position can be asked for and clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TXRichEdit* edit = form->HelpRichEdit;
    // Two characters past the start of "Support" lands inside the word, away from the edge where
    // the link begins.
    const QPoint link = rich_edit_testing::CharacterPoint(
        *edit, rich_edit_testing::PositionOf(*edit, "Support") + 2);
    // The right click comes first, while the list is still empty. After the left click the list
    // must hold exactly one entry, so neither click may open anything extra.
    QTest::mouseClick(edit->viewport(), Qt::RightButton, {}, link);
    EXPECT_EQ(Opened, QStringList{});
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, link);
    EXPECT_EQ(Opened, QStringList{QStringLiteral("https://example.com/help")});
}

} // namespace
