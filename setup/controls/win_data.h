#pragma once
// The installer's data module of standard pictures: the application's icon, and the
// information, question, error and warning pictures, each set holding the drawn picture
// first and then versions of 48, 32 and 16 pixels resampled from it.
#include "setup/graphics/stored_skin_images.h"

#include "core/base/component.h"

namespace XInstall {

// The sizes resampled from each set's first picture, in their order in the set.
inline constexpr int kWinDataSizes[] = {48, 32, 16};

class TXWinData : public XCore::TXComponent {
    X_OBJECT(TXWinData, XCore::TXComponent)
public:
    explicit TXWinData(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}

    // One image named "Application": the programs' icon.
    TXStoredSkinImages* AppImages() const { return app_; }
    TXStoredSkinImages* InfoImages() const { return info_; }
    TXStoredSkinImages* QuestionImages() const { return question_; }
    TXStoredSkinImages* ErrorImages() const { return error_; }
    TXStoredSkinImages* WarningImages() const { return warning_; }

protected:
    void AfterConstruction() override;

private:
    TXStoredSkinImages* makeSet(const QString& name, const QString& picture);

    TXStoredSkinImages* app_ = nullptr;
    TXStoredSkinImages* info_ = nullptr;
    TXStoredSkinImages* question_ = nullptr;
    TXStoredSkinImages* error_ = nullptr;
    TXStoredSkinImages* warning_ = nullptr;
};

// The one data module; nullptr before StartupWinData and after ShutdownWinData.
TXWinData* WinData();
void StartupWinData();
void ShutdownWinData();

} // namespace XInstall
