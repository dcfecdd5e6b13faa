// The older dialog component over a real skinned form: the ways a modal showing ends and the
// result each gives (command 104 with a text that is no number among them), a second Execute
// during the modal loop gives 0, a failing form gives 2 and the warning box (none when
// silent), FormCreated once per form, the caption, and a dialog freed from inside the modal
// loop leaves nothing behind.
#include "tests/appframe/dialogs/win_dialog_fixture.h"

#include "appframe/controls/buttons.h"
#include "appframe/forms/message_box.h"

#include <QPointer>
#include <QTest>

using namespace XLoom;
using namespace win_dialog_testing;

namespace {

// One way to end the modal loop, with the result that both Execute and LastResult must then give.
struct EndingCase {
    const char* name;
    std::function<void(NoteDialog*)> end; // run inside the modal loop
    int result;
};

class WinDialogEnding : public WinDialogTest, public ::testing::WithParamInterface<EndingCase> {};

// The step has to be queued before Execute, because Execute does not return until the modal loop
// has ended. WhenModal's timer polls every 5 ms and runs the step on the first tick that finds
// IsModal true.
TEST_P(WinDialogEnding, GivesTheResultAndReleasesTheForm) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    WhenModal(dialog.get(), [d = dialog.get()] { GetParam().end(d); });
    EXPECT_EQ(dialog->Execute(), GetParam().result);
    EXPECT_EQ(dialog->LastResult(), GetParam().result);
    // SetUp left KeepForm false, so the dialog must have let go of its form by the time Execute
    // returns.
    EXPECT_FALSE(dialog->HasForm());
    // A command that follows the close (the close box posts one) finds no form.
    Pump(80);
    EXPECT_EQ(dialog->LastResult(), GetParam().result);
    // Still one form after the pump: a late command must neither change the result nor cause a new
    // form to be made.
    EXPECT_EQ(counts.Created, 1);
}

// Sends the result command straight to the dialog with its argument as text, so the dialog has to
// parse it: "6" ends the loop with 6, while "x" and the empty text both end it with 2.
void Command(NoteDialog* d, const char* args) {
    d->DoIntCommand(nullptr, 0, XCore::xhtCustom, QString(), kDialogResultCommand,
                    QString::fromLatin1(args));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WinDialogEnding,
    ::testing::Values(EndingCase{"CloseWith1", [](NoteDialog* d) { d->Close(1); }, 1},
                      EndingCase{"CloseWith2", [](NoteDialog* d) { d->Close(2); }, 2},
                      EndingCase{"Command104", [](NoteDialog* d) { Command(d, "6"); }, 6},
                      EndingCase{"Command104NotANumber", [](NoteDialog* d) { Command(d, "x"); }, 2},
                      EndingCase{"Command104Empty", [](NoteDialog* d) { Command(d, ""); }, 2},
                      EndingCase{"WindowCloseBox", [](NoteDialog* d) { d->Form()->close(); }, 2},
                      EndingCase{"RowOkButton",
                                 [](NoteDialog* d) {
                                     // The row posts command 104 with the button's Tag.
                                     auto* row = d->Form()->findChild<TXCommandFrame*>();
                                     // The click only posts the command, so the loop must keep
                                     // turning after this step returns before the dialog can close
                                     // with 1.
                                     row->Button(0)->click();
                                 },
                                 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The inner call must return at once without a second form or a nested loop, and must leave the
// outer showing alive so that Close(1) can still end it.
TEST_F(WinDialogTest, ExecuteDuringTheModalLoopGivesZero) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    int inner = -1;
    WhenModal(dialog.get(), [&, d = dialog.get()] {
        EXPECT_TRUE(d->IsModal());
        inner = d->Execute();
        d->Close(1);
    });
    EXPECT_EQ(dialog->Execute(), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(counts.Created, 1);
    EXPECT_FALSE(dialog->IsModal());
}

// Which hook of NoteDialog throws, and whether the dialog may report it. With failCreate the
// exception comes before the base CreateForm runs, so no form is made; with failFormCreated it
// comes from the FormCreated hook.
struct FailureCase {
    const char* name;
    bool failCreate;
    bool failFormCreated;
    bool silent;
};

class WinDialogFailure : public WinDialogTest, public ::testing::WithParamInterface<FailureCase> {};

// No WhenModal step is queued here, since Execute must come back by itself with 2. TearDown then
// checks that any form made before the exception was freed too.
TEST_P(WinDialogFailure, GivesTwoAndWarnsUnlessSilent) {
    FakeLanguage language;
    language.Set(kTextDialogFailed, QStringLiteral("The window could not be shown."));
    struct Shown {
        QString Text, Caption;
        int Icon = 0, DefaultTag = 0;
        TXCommandFrameClass Frame = nullptr;
    };
    QList<Shown> shown;
    // The hook is global and the lambda refers to the local list, so the saved hook must be put
    // back before this test returns. That happens ahead of the silent return and of the ASSERT,
    // both of which leave the function early.
    const TXMessageBoxRoutine saved = MessageBoxHook;
    MessageBoxHook = [&](const QString& text, const QString& caption, const TXMessageIcon& icon,
                         int defaultTag, TXCommandFrameClass frame) {
        shown << Shown{text, caption, icon.Id, defaultTag, frame};
        return 1;
    };
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    dialog->SetOptSilentError(GetParam().silent);
    // The flags are static and are read when the hooks run. With KeepForm false the form is made
    // during Execute, so setting them after construction is early enough.
    NoteDialog::FailCreate = GetParam().failCreate;
    NoteDialog::FailFormCreated = GetParam().failFormCreated;
    EXPECT_EQ(dialog->Execute(), 2);
    EXPECT_EQ(dialog->LastResult(), 2);
    EXPECT_FALSE(dialog->HasForm());
    MessageBoxHook = saved;
    if (GetParam().silent) {
        EXPECT_TRUE(shown.isEmpty());
        return;
    }
    // An ASSERT, because the checks below index the first entry and would run past an empty list.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, "The window could not be shown.");
    EXPECT_TRUE(shown[0].Caption.isEmpty());
    EXPECT_EQ(shown[0].Icon, kIconWarning);
    EXPECT_EQ(shown[0].DefaultTag, 1);
    EXPECT_EQ(shown[0].Frame, &MakeCommandFrame<TXCmdOK>);
}

INSTANTIATE_TEST_SUITE_P(Failures, WinDialogFailure,
                         ::testing::Values(FailureCase{"CreateFormRaises", true, false, false},
                                           FailureCase{"FormCreatedRaises", false, true, false},
                                           FailureCase{"SilentError", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs two modal rounds per dialog, first with a form made anew for each round and then with one
// kept form. When the form is kept it exists before Log is attached, so the single FormCreated
// entry shows that the hook runs at the first Execute and not at construction.
TEST_F(WinDialogTest, FormCreatedRunsOncePerForm) {
    for (const bool keepForm : {false, true}) {
        NoteDialog::KeepForm = keepForm;
        counts = {};
        host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
        EXPECT_EQ(dialog->HasForm(), keepForm);
        QStringList log;
        dialog->Log = &log;
        for (int round = 0; round < 2; ++round) {
            WhenModal(dialog.get(), [d = dialog.get()] { d->Close(1); });
            EXPECT_TRUE(dialog->ExecuteOK());
            EXPECT_EQ(dialog->HasForm(), keepForm);
        }
        // Two rounds make two forms when each is released on closing, and one when it is kept.
        const int forms = keepForm ? 1 : 2;
        EXPECT_EQ(counts.Created, forms);
        EXPECT_EQ(log.count("FormCreated"), forms);
        // The last three entries belong to the second round. NoteDialog writes OnExecute and
        // OnExecuted only if the sender is its current form, so a wrong sender would show as a
        // missing entry.
        EXPECT_EQ(log.mid(log.size() - 3), (QStringList{"OnExecute", "OnExecuted", "AfterClose"}));
        // Frees the dialog while the log it points to still exists; the pump then lets released
        // forms go before they are counted, and before the next pass resets the counts.
        dialog.reset();
        Pump();
        EXPECT_EQ(counts.Destroyed, forms);
    }
}

// Uses Show instead of Execute, so the form stays open while the test reads it and no modal step
// is needed.
TEST_F(WinDialogTest, TheFormTakesTheDialogsOptions) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    ASSERT_EQ(dialog->Show(), 1);
    auto* form = dynamic_cast<TXForm*>(dialog->Form());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->OwnerDialog(), dialog.get());
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->XStyle()->Position(), poScreenCenter);
    // A change of the dialog's options reaches the form that shows.
    dialog->XStyle()->SetBorderStyle(bsSizeable);
    EXPECT_EQ(form->BorderStyle(), bsSizeable);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_TRUE(dialog->Close(1));
    EXPECT_FALSE(dialog->HasForm());
    EXPECT_FALSE(dialog->Close(1)); // nothing left to close
}

// Takes the title through three sources while the form is open: the language text, a changed
// language text, and a caption set by hand, which replaces the language's.
TEST_F(WinDialogTest, CaptionFollowsTheLanguageAndFitsItsText) {
    FakeLanguage language;
    language.Set(kNoteTitle, QStringLiteral("Note"));
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    ASSERT_EQ(dialog->Show(), 1);
    TXWinForm* form = dialog->Form();
    EXPECT_EQ(form->windowTitle(), "Note");
    language.Set(kNoteTitle, QStringLiteral("Notiz"));
    EXPECT_EQ(form->windowTitle(), "Notiz");
    dialog->SetCaption(QStringLiteral("Own"));
    EXPECT_EQ(form->windowTitle(), "Own");

    // A long caption widens the narrow client; a short one gives the width back.
    const QString wide(60, QLatin1Char('W'));
    dialog->SetFitCaption(true);
    dialog->SetCaption(wide);
    // The expected width comes from CaptionMinimumWidth itself, so the check does not depend on
    // the font in use. The 200 further down is the client width that NoteForm sets in
    // InitializeForm.
    EXPECT_EQ(form->ClientSize().width(), CaptionMinimumWidth(wide));
    dialog->SetCaption(QStringLiteral("W"));
    EXPECT_EQ(form->ClientSize().width(), 200);
    dialog->Close(1);
}

TEST_F(WinDialogTest, FreedFromInsideTheModalLoop) {
    // A plain pointer and not host::Owned, because the step frees the dialog and an owner would
    // free it a second time. After Execute returns the pointer must not be used again.
    auto* dialog = host::Construct<NoteDialog>();
    // QPointer turns null when the form is destroyed, so it can be tested after the dialog has
    // gone.
    QPointer<QObject> form;
    WhenModal(dialog, [&] {
        form = dialog->Form();
        dialog->Free();
    });
    dialog->Execute();
    Pump();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(counts.Created, counts.Destroyed);
}

// Here the form goes but the dialog stays: the loop must end with 2, as the close box does, and
// the dialog must forget the freed form.
TEST_F(WinDialogTest, AFormFreedWhileShowingEndsAsCancelled) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    WhenModal(dialog.get(), [d = dialog.get()] { d->Form()->Free(); });
    EXPECT_EQ(dialog->Execute(), 2);
    EXPECT_FALSE(dialog->HasForm());
}

} // namespace
