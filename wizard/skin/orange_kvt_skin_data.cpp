/*
 * Fills the three inherited boxes, using each box's own name as the key to its pictures.
 */
#include "wizard/skin/orange_kvt_skin_data.h"

#include "wizard/skin/wizard_pictures.h"

namespace XQV {

X_DEFINE_CLASS(TXOrangeKVTSkinData)

void TXOrangeKVTSkinData::LoadPictures() {
    for (XMedia::TXImagesBox* box : {ImagesBox(), LargeExtImagesBox(), SmallExtImagesBox()})
        for (const TXWizardPicture& picture : WizardPictures(box->Name())) {
            // Added before loading, so an unreadable picture still holds its position in the box.
            XMedia::TXImageItem* item = box->Images()->AddItem();
            item->SetDisplayName(picture.Name);
            item->Data()->LoadFromData(picture.DataClass, picture.Data);
        }
}

} // namespace XQV
