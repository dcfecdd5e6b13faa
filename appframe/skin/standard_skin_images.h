#pragma once
// The standard skin image sets: the information, question, error and warning pictures at
// 64, 48, 32 and 16 pixels, and the program's icons. The 64-pixel pictures come from the
// skin's drawn resources; the smaller ones are resampled from them at creation.
#include "appframe/skin/skin_images.h"

namespace XLoom {

class TxskWinData : public XCore::TXComponent {
    X_OBJECT(TxskWinData, XCore::TXComponent)
public:
    explicit TxskWinData(host::Component* owner = nullptr);

    TXImagesBox* AppImages() const { return app_; }
    TXImagesBox* InfoImages() const { return info_; }
    TXImagesBox* QuestionImages() const { return question_; }
    TXImagesBox* ErrorImages() const { return error_; }
    TXImagesBox* WarningImages() const { return warning_; }

protected:
    // Fills the sets and hands them to the global skin.
    void AfterConstruction() override;

private:
    TXImagesBox* MakeBox(const QString& name, const QString& picture64);
    void FillAppImages();

    TXImagesBox* app_ = nullptr;
    TXImagesBox* info_ = nullptr;
    TXImagesBox* question_ = nullptr;
    TXImagesBox* error_ = nullptr;
    TXImagesBox* warning_ = nullptr;
};

// The picture sizes of the four sets, by item name.
inline constexpr int kSkinSetSizes[] = {64, 48, 32, 16};

// The data module made at start-up; nullptr outside start-up and shut-down.
TxskWinData* SkinWinData();
// Needs the global skin.
void StartupSkinWinData();
void ShutdownSkinWinData();

} // namespace XLoom
