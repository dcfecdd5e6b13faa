#pragma once
// The base of the small commands through which the wizard asks the user for an image file, a
// restore folder or a confirmation. They run modally on the main thread and leave their
// result in the command: Flag tells whether the command succeeded.
#include "core/engine/command.h"

#include <QString>

namespace XQV {

class TXQVViewCommand : public XCore::TXCommand {
    X_OBJECT(TXQVViewCommand, XCore::TXCommand)
public:
    bool Flag = false;

protected:
    TXQVViewCommand() = default;
};

// The program's message box with an OK button, no caption and Icon (a standard icon id).
void ShowViewMessage(const QString& text, int icon);

} // namespace XQV
