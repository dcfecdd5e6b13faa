/*
 * Defines the base of the view commands and passes their messages on to the program's message box
 * hook.
 */
#include "recovery/view/view_command.h"

#include "appframe/forms/message_box.h"

namespace XQV {

X_DEFINE_CLASS(TXQVViewCommand)

void ShowViewMessage(const QString& text, int icon) {
    XLoom::MessageBoxHook(text, QString(), XLoom::TXMessageIcon(icon), 1,
                          &XLoom::MakeCommandFrame<XLoom::TXCmdOK>);
}

} // namespace XQV
