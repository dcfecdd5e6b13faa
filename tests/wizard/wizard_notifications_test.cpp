// The wizard's notification makers: each wraps a new aspect of its own class, carrying the
// flag or folder it was given, with no sender.
#include "appframe/dialogs/dialog_data.h"
#include "recovery/files/recovery_messages.h"
#include "wizard/flow/page_data_aspects.h"
#include "wizard/flow/wizard_notifications.h"

#include <gtest/gtest.h>

using namespace XQV;
using XCore::AspectOf;

TEST(WizardNotifications, EachWrapsItsOwnAspect) {
    const struct {
        const char* Name;
        XCore::Ref<XCore::IXNotification> Made;
        bool (*IsItsAspect)(XCore::IXNotification*);
    } cases[] = {
        {"log clear", NotifyLogClear(),
         [](XCore::IXNotification* n) { return AspectOf<XCore::TXLogClearAspect>(n) != nullptr; }},
        {"image file", NotifyActionImageFile(),
         [](XCore::IXNotification* n) { return AspectOf<TXQVActionImageFile>(n) != nullptr; }},
        {"restore files", NotifyActionRestoreFiles({}, QString()),
         [](XCore::IXNotification* n) { return AspectOf<TXQVActionRestoreFiles>(n) != nullptr; }},
        {"init data", NotifyDialogInitData(),
         [](XCore::IXNotification* n) {
             return AspectOf<XLoom::TXDialogInitDataAspect>(n) != nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Made);
        EXPECT_TRUE(c.IsItsAspect(c.Made.get()));
        EXPECT_EQ(c.Made->GetSender(), nullptr);
    }
    // The plain requests are not mistaken for one another.
    EXPECT_EQ(AspectOf<TXQVActionRestoreFiles>(NotifyActionImageFile().get()), nullptr);
}

TEST(WizardNotifications, CarryTheirFlagAndFolder) {
    // Each notification is kept while its aspect is read: the aspect goes with it.
    for (bool flag : {false, true}) {
        const auto saveNote = NotifyPageDataSave(flag);
        auto* save = AspectOf<TXQVDialogInitPageDataSaveAspect>(saveNote.get());
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->Saved, flag);
        const auto previewNote = NotifyPageDataPreview(flag);
        auto* preview = AspectOf<TXQVDialogInitPageDataPreviewAspect>(previewNote.get());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Preview, flag);
    }
    const QString folder = QStringLiteral("/home/ana/Restored \"card\" photos");
    const auto initNote = NotifyDialogInitFolder(folder);
    auto* init = AspectOf<XLoom::TXDialogInitFolderAspect>(initNote.get());
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->Folder, folder);
}
