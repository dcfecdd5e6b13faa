#pragma once
// The help window: one rich-text document (the program's help, the licence text and other
// documents of the language) with clickable links, and a Close button. The help dialog
// hands it its options (the caption) and the document to show.
#include "appframe/dialogs/dialog_data.h"
#include "appframe/dialogs/dialog_interfaces.h"
#include "appframe/forms/custom_form.h"
#include "appframe/richedit/rich_edit.h"

namespace XCore {
class TXStreamObject;
}

namespace XLoom {

class TXButton;

class TXHelpDialogOptions : public TXDialogData {
    X_OBJECT(TXHelpDialogOptions, TXDialogData)
public:
    static void DescribeProperties(host::PropertyList& list);
    explicit TXHelpDialogOptions(host::Component* owner = nullptr) : TXDialogData(owner) {}

    // The window's caption; empty: the default caption of the language.
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value) { caption_ = value; }

private:
    QString caption_;
};

class TXHelpFrm : public TXCustomForm,
                  public IXOptionsReader<TXHelpDialogOptions>,
                  public IXDataReader<XCore::TXStreamObject> {
    X_OBJECT(TXHelpFrm, TXCustomForm)
public:
    TXRichEdit* HelpRichEdit = nullptr;
    TXButton* CloseBtn = nullptr;

    // The caption, or the language's default when the options give none.
    void ReadOptions(TXHelpDialogOptions* options) override;
    // The document from the start of the object's stream; an empty document without one.
    void ReadData(XCore::TXStreamObject* data) override;

    // A link clicked with the left button: a mail address goes to the mail program, a web
    // address to the browser; anything else (other buttons, other kinds of link) is ignored.
    void HelpRichEditURLClick(host::Object* sender, const QString& urlText, TXMouseButton button);

protected:
    explicit TXHelpFrm(host::Component* owner = nullptr) : TXCustomForm(owner) {}
    void InitializeForm() override;
    void InitializeLg() override;

private:
    void closeBtnClick();
};

} // namespace XLoom
