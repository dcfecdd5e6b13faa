#pragma once
// The process-wide skin image sets: the application, error, information, question and
// warning pictures, and named boxes of further pictures that data modules register. A set
// is never missing: an unset or freed box reads as the shared empty box.
#include "appframe/images/image_containers.h"
#include "host/watched.h"

namespace XLoom {

using XMedia::TXImageCollection;
using XMedia::TXImagesBox;

class TXKWSkin : public XCore::TXComponent {
    X_OBJECT(TXKWSkin, XCore::TXComponent)
public:
    explicit TXKWSkin(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}

    const XMedia::TXImagesBoxList& Boxes() const { return boxes_; }
    TXImagesBox* AppImages() const { return app_; }
    TXImagesBox* ErrorImages() const { return error_; }
    TXImagesBox* InfoImages() const { return info_; }
    TXImagesBox* QuestionImages() const { return question_; }
    TXImagesBox* WarningImages() const { return warning_; }
    // Each keeps Box until it is freed; nullptr sets the empty box.
    void SetAppImages(TXImagesBox* box) { SetBox(app_, box); }
    void SetErrorImages(TXImagesBox* box) { SetBox(error_, box); }
    void SetInfoImages(TXImagesBox* box) { SetBox(info_, box); }
    void SetQuestionImages(TXImagesBox* box) { SetBox(question_, box); }
    void SetWarningImages(TXImagesBox* box) { SetBox(warning_, box); }
    // All five sets back to the empty box.
    virtual void Reset();

    // Adds Box to Boxes in place of any box of the same component name.
    void RegisterImagesBox(TXImagesBox* box);
    // The registered box of that component name (A-Z folded), or the empty box.
    TXImagesBox* FindImagesBox(const QString& name) const;
    // Its pictures; the empty box's (empty) collection when there is no such box.
    TXImageCollection* FindImages(const QString& name) const;

protected:
    void AfterConstruction() override;

private:
    using Slot = host::Watched<TXImagesBox>;
    static void SetBox(Slot& slot, TXImagesBox* box);
    // The empty box, or nullptr while it is being freed itself.
    static TXImagesBox* Fallback();

    XMedia::TXImagesBoxList boxes_;
    // A freed box gives way to the empty box.
    Slot app_{[this] { SetBox(app_, nullptr); }};
    Slot error_{[this] { SetBox(error_, nullptr); }};
    Slot info_{[this] { SetBox(info_, nullptr); }};
    Slot question_{[this] { SetBox(question_, nullptr); }};
    Slot warning_{[this] { SetBox(warning_, nullptr); }};
};

// The global skin; nullptr outside start-up and shut-down.
TXKWSkin* KWSkin();
// Makes the global skin; the shared empty box must stand already.
void StartupSkin();
void ShutdownSkin();

// The pictures of the global skin's sets, and of its registered boxes by name. Never
// nullptr while the skin stands.
TXImageCollection* SkinAppImages();
TXImageCollection* SkinErrorImages();
TXImageCollection* SkinInfoImages();
TXImageCollection* SkinQuestionImages();
TXImageCollection* SkinWarningImages();
TXImageCollection* SkinImages(const QString& name);
TXImagesBox* SkinImagesBox(const QString& name);
void RegisterSkinImages(TXImagesBox* box);

} // namespace XLoom
