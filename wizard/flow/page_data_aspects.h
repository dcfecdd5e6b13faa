#pragma once
// The page data the wizard hands its frames on entering a page, beyond the plain request to
// fill themselves: whether the image-file log may be saved yet, and whether the found-files
// page shows previews.
#include "appframe/forms/dialog_data_notices.h"

namespace XQV {

// False while an image file is written, True once it is finished.
class TXQVDialogInitPageDataSaveAspect : public XLoom::TXDialogInitPageDataAspect {
    X_OBJECT(TXQVDialogInitPageDataSaveAspect, XLoom::TXDialogInitPageDataAspect)
public:
    explicit TXQVDialogInitPageDataSaveAspect(bool saved = false) : Saved(saved) {}
    bool Assign(XCore::TXObject* source) override;
    bool Saved;
};

// Off on the scanning page, on on the found-files page.
class TXQVDialogInitPageDataPreviewAspect : public XLoom::TXDialogInitPageDataAspect {
    X_OBJECT(TXQVDialogInitPageDataPreviewAspect, XLoom::TXDialogInitPageDataAspect)
public:
    explicit TXQVDialogInitPageDataPreviewAspect(bool preview = false) : Preview(preview) {}
    bool Assign(XCore::TXObject* source) override;
    bool Preview;
};

} // namespace XQV
