// Pictures of the wizard's messages that say what happens and why, in the program's English
// and both skins, each passing the layout check: the question when the window is closed
// during a scan, a restore that failed (a read-only disk, a full disk) with how many files
// were restored, a disk the system refuses to open, the refusals of a place that may lie on
// the medium and of an image file's name that exists, and a folder that cannot be shown. Written to
// build/screens/wizard_messages_*.
#include "appframe/controls/command_frame.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/language.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/errors/error_codes.h"
#include "core/text/format_safe.h"
#include "host/owned.h"
#include "recovery/files/failure_texts.h"
#include "recovery/view/restore_folder_commands.h"
#include "recovery/view/view_texts.h"
#include "tests/support/device_node.h"
#include "tests/support/layout_check.h"
#include "tests/wizard/flow_rig.h"
#include "wizard/flow/flow_texts.h"
#include "wizard/pages/finish_texts.h"

#include <QApplication>
#include <QDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

// Lays the message boxes of one subject on a single picture sheet and checks the layout of each.
// Every test gives Sheet a list of labelled makers; Sheet selects a skin, calls each maker under
// it, then builds, shows, checks and renders the form. Makers that need a command's own wording go
// through Failed and Shown, which run the command with the message box hook replaced and keep what
// it would have shown; the others fill the parameters by hand. The hook is shared by the whole
// program, so SetUp keeps the earlier one and TearDown puts it back.
struct Message {
    const char* label;
    // A function and not ready parameters, because Sheet calls it once per skin, after that skin
    // is selected.
    std::function<XLoom::TXMessageBoxParams()> make;
};

class WizardMessagesScreens : public EnglishWizardTest {
protected:
    // The hook is saved after the base class is set up, so whatever that put in place is what
    // returns. The lookup lets failure texts be found by their number in the language in use.
    void SetUp() override {
        EnglishWizardTest::SetUp();
        saved_ = XLoom::MessageBoxHook;
        SetFailureTextLookup([](uint32_t id) { return XLoom::LgText(id); });
    }
    // Undoes SetUp in reverse, before the base class takes its own part down.
    void TearDown() override {
        SetFailureTextLookup({});
        XLoom::MessageBoxHook = saved_;
        EnglishWizardTest::TearDown();
    }
    // Each message in both skins, side by side, checked and saved as Name.
    static void Sheet(const QString& name, const std::vector<Message>& messages) {
        QList<QImage> pictures;
        QStringList labels;
        // Skins form the outer loop, so a sheet holds all messages in the first skin, then all in
        // the second: three messages give six pictures.
        for (const QString& skin : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
            // A skin that cannot be selected leaves Sheet at once, and no picture is saved.
            ASSERT_TRUE(XLoom::SelectSkin(skin));
            for (const Message& message : messages) {
                SCOPED_TRACE(message.label);
                host::Owned<XLoom::TXMessageBoxForm> form(XLoom::BuildMessageBox(message.make()));
                form->show();
                // Lets the pending show and layout events run, so the check and the picture see
                // the form as laid out.
                QApplication::processEvents();
                // An expectation, not an assertion: a form with a bad layout is still drawn, and
                // the remaining messages are still checked.
                EXPECT_TRUE(testing_support::LayoutIsClean(form.get()));
                pictures << ui_testing::RenderPicture(form.get());
                labels << skin + QStringLiteral(": ") + QString::fromLatin1(message.label);
            }
        }
        EXPECT_FALSE(
            ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels), name).isEmpty());
    }
    // The message a view command shows.
    template <typename Show> static XLoom::TXMessageBoxParams Shown(Show show) {
        XLoom::TXMessageBoxParams params;
        // Stands in for the box itself: it copies what it is given and answers 1 at once, so the
        // command runs on without waiting for a click.
        XLoom::MessageBoxHook = [&](const QString& text, const QString& caption,
                                    const XLoom::TXMessageIcon& icon, int defaultTag,
                                    XLoom::TXCommandFrameClass frame) {
            params.Text = text;
            params.Caption = caption;
            params.Icon = icon;
            params.DefaultTag = defaultTag;
            params.FrameClass = frame;
            return 1;
        };
        show();
        return params;
    }
    static XLoom::TXMessageBoxParams Failed(const XCore::TXErrorData& error, int restored) {
        return Shown([&] {
            host::Owned<TXQVWorkFailedCommand> command(host::Construct<TXQVWorkFailedCommand>());
            command->Error = error;
            // A negative count means that no restore took place, and the command keeps its own
            // initial values. Zero is a real count: a restore that saved none of the 214 files.
            if (restored >= 0) {
                command->Folder = QStringLiteral("/media/anna/BACKUP/Photos from the card/");
                command->Restored = restored;
                command->Checked = 214;
            }
            command->Execute();
        });
    }
    static XLoom::TXMessageBoxParams Warning(const QString& text) {
        XLoom::TXMessageBoxParams params;
        params.Text = text;
        params.Icon = XLoom::kIconWarning;
        params.FrameClass = &XLoom::MakeCommandFrame<XLoom::TXCmdOK>;
        return params;
    }

private:
    XLoom::TXMessageBoxRoutine saved_;
};

} // namespace

TEST_F(WizardMessagesScreens, TheCloseQuestionDuringAScan) {
    Sheet(QStringLiteral("wizard_messages_close_scan"),
          {{"closing during a scan", [] {
                XLoom::TXMessageBoxParams params;
                params.Text = XLoom::LgText(ftCloseScanQuestion);
                params.Icon = XLoom::kIconQuestion;
                params.DefaultTag = 7;
                params.FrameClass = &XLoom::MakeCommandFrame<XLoom::TXCmdStopContinue>;
                return params;
            }}});
}

TEST_F(WizardMessagesScreens, FailuresSayWhy) {
    using XCore::TXErrorData;
    // Kept in a variable because the last message is added only where a device is found.
    std::vector<Message> messages = {
        {"restore onto a read-only disk",
         [] {
             return Failed(TXErrorData::Create(XCore::xecFileAccessDenied, EROFS,
                                               QStringLiteral("IMG_0001.JPG")),
                           0);
         }},
        {"restore onto a full disk",
         [] {
             // The disk fills up on the way, so the message has a part result to tell: 186 of 214
             // files.
             return Failed(
                 TXErrorData::Create(XCore::xecWrite, ENOSPC, QStringLiteral("000187.jpg")), 186);
         }},
        {"open folder without a file manager", [] {
             return Warning(
                 XCore::FormatSafe(XLoom::LgText(ftCannotOpenFolder),
                                   {QStringLiteral("/media/anna/BACKUP/Photos from the card")}));
         }}};
    // A disk that cannot be opened, named as the system names it.
    const QString device = testing_support::DeviceNodeOf(QDir::tempPath());
    // Without a device node for the temporary folder the sheet is made from the other three
    // messages.
    if (!device.isEmpty())
        messages.push_back({"scan of a disk that does not open", [device] {
                                // The device is captured by value, as the maker runs later, inside
                                // Sheet. The -1 marks a failed scan, with no folder or counts to
                                // report.
                                return Failed(
                                    TXErrorData::Create(XCore::xecAccessDenied, EPERM, device), -1);
                            }});
    Sheet(QStringLiteral("wizard_messages_failures"), messages);
}

TEST_F(WizardMessagesScreens, RefusalsSayWhatIsTrue) {
    using host::TargetPlace;
    // The place and the kind of target together choose the refusal, so the untraceable place is
    // shown twice, once for a folder and once for an image file.
    Sheet(
        QStringLiteral("wizard_messages_refusals"),
        {{"folder on a FUSE mount",
          [] { return Warning(SourceRefusalText(TargetPlace::Untraceable, TXQVTarget::Folder)); }},
         {"image file on the card",
          [] { return Warning(SourceRefusalText(TargetPlace::OnSource, TXQVTarget::File)); }},
         {"image file on a FUSE mount",
          [] { return Warning(SourceRefusalText(TargetPlace::Untraceable, TXQVTarget::File)); }},
         {"image file that exists", [] {
              return Warning(XCore::FormatSafe(XLoom::LgText(vtImageFileExists),
                                               {QStringLiteral("card from the holidays.bin")}));
          }}});
}
