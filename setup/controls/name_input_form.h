#pragma once
// The box in which the user types a name: a prompt, the name, and the row of OK and Cancel in
// the installer's texts (Enter confirms, Escape cancels).
#include "setup/controls/command_frames.h"
#include "setup/controls/labels.h"

#include "appframe/forms/control_rows.h"
#include "appframe/forms/win_form.h"

#include <QLineEdit>
#include <QPointer>

namespace XInstall {

// Where the name goes under a prompt of one or many lines (Prompt as it wraps now), across
// the client area's width less the margins; and the client area's height, which ends a
// margin and the button row's panel below it.
struct TXNameBoxPlaces {
    QRect Edit;
    int ClientHeight = 0;
};
TXNameBoxPlaces NameBoxPlaces(const QRect& prompt, int clientWidth, int margin, int gap,
                              int editHeight, int bottomHeight);

class TXNameInputFrm : public XLoom::TXWinForm {
    X_OBJECT(TXNameInputFrm, XLoom::TXWinForm)
public:
    TXLabel* PromptLabel() const { return prompt_; }
    QLineEdit* NameEdit() const { return edit_; }
    TXCommandFrame* CommandRow() const { return row_; }

    // The prompt above the name; the form grows when it takes more than one line.
    void SetPrompt(const QString& text);
    // The name shown, all of it selected.
    void SetText(const QString& text);
    QString Text() const;

protected:
    using XLoom::TXWinForm::TXWinForm;
    void InitializeForm() override;

private:
    // The name under the prompt and the form's height to the content.
    void arrange();

    XLoom::TXControlRows rows_{this};
    QPointer<TXLabel> prompt_;
    QPointer<QLineEdit> edit_;
    QPointer<TXCommandFrame> row_;
};

// Shows the box modally with Caption, Prompt and Name; when the user confirms, Name takes the
// text typed and the answer is True.
bool InputName(const QString& caption, const QString& prompt, QString& name);

} // namespace XInstall
