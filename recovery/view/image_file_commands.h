#pragma once
// Choosing the image file to write a medium into, or to scan.
#include "recovery/view/view_command.h"

namespace XQV {

// The save dialog for a new image file; FileName is the name to start with and, after a
// confirm, the chosen one. A name that exists is refused in the dialog: the copy never
// replaces a file.
class TXQVSaveImageFileCommand : public TXQVViewCommand {
    X_OBJECT(TXQVSaveImageFileCommand, TXQVViewCommand)
public:
    QString FileName;
    void Execute() override;

protected:
    TXQVSaveImageFileCommand() = default;
};

// The open dialog for an existing image file; a remembered name that no longer exists is
// not offered.
class TXQVOpenImageFileCommand : public TXQVViewCommand {
    X_OBJECT(TXQVOpenImageFileCommand, TXQVViewCommand)
public:
    QString FileName;
    void Execute() override;

protected:
    TXQVOpenImageFileCommand() = default;
};

} // namespace XQV
