#pragma once
// The about window: the product frame (the program's icon with its title and version, or a
// text the caller supplies) above a row with the updates button and Close.
#include "appframe/dialogs/about_options.h"
#include "appframe/dialogs/dialog_interfaces.h"
#include "appframe/forms/custom_form.h"

namespace XLoom {

class TXAboutProductFrm;
class TXButton;
class TXPanel;

// The action the updates button asks the program for: fetch the news list.
constexpr int32_t kActionNewsAndUpdates = -210;

class TXAboutFrm : public TXCustomForm, public IXOptionsReader<TXAboutDialogOptions> {
    X_OBJECT(TXAboutFrm, TXCustomForm)
public:
    TXPanel* ActionPanel = nullptr;
    TXButton* UpdatesBtn = nullptr;
    TXButton* CloseBtn = nullptr;
    TXAboutProductFrm* ProductFrame = nullptr;

    // The icon, the product text, the window's height fitted to it, the updates button.
    void ReadOptions(TXAboutDialogOptions* options) override;

protected:
    explicit TXAboutFrm(host::Component* owner = nullptr) : TXCustomForm(owner) {}
    void InitializeForm() override;
    void InitializeLg() override;

private:
    void updatesBtnClick();
    // The program's title and version, as the window shows them by default.
    void composeDefaultText();
    // The width the composed text needs in the client area.
    int textWidth() const;
};

} // namespace XLoom
