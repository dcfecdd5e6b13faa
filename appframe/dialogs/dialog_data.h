#pragma once
// The base of the options and data objects that dialogs hand to their forms: a component
// whose published properties are the values the form reads or fills. The folder aspect
// tells a frame which folder to start from.
#include "appframe/forms/dialog_data_notices.h"
#include "core/base/component.h"

#include <QString>

namespace XLoom {

class TXDialogData : public XCore::TXComponent {
    X_OBJECT(TXDialogData, XCore::TXComponent)
public:
    explicit TXDialogData(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}
};

class TXDialogInitFolderAspect : public TXDialogInitDataAspect {
    X_OBJECT(TXDialogInitFolderAspect, TXDialogInitDataAspect)
public:
    explicit TXDialogInitFolderAspect(const QString& folder = QString()) : Folder(folder) {}
    QString Folder;
};

} // namespace XLoom
