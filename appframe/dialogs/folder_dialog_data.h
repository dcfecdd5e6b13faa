#pragma once
// What the folder dialog hands its form: the caption and the instruction above the path
// (options), and the folder chosen (data).
#include "appframe/dialogs/dialog_data.h"

#include <functional>

namespace XLoom {

// Why no new folder may be made in Parent; empty when one may.
using TXNewFolderRefusal = std::function<QString(const QString& parent)>;

class TXFolderDialogOptions : public TXDialogData {
    X_OBJECT(TXFolderDialogOptions, TXDialogData)
public:
    static void DescribeProperties(host::PropertyList& list);
    explicit TXFolderDialogOptions(host::Component* owner = nullptr) : TXDialogData(owner) {}

    // The form's caption.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value) { caption_ = value; }
    // The line above the path.
    QString Instruction() const { return instruction_; }
    void SetInstruction(const QString& value) { instruction_ = value; }
    // Asked before New folder makes a folder (none: a folder may be made anywhere); the
    // program keeps the medium being recovered free of new folders so.
    const TXNewFolderRefusal& NewFolderRefusal() const { return newFolderRefusal_; }
    void SetNewFolderRefusal(TXNewFolderRefusal value) { newFolderRefusal_ = std::move(value); }

private:
    QString caption_;
    QString instruction_;
    TXNewFolderRefusal newFolderRefusal_;
};

class TXFolderDialogData : public TXDialogData {
    X_OBJECT(TXFolderDialogData, TXDialogData)
public:
    static void DescribeProperties(host::PropertyList& list);
    explicit TXFolderDialogData(host::Component* owner = nullptr) : TXDialogData(owner) {}

    // The folder the dialog opens at (when it exists) and, after a confirmed choice, the
    // folder chosen with a trailing "/".
    QString Folder() const { return folder_; }
    void SetFolder(const QString& value) { folder_ = value; }

private:
    QString folder_;
};

} // namespace XLoom
