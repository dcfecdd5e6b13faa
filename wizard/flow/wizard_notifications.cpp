/*
 * Builds the notifications the page states send: each function constructs one aspect, filled from
 * its arguments if it has some, and wraps it in a notification. Nothing is sent here; the page
 * states hand the result to NotifyObservers. The class of the aspect tells a receiver what the
 * message is, as AspectOf does in the pages' own Notify.
 */
#include "wizard/flow/wizard_notifications.h"

#include "appframe/dialogs/dialog_data.h"
#include "recovery/files/recovery_messages.h"
#include "wizard/flow/page_data_aspects.h"

namespace XQV {

using namespace XCore;

Ref<IXNotification> NotifyLogClear() {
    return CreateNotification(Construct<TXLogClearAspect>());
}

Ref<IXNotification> NotifyActionImageFile() {
    return CreateNotification(Construct<TXQVActionImageFile>());
}

Ref<IXNotification> NotifyActionRestoreFiles(const TXQVSource& source, const QString& folder) {
    return CreateNotification(Construct<TXQVActionRestoreFiles>(source, folder));
}

Ref<IXNotification> NotifyDialogInitData() {
    return CreateNotification(Construct<XLoom::TXDialogInitDataAspect>());
}

Ref<IXNotification> NotifyPageDataSave(bool saved) {
    return CreateNotification(Construct<TXQVDialogInitPageDataSaveAspect>(saved));
}

Ref<IXNotification> NotifyPageDataPreview(bool preview) {
    return CreateNotification(Construct<TXQVDialogInitPageDataPreviewAspect>(preview));
}

Ref<IXNotification> NotifyDialogInitFolder(const QString& folder) {
    return CreateNotification(Construct<XLoom::TXDialogInitFolderAspect>(folder));
}

} // namespace XQV
