#pragma once
// One page of the installation wizard: a bare panel in the wizard's page area that holds the
// page's rows. The rows are made by the wizard's row builder (typed handles, never a lookup
// by name); a page's fixed texts are the installer's language texts by key, set again
// whenever the language changes.
#include "setup/controls/labels.h"
#include "setup/wizard/install_page_flow.h"

#include "appframe/controls/panels.h"
#include "appframe/forms/control_rows.h"

#include <QPointer>
#include <vector>

namespace XInstall {

// Designed at 96 dots per inch: a page fills the area between the banner and the buttons,
// its rows standing 16 pixels in from either side.
inline constexpr QSize kSetupPageSize(472, 247);
inline constexpr int kSetupPageMargin = 16;
// A row of the page's full width at Top, Height high.
constexpr QRect PageRow(int top, int height) {
    return QRect(kSetupPageMargin, top, kSetupPageSize.width() - 2 * kSetupPageMargin, height);
}
inline constexpr XLoom::TXAnchors kAlongTop = XLoom::akLeft | XLoom::akTop | XLoom::akRight;
inline constexpr XLoom::TXAnchors kAlongBottom = XLoom::akLeft | XLoom::akBottom | XLoom::akRight;
inline constexpr XLoom::TXAnchors kEveryEdge =
    XLoom::akLeft | XLoom::akTop | XLoom::akRight | XLoom::akBottom;

class TXSetupPage {
public:
    virtual ~TXSetupPage() = default;
    TXSetupPage(const TXSetupPage&) = delete;
    TXSetupPage& operator=(const TXSetupPage&) = delete;

    QWidget* Panel() const { return panel_; }
    // Sets the page's fixed texts in the present language.
    void SetTexts() const;

protected:
    TXSetupPage(XLoom::TXControlRows& rows, QWidget* pageArea, TXInstallPage page);
    // Control shows the text of Key (followed by Suffix) in every language.
    template <typename T> T* Keyed(T* control, const char* key, const char* suffix = "") {
        keyed_.push_back({control, key, suffix});
        return control;
    }

    XLoom::TXControlRows& rows_;
    QPointer<XLoom::TXBarePanel> panel_;

private:
    struct KeyedText {
        QPointer<QWidget> Control;
        const char* Key;
        const char* Suffix;
    };
    std::vector<KeyedText> keyed_;
};

} // namespace XInstall
