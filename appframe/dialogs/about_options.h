#pragma once
// What the about dialog is told: the product's icon, whether the updates button shows, and
// optionally the text that stands in place of the program's title and version.
#include "appframe/dialogs/dialog_data.h"

#include <memory>

namespace XMedia {
class TXImageObject;
}

namespace XLoom {

class IXComposable;

class TXCustomAboutProductOptions : public TXDialogData {
    X_OBJECT(TXCustomAboutProductOptions, TXDialogData)
public:
    explicit TXCustomAboutProductOptions(host::Component* owner = nullptr) : TXDialogData(owner) {}
    // The program's icon (not owned); none here.
    virtual XMedia::TXImageObject* GetIcon() { return nullptr; }
};

class TXAboutProductOptions : public TXCustomAboutProductOptions {
    X_OBJECT(TXAboutProductOptions, TXCustomAboutProductOptions)
public:
    explicit TXAboutProductOptions(host::Component* owner = nullptr)
        : TXCustomAboutProductOptions(owner) {}
    // From the skin's application pictures: the first, or above 96 dots per inch the one
    // named "Application48" when there is one; none when the set is empty.
    XMedia::TXImageObject* GetIcon() override;
};

class TXAboutDialogOptions : public TXDialogData {
    X_OBJECT(TXAboutDialogOptions, TXDialogData)
public:
    static void DescribeProperties(host::PropertyList& list);
    explicit TXAboutDialogOptions(host::Component* owner = nullptr) : TXDialogData(owner) {}

    // Owned by the options.
    TXCustomAboutProductOptions* ProductOptions() const { return product_; }
    bool ShowUpdates() const { return showUpdates_; }
    void SetShowUpdates(bool value) { showUpdates_ = value; }
    // Written into the window in place of the title and version lines when set.
    std::shared_ptr<IXComposable> ProductText;

protected:
    void AfterConstruction() override;

private:
    TXCustomAboutProductOptions* product_ = nullptr;
    bool showUpdates_ = false;
};

} // namespace XLoom
