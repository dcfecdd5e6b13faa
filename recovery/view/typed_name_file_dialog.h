#pragma once
// Qt's file dialog, taking a typed file name as it stands. Qt reads a typed name that holds a
// double quote as a list of quoted names ("a" "b"), so that a card saved as dq"card.bin
// could neither be opened nor named. With a quote in the name the dialog resolves the name
// itself (beside the shown folder unless it is absolute, with the default suffix when it has
// none), asks as Qt asks (a missing file to open, a file to replace), and keeps it.
// The details list shows its size, type and date columns as wide as their texts, and a typed
// name of an existing file to open enables the Open button wherever the file lies. A save
// may refuse the file about to be taken, typed or chosen in the list: the refusal is told
// and the dialog stays open.
#include <QFileDialog>

#include <functional>
#include <optional>

class QPushButton;

namespace XQV {

class TXTypedNameFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // The file the user chose: a name typed with a quote as typed, else Qt's selection.
    QString ChosenFile() const;
    // The file the typed name stands for when it is one to open that exists (resolved
    // beside the shown folder unless it is absolute); empty otherwise.
    QString TypedExistingFile() const;
    // The words that refuse File (a path, never a folder) as the name to save under; none
    // takes it.
    std::function<std::optional<QString>(const QString& file)> Refusal;

protected:
    void accept() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitDetailColumns();
    // True when File is not to be saved under, after telling why.
    bool refused(const QString& file);
    QPushButton* openButton() const;

    QString typed_;
    bool fitted_ = false;
};

} // namespace XQV
