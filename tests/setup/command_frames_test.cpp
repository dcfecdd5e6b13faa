// The installer's command rows: captions from the installer's texts with their results, a
// change of language, and the overwrite questions asked through them.
#include "setup/actions/overwrite_check.h"
#include "setup/base/xstring.h"
#include "setup/classes/language_texts.h"
#include "setup/controls/command_frames.h"
#include "setup/controls/name_input_form.h"

#include "appframe/controls/buttons.h"
#include "appframe/forms/message_box.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "tests/setup/english_texts.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace XInstall;

namespace {

// Captions and results run in parallel, one entry for each button from left to right as Buttons()
// lists them.
struct RowCase {
    const char* name;
    XLoom::TXCommandFrameClass make;
    QStringList captions;
    QList<int> results;
    int escape; // the result Escape gives; 0: none
};

// The parameter comes in through WithParamInterface because the fixture already has UiTest as its
// base.
class CommandRows : public ui_testing::UiTest, public testing::WithParamInterface<RowCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The texts must be loaded before a row is made, since its captions are looked up in them.
        setup_testing::LoadEnglishTexts();
    }
};

TEST_P(CommandRows, ShowTheInstallerTextsAndGiveTheirResults) {
    const RowCase& c = GetParam();
    QWidget parent;
    parent.resize(451, 35);
    // The row is declared after its parent and so is released first, while the parent still
    // exists.
    host::Owned<TXCommandFrame> row(c.make(nullptr, &parent));
    const QList<XLoom::TXButton*> buttons = row->Buttons();
    // This stops the test on a wrong count, because the loop below uses the button's index on both
    // expected lists.
    ASSERT_EQ(buttons.size(), c.captions.size());
    // It stays 0 when no button answers to Escape, which is what a row with escape 0 expects.
    int escape = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->Caption(), c.captions[i]);
        EXPECT_EQ(buttons[i]->Tag(), c.results[i]);
        if (buttons[i]->Cancel())
            escape = buttons[i]->Tag();
    }
    EXPECT_EQ(escape, c.escape);
}

// The number, not the caption, is what callers get: OK, Install, Resume and Rename all give 1. In
// ResumeExitSetup no button answers to Escape, although Exit Setup gives 2 just as the Cancel
// buttons do.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandRows,
    testing::Values(
        RowCase{"OK", XLoom::MakeCommandFrame<TXCmdOK>, {"OK"}, {1}, 0},
        RowCase{"OKCancel", XLoom::MakeCommandFrame<TXCmdOKCancel>, {"OK", "Cancel"}, {1, 2}, 2},
        RowCase{"YesNo", XLoom::MakeCommandFrame<TXCmdYesNo>, {"Yes", "No"}, {6, 7}, 7},
        RowCase{"InstallNoThanks",
                XLoom::MakeCommandFrame<TXCmdInstallNoThanks>,
                {"Install", "No thanks"},
                {1, 2},
                2},
        RowCase{"ResumeExitSetup",
                XLoom::MakeCommandFrame<TXCmdResumeExitSetup>,
                {"Resume", "Exit Setup"},
                {1, 2},
                0},
        RowCase{"RenameOverwriteCancel",
                XLoom::MakeCommandFrame<TXCmdRenameOverwriteCancel>,
                {"Rename", "Overwrite", "Cancel"},
                {1, 4, 2},
                2}),
    [](const auto& info) { return std::string(info.param.name); });

class CommandRowLanguage : public ui_testing::UiTest {};

TEST_F(CommandRowLanguage, CaptionsFollowTheInstallersLanguage) {
    setup_testing::LoadEnglishTexts();
    QWidget parent;
    host::Owned<TXCommandFrame> row(XLoom::MakeCommandFrame<TXCmdYesNo>(nullptr, &parent));
    // The row already exists here, so its captions have to change in place. The two new texts stay
    // loaded after the test, which is why the other fixtures load the English ones in SetUp.
    GlobalLg().Clear();
    // Values in a language text are encoded, so plain words must go through EncodeLgValue first.
    GlobalLg().LoadText("ychcftdgapfi=" + EncodeLgValue(QStringLiteral("Ja")) + "\r\n" +
                        "ycmifoakmijh=" + EncodeLgValue(QStringLiteral("Nein")) + "\r\n");
    EXPECT_EQ(row->Button(0)->Caption(), QStringLiteral("Ja"));
    EXPECT_EQ(row->Button(1)->Caption(), QStringLiteral("Nein"));
    // Only the caption is translated; the result stays 7, so callers do not depend on the
    // language.
    EXPECT_EQ(row->Button(1)->Tag(), 7);
}

// The overwrite questions as a user meets them: the message box routine is replaced by one
// that makes the row the question asks for, records what it shows and presses a button.
class OverwriteQuestionBoxes : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setup_testing::LoadEnglishTexts();
        // The hook is shared by the whole program, so the old routine is kept here and put back in
        // TearDown.
        saved_ = XLoom::MessageBoxHook;
        // The routine captures this fixture. Left in place after the test, it would write into an
        // object that is gone.
        XLoom::MessageBoxHook = [this](const QString& text, const QString& caption,
                                       const XLoom::TXMessageIcon& icon, int defaultTag,
                                       XLoom::TXCommandFrameClass frameClass) {
            QWidget parent;
            // The row is really built from the class the question passes, so the recorded captions
            // are those a user would see, though no box opens.
            host::Owned<TXCommandFrame> row(frameClass(nullptr, &parent));
            QStringList shown;
            for (XLoom::TXButton* button : row->Buttons())
                shown << button->Caption();
            asked << Question{text, caption, icon.Id, defaultTag, shown};
            // The value stands for the result of the pressed button, and each test sets it before
            // asking.
            return press;
        };
        existing = dir.filePath(QStringLiteral("photos.dat"));
        // The target has to exist, or there would be nothing to overwrite and no question.
        ASSERT_TRUE(testing_support::WriteWholeFile(existing, "old"));
    }
    void TearDown() override {
        XLoom::MessageBoxHook = saved_;
        UiTest::TearDown();
    }

    struct Question {
        QString Text, Caption;
        int Icon, DefaultTag;
        QStringList Buttons;
    };
    QList<Question> asked;
    // 2 is the result of Cancel, so a test that sets nothing refuses.
    int press = 2;
    QTemporaryDir dir;
    QString existing;

private:
    XLoom::TXMessageBoxRoutine saved_;
};

TEST_F(OverwriteQuestionBoxes, TheRenameQuestionOffersRenameOverwriteAndCancel) {
    // 4 is Overwrite: the answer is yes and the target keeps its name.
    press = 4;
    // A copy is passed because the call may change the name it is given, as the rename test below
    // shows.
    QString target = existing;
    EXPECT_TRUE(CanOverwriteFile(TXOverwriteRule::Rename, target, QString(), "2.0.0.0", 0));
    EXPECT_EQ(target, existing);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Buttons, QStringList({"Rename", "Overwrite", "Cancel"}));
    EXPECT_EQ(asked[0].Icon, XLoom::kIconQuestion);
    // The default is Rename, so pressing Enter without reading does not replace the file.
    EXPECT_EQ(asked[0].DefaultTag, 1);
    EXPECT_EQ(asked[0].Caption, LgText("ycktcwmsmeqw"));
    EXPECT_TRUE(asked[0].Text.contains(existing));
    EXPECT_TRUE(asked[0].Text.contains(QStringLiteral("The new file has version 2.0.0.0")));

    press = 2;
    EXPECT_FALSE(CanOverwriteFile(TXOverwriteRule::Rename, target, QString(), "2.0.0.0", 0));
}

TEST_F(OverwriteQuestionBoxes, TheYesNoQuestionAsksWhatItsButtonsAnswer) {
    press = 6;
    QString target = existing;
    EXPECT_TRUE(CanOverwriteFile(TXOverwriteRule::ConfirmOverwrite, target, QString(), "", 0));
    press = 7;
    EXPECT_FALSE(CanOverwriteFile(TXOverwriteRule::ConfirmOverwrite, target, QString(), "", 0));
    // Each of the two calls asks exactly once. The check must also stop the test here, since
    // asked[0] is read next.
    ASSERT_EQ(asked.size(), 2);
    const Question& q = asked[0];
    EXPECT_EQ(q.Buttons, QStringList({"Yes", "No"}));
    EXPECT_EQ(q.DefaultTag, 6);
    EXPECT_EQ(q.Caption, LgText("ycthcsxidylz"));
    // A question for Yes or No, with no choice the box does not offer.
    EXPECT_TRUE(q.Text.contains(u'?'));
    for (const char* choice : {"Rename", "cancel", "overwrite it"})
        EXPECT_FALSE(q.Text.contains(QLatin1String(choice), Qt::CaseInsensitive)) << choice;
}

// Types Text into the modal name box on screen and presses the button of Result.
void AnswerNameBox(const QString& text, int result) {
    // CanOverwriteFile does not return while the modal box is open, so the answer is queued
    // beforehand and runs inside the box's own event loop. Call this before the code that opens
    // the box.
    QTimer::singleShot(0, [text, result] {
        auto* form = dynamic_cast<TXNameInputFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // The suggested name must be selected, so that typing replaces it instead of adding to it.
        EXPECT_TRUE(form->NameEdit()->hasSelectedText());
        QTest::keyClicks(form->NameEdit(), text);
        for (XLoom::TXButton* button : form->CommandRow()->Buttons())
            if (button->Tag() == result)
                button->click();
    });
}

TEST_F(OverwriteQuestionBoxes, RenameAsksForTheNewFilesNameInTheInstallersWords) {
    // The message box answers Rename, which leads on to the name box, and that one really opens.
    press = 1;
    const QString taken = dir.filePath(QStringLiteral("photos-2.dat"));
    ASSERT_TRUE(testing_support::WriteWholeFile(taken, "also old"));
    // A name in use is asked for again; the second one is free.
    AnswerNameBox(QStringLiteral("photos-2.dat"), 1);
    // The delay lets the first name be refused and the box ask again before the second answer is
    // queued.
    QTimer::singleShot(50, [] { AnswerNameBox(QStringLiteral("photos-3.dat"), 1); });
    QString target = existing;
    EXPECT_TRUE(CanOverwriteFile(TXOverwriteRule::Rename, target, QString(), "2.0.0.0", 0));
    EXPECT_EQ(target, dir.filePath(QStringLiteral("photos-3.dat")));

    // With Cancel the typed name is dropped, the overwrite is refused and the target stays as it
    // was.
    AnswerNameBox(QStringLiteral("ignored"), 2);
    target = existing;
    EXPECT_FALSE(CanOverwriteFile(TXOverwriteRule::Rename, target, QString(), "2.0.0.0", 0));
    EXPECT_EQ(target, existing);
}

TEST_F(OverwriteQuestionBoxes, TheNameBoxShowsThePromptAndTheInstallersRow) {
    // The form is built but not run, so no answer has to be queued for it.
    host::Owned<TXNameInputFrm> form(host::Construct<TXNameInputFrm>(nullptr, nullptr));
    form->SetPrompt(LgText("ytvrbeeotamm"));
    form->SetText(QStringLiteral("photos.dat"));
    QStringList captions;
    for (XLoom::TXButton* button : form->CommandRow()->Buttons())
        captions << button->Caption();
    EXPECT_EQ(captions, QStringList({"OK", "Cancel"}));
    EXPECT_EQ(form->PromptLabel()->Caption(), QStringLiteral("Name for the new file:"));
    EXPECT_EQ(form->Text(), QStringLiteral("photos.dat"));
    // A prompt of several lines pushes the name down and the form grows.
    const int oneLine = form->ClientSize().height();
    // Each of the 20 blanks becomes 14 characters, giving a prompt of 280 that cannot fit on one
    // line.
    form->SetPrompt(QString(20, u' ').replace(u' ', QStringLiteral("several words ")));
    EXPECT_GT(form->ClientSize().height(), oneLine);
    EXPECT_GT(form->NameEdit()->y(), form->PromptLabel()->geometry().bottom());
}

} // namespace
