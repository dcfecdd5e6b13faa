#pragma once
// Qt's file dialog, taking a typed file name as it stands. Qt reads a typed name that holds a
// double quote as a list of quoted names ("a" "b"), so that a card saved as dq"card.bin
// could neither be opened nor named. With a quote in the name the dialog resolves the name
// itself (beside the shown folder unless it is absolute, with the default suffix when it has
// none), asks as Qt asks (a missing file to open, a file to replace), and keeps it.
#include <QFileDialog>

namespace XQV {

class TXTypedNameFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // The file the user chose: a name typed with a quote as typed, else Qt's selection.
    QString ChosenFile() const;

protected:
    void accept() override;

private:
    QString typed_;
};

} // namespace XQV
