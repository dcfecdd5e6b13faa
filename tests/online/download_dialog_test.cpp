// The download window as a job drives it: what Start shows, how Done ends the window (the
// failure's message, closing on success when asked to, or the result with the document's
// and the folder's buttons), the check box, the buttons, and the close box, which waits for
// the job unless cancelling is allowed.
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/forms/message_box.h"
#include "appframe/indicators/progress_bar.h"
#include "host/owned.h"
#include "host/shell_launcher.h"
#include "online/dialogs/net_download_dialog.h"
#include "online/dialogs/net_download_form.h"
#include "tests/online/online_ui_test.h"
#include "tests/support/event_loop.h"
#include "tests/support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;
using testing_support::PumpUntil;

namespace {

// Gives each test a dialog of its own and two small files to finish with. The shell launcher is
// replaced by one that records targets in opened_, so the tests see what would be opened without
// starting a program.
class DownloadDialog : public testing_online::OnlineUiTest {
protected:
    void SetUp() override {
        OnlineUiTest::SetUp();
        host::SetShellLauncher([this](const host::ShellLaunch& launch) {
            opened_ << launch.Target;
            return true;
        });
        dialog_.reset(host::Construct<TXNetDownloadDialog>());
        document_ = folder_.filePath("guide.pdf");
        program_ = folder_.filePath("setup.exe");
        // The contents begin as a PDF and a Windows program do; the cases below expect "Open" for
        // the first only.
        for (const auto& [name, content] : {std::pair{document_, QByteArray("%PDF-1.4\n")},
                                            std::pair{program_, QByteArray("MZ\x90")}}) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    void TearDown() override {
        dialog_.reset();
        // The launcher captures this fixture, so it must be taken out before the fixture goes.
        host::SetShellLauncher({});
        OnlineUiTest::TearDown();
    }
    TXNetDownloadDlg* Form() const { return dialog_->DownloadForm(); }
    // Starts the job's window and waits until it can take clicks.
    void Start(uint32_t flags) {
        // Suits windows without a modal loop only: a modal Start returns after the job has ended,
        // when there is no window left to wait for.
        dialog_->Start(flags);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form()));
    }
    // The visible buttons, by caption.
    QStringList Buttons() const {
        QStringList shown;
        for (TXButton* button :
             {Form()->OpenButton(), Form()->FolderButton(), Form()->CancelButton()})
            if (!button->isHidden())
                shown << button->Caption();
        return shown;
    }

    Owned<TXNetDownloadDialog> dialog_;
    QStringList opened_;
    QTemporaryDir folder_;
    QString document_, program_;
};

TEST_F(DownloadDialog, StartShowsTheJobUnderWayWithoutModalLoop) {
    dialog_->Start(njHasDialog | njShowFile);
    ASSERT_NE(Form(), nullptr);
    EXPECT_TRUE(dialog_->IsVisible());
    EXPECT_FALSE(dialog_->IsModal());
    EXPECT_EQ(Form()->windowTitle(), "Downloading");
    EXPECT_EQ(Form()->StatusLabel()->Caption(), "Connecting...");
    // The bar runs without a measure until SetProgressStyle(false); positions then count in
    // thousandths, so 400 stands for 40 %.
    EXPECT_EQ(Form()->Progress()->Style(), TXProgressBarStyle::pbstMarquee);
    EXPECT_EQ(Form()->Progress()->maximum(), 1000);
    EXPECT_FALSE(Form()->CloseCheck()->isHidden());
    EXPECT_FALSE(Form()->CloseCheck()->Checked());
    EXPECT_EQ(Buttons(), QStringList({"Cancel"}));
    dialog_->SetCurrentFile(document_);
    dialog_->SetProgressStyle(false);
    dialog_->SetPosition(400);
    dialog_->SetProgressText("40 % of 1 MB");
    dialog_->SetSpeedText("100 KB/s");
    EXPECT_EQ(Form()->FileLabel()->Caption(), document_);
    EXPECT_EQ(Form()->Progress()->value(), 400);
    EXPECT_EQ(Form()->StatusLabel()->Caption(), "40 % of 1 MB");
    EXPECT_EQ(Form()->SpeedLabel()->Caption(), "100 KB/s");
}

TEST_F(DownloadDialog, TheFileIsShownOnlyWhenAsked) {
    dialog_->Start(njHasDialog);
    dialog_->SetCurrentFile(document_);
    EXPECT_EQ(Form()->FileLabel()->Caption(), "");
    // Without njShowFile only the label stays empty; the dialog still remembers the file.
    EXPECT_EQ(dialog_->CurrentFile(), document_);
}

// One way for a job to end. The result is compared only when the window has closed, the buttons
// only when it stays, so the other field is just a filler.
struct DoneCase {
    const char* name;
    uint32_t flags;
    bool success;
    QString text;
    const char* file; // "document", "program" or ""
    bool visible;
    int result; // when closed
    QStringList buttons;
};

// gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const DoneCase& c, std::ostream* os) {
    *os << c.name;
}

// DownloadDialog already brings the gtest fixture base, so only the parameter interface is added;
// TestWithParam would bring a second one.
class DoneFlags : public DownloadDialog, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(DoneFlags, TheEndOfTheJob) {
    const DoneCase& c = GetParam();
    dialog_->Start(c.flags);
    const QString file = QString(c.file) == "document"  ? document_
                         : QString(c.file) == "program" ? program_
                                                        : QString();
    if (!file.isEmpty())
        dialog_->SetCurrentFile(file);
    dialog_->Done(c.success, c.text);
    // A message appears exactly when the job passes a text, and then only once.
    EXPECT_EQ(Messages, c.text.isEmpty() ? QStringList() : QStringList{c.text});
    if (!c.text.isEmpty()) {
        EXPECT_EQ(MessageIcons, QList<int>{kIconWarning});
    }
    EXPECT_EQ(dialog_->IsVisible(), c.visible);
    EXPECT_EQ(dialog_->JobDone(), c.success);
    if (!c.visible) {
        EXPECT_EQ(dialog_->LastResult(), c.result);
        return;
    }
    EXPECT_EQ(Form()->windowTitle(), "Download complete");
    EXPECT_TRUE(Form()->CloseCheck()->isHidden());
    EXPECT_EQ(Form()->Progress()->Style(), TXProgressBarStyle::pbstNormal);
    // No position was ever set in this test, so Done itself must fill the bar.
    EXPECT_EQ(Form()->Progress()->value(), 1000);
    EXPECT_EQ(Buttons(), c.buttons);
}

constexpr uint32_t kFile = njHasDialog | njShowFile;

// A failure closes the window with 2, with or without njCloseWhenDone. A success stays open unless
// that flag is set, and njOfferOpen then adds buttons to suit the file.
INSTANTIATE_TEST_SUITE_P(
    Flags, DoneFlags,
    ::testing::Values(
        DoneCase{"successClosesWith1", kFile | njCloseWhenDone, true, "", "document", false, 1, {}},
        DoneCase{"failureWarnsThenClosesWith2",
                 kFile | njCloseWhenDone,
                 false,
                 "Could not save guide.pdf.",
                 "document",
                 false,
                 2,
                 {}},
        DoneCase{"failureWithoutText", kFile, false, "", "", false, 2, {}},
        DoneCase{"successStaysWithClose", kFile, true, "", "document", true, 0, {"Close"}},
        DoneCase{"documentOffersOpenAndFolder",
                 kFile | njOfferOpen,
                 true,
                 "",
                 "document",
                 true,
                 0,
                 {"Open", "Open folder", "Close"}},
        DoneCase{"programOffersTheFolderOnly",
                 kFile | njOfferOpen,
                 true,
                 "",
                 "program",
                 true,
                 0,
                 {"Open folder", "Close"}},
        DoneCase{
            "nothingToOpenWithoutAFile", kFile | njOfferOpen, true, "", "", true, 0, {"Close"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadDialog, ACancelledWindowIsNotClosedAgainByDone) {
    Start(kFile | njCloseWhenDone);
    QTest::mouseClick(Form()->CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog_->Canceled());
    EXPECT_FALSE(dialog_->IsVisible());
    EXPECT_EQ(dialog_->LastResult(), 2);
    // The job may report success after the user has cancelled; the result must stay 2 and not
    // become 1.
    dialog_->Done(true, QString());
    EXPECT_EQ(dialog_->LastResult(), 2);
}

TEST_F(DownloadDialog, TheCheckBoxDecidesWhetherSuccessCloses) {
    Start(kFile);
    // The click lands near the left edge, at half height, where the box itself is drawn.
    QTest::mouseClick(Form()->CloseCheck(), Qt::LeftButton, {},
                      QPoint(5, Form()->CloseCheck()->height() / 2));
    // The box writes through to the flags, and Done reads them at the end: the window started
    // without njCloseWhenDone and closes all the same.
    EXPECT_TRUE(dialog_->Flags() & njCloseWhenDone);
    dialog_->Done(true, QString());
    EXPECT_FALSE(dialog_->IsVisible());
    EXPECT_EQ(dialog_->LastResult(), 1);
}

TEST_F(DownloadDialog, TheResultButtonsOpenAndClose) {
    // The same dialog serves both rounds, which also shows that it can start again after closing.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "document");
        opened_.clear();
        Start(kFile | njOfferOpen);
        dialog_->SetCurrentFile(document_);
        dialog_->Done(true, QString());
        QTest::mouseClick(folder ? Form()->FolderButton() : Form()->OpenButton(), Qt::LeftButton);
        EXPECT_EQ(opened_, QStringList{folder ? folder_.path() : document_});
        EXPECT_FALSE(dialog_->IsVisible());
        EXPECT_EQ(dialog_->LastResult(), 1);
    }
}

TEST_F(DownloadDialog, TheCloseBoxWaitsForTheJobUnlessCancellingIsAllowed) {
    dialog_->Start(kFile);
    // Cancelling has not been allowed yet, so the close box is ignored while the job runs. After
    // Done it works and gives 1, the result of a success.
    Form()->close();
    EXPECT_TRUE(dialog_->IsVisible());
    EXPECT_FALSE(dialog_->Canceled());
    dialog_->Done(true, QString());
    Form()->close();
    // The condition is never true, so events are handled for the full 50 ms and a delayed close
    // can finish.
    PumpUntil([] { return false; }, 50);
    EXPECT_FALSE(dialog_->IsVisible());
    EXPECT_EQ(dialog_->LastResult(), 1);

    dialog_->SetCanCancel(true);
    dialog_->SetCanceled(false);
    dialog_->Start(kFile);
    EXPECT_TRUE(Form()->CancelButton()->isEnabled());
    Form()->close();
    EXPECT_TRUE(dialog_->Canceled());
    EXPECT_FALSE(dialog_->IsVisible());
    EXPECT_EQ(dialog_->LastResult(), 2);
}

TEST_F(DownloadDialog, AModalStartRunsUntilTheJobEnds) {
    // The timer must be set before Start, which does not return until the job ends; Done then
    // arrives from within the modal loop. Set afterwards, it would never get the chance to fire.
    QTimer::singleShot(50, [this] { dialog_->Done(true, QString()); });
    dialog_->Start(kFile | njModal | njCloseWhenDone);
    EXPECT_FALSE(dialog_->IsVisible());
    EXPECT_EQ(dialog_->LastResult(), 1);
}

TEST_F(DownloadDialog, TheWindowMayGoWhileItsMessageIsUp) {
    dialog_->Start(kFile | njCloseWhenDone);
    // Destroys the dialog while Done is still waiting for its message box, so Done must not touch
    // the dialog once the box returns. The raw pointer is used for the call alone and dangles
    // afterwards.
    DuringMessage = [this] { dialog_.reset(); };
    TXNetDownloadDialog* dialog = dialog_.get();
    dialog->Done(false, "No server answered.");
    EXPECT_EQ(dialog_.get(), nullptr);
    EXPECT_EQ(Messages, QStringList({"No server answered."}));
}

} // namespace
