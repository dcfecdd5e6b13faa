#pragma once
// The form of the folder dialog: an instruction, the path of the chosen folder, the folder
// tree, and the buttons New folder, OK and Cancel. Choosing a node puts its path in the edit;
// OK hands the edit's path back with a trailing "/".
#include "appframe/dialogs/dialog_interfaces.h"
#include "appframe/dialogs/folder_dialog_data.h"
#include "appframe/forms/control_rows.h"
#include "appframe/forms/custom_form.h"

#include <QPointer>

class QLineEdit;

namespace XLoom {

class TXButton;
class TXLabel;
class TXShellTreeView;

// Language text ids of the form.
enum : uint32_t {
    kTextNewFolderButton = 0x810064BF,
    kTextNewFolderName = 0x810083FE,
    // "The folder %s could not be created. ..."
    kTextCannotCreateFolder = 0x8600DE2A,
};

class TXFolderFrm : public TXCustomForm,
                    public IXOptionsReader<TXFolderDialogOptions>,
                    public IXDataReader<TXFolderDialogData>,
                    public IXDataWriter<TXFolderDialogData> {
    X_OBJECT(TXFolderFrm, TXCustomForm)
public:
    TXLabel* InstructionLabel() const;
    TXLabel* InfoLabel() const;
    QLineEdit* FolderEdit() const;
    TXShellTreeView* FolderTreeView() const;
    TXButton* NewFolderBtn() const;
    TXButton* OKBtn() const;
    TXButton* CancelBtn() const;

    // Caption and instruction.
    void ReadOptions(TXFolderDialogOptions* options) override;
    // Opens the tree at Folder when it is an existing folder (the edit then shows it), else at
    // the user's home folder with the edit left empty.
    void ReadData(TXFolderDialogData* data) override;
    // Folder := the edit's path with a trailing "/"; an empty edit gives an empty Folder.
    void WriteData(TXFolderDialogData* data) override;

    // Makes a new folder under the selected node ("New folder", else "New folder1", ...),
    // selects it and shows its path. When it cannot or may not be made there, a message
    // tells the user so.
    void NewFolderBtnClick();

protected:
    explicit TXFolderFrm(host::Component* owner = nullptr);
    void InitializeForm() override;
    void InitializeLg() override;
    void BeforeShow() override;

private:
    int captionFitWidth() const;
    void folderTreeViewPathChanged(QObject* sender, const QString& path);
    void updateButtons();

    TXControlRows rows_{this};
    QPointer<TXLabel> instructionLabel_;
    QPointer<TXLabel> infoLabel_;
    QPointer<QLineEdit> folderEdit_;
    QPointer<TXShellTreeView> folderTreeView_;
    QPointer<TXButton> newFolderBtn_;
    QPointer<TXButton> okBtn_;
    QPointer<TXButton> cancelBtn_;
    TXNewFolderRefusal newFolderRefusal_;
    bool sized_ = false;
};

} // namespace XLoom
