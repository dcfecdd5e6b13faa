#pragma once
// What the page states tell the engine and the page frames, each call making a fresh
// notification that carries only its one message.
#include "core/messaging/notification.h"

#include <QString>

namespace XQV {

struct TXQVSource;

// The image-file page's log is emptied.
XCore::Ref<XCore::IXNotification> NotifyLogClear();
// The engine is asked to copy the chosen disk into the image file.
XCore::Ref<XCore::IXNotification> NotifyActionImageFile();
// The engine is asked to restore the checked files found on Source into Folder.
XCore::Ref<XCore::IXNotification> NotifyActionRestoreFiles(const TXQVSource& source,
                                                           const QString& folder);
// A page fills itself from the engine.
XCore::Ref<XCore::IXNotification> NotifyDialogInitData();
// The image-file page: whether its log may be saved yet.
XCore::Ref<XCore::IXNotification> NotifyPageDataSave(bool saved);
// The found-files page: whether it previews the chosen file.
XCore::Ref<XCore::IXNotification> NotifyPageDataPreview(bool preview);
// The finish page: the folder the files were restored to.
XCore::Ref<XCore::IXNotification> NotifyDialogInitFolder(const QString& folder);

} // namespace XQV
