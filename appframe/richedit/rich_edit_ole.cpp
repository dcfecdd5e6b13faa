/*
 * Works out the names shown for an embedded object and its container, and hands out the control's
 * menu. A title that is blank once trimmed gives way to the next choice, ending at the program's
 * file name; trimming serves the test only, so a title that passes keeps its spaces.
 */
#include "appframe/richedit/rich_edit_ole.h"

#include "appframe/richedit/rich_edit.h"
#include "host/application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

namespace XLoom {

QString ApplicationTitle() {
    const host::Application* app = host::Application::Current();
    const QString title = app ? app->Title() : QString();
    if (!title.trimmed().isEmpty())
        return title;
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString ObjectLocation(const QString& title, const QString& appTitle) {
    if (title.trimmed().isEmpty())
        return appTitle;
    return QStringLiteral("%1 - %2").arg(title, appTitle);
}

void TXRichEditOleCallback::SetHostNames() {
    appName_ = ApplicationTitle();
    objectName_ = richEdit_->Title().trimmed().isEmpty() ? appName_ : richEdit_->Title();
}

QMenu* TXRichEditOleCallback::GetPopupMenu() const {
    return richEdit_->PopupMenu;
}

} // namespace XLoom
