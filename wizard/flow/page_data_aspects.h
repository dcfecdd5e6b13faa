#pragma once
// Two flags a page state sends its frame when the page opens: one lets the imaging page
// offer to save its log only after the copy is done, the other tells the found-files frame
// whether clicking a file should draw its preview.
#include "appframe/forms/dialog_data_notices.h"

namespace XQV {

// Whether the copy into the image file is done, so its log can be saved.
class TXQVDialogInitPageDataSaveAspect : public XLoom::TXDialogInitPageDataAspect {
    X_OBJECT(TXQVDialogInitPageDataSaveAspect, XLoom::TXDialogInitPageDataAspect)
public:
    explicit TXQVDialogInitPageDataSaveAspect(bool saved = false) : Saved(saved) {}
    bool Assign(XCore::TXObject* source) override;
    bool Saved;
};

// Whether the found-files frame shows its preview panel and draws the selected file there:
// not while the scan still runs.
class TXQVDialogInitPageDataPreviewAspect : public XLoom::TXDialogInitPageDataAspect {
    X_OBJECT(TXQVDialogInitPageDataPreviewAspect, XLoom::TXDialogInitPageDataAspect)
public:
    explicit TXQVDialogInitPageDataPreviewAspect(bool preview = false) : Preview(preview) {}
    bool Assign(XCore::TXObject* source) override;
    bool Preview;
};

} // namespace XQV
