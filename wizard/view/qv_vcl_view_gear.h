#pragma once
// The view gear of the wizard, which draws the file-type icons of the found-files list from
// the skin's pictures: 76 entries in both collections, one per entry of Extensions. Small
// icons: "ascend" and "descend" as the skin has them, then the generic "simage" and every
// extension's label over its group's generic picture; large icons: two blanks, then the
// same from the large pictures, fitted with Lanczos resampling. An entry whose picture
// cannot be drawn is its group's generic picture, so the collections are always complete.
#include "recovery/engine/view_gear.h"

#include <QColor>

namespace XQV {

class TXQVVCLViewGear : public TXQVViewGear {
    X_OBJECT(TXQVVCLViewGear, TXQVViewGear)
public:
    void BuildSmallTypeImages(int width, int height) override;
    void BuildLargeTypeImages(int width, int height) override;

protected:
    explicit TXQVVCLViewGear(XCore::IXEngine* engine = nullptr) : TXQVViewGear(engine) {}
};

// The ground of the type icons: the list colour of the style in use (the window colour of
// the platform's own style).
QColor TypeIconBackground();

} // namespace XQV
