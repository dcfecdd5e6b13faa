#pragma once
// The pictures that the build draws for the wizard (resources/skin), box by box in the order
// each box holds them: the orange skin's "ImagesBox", "LargeExtImagesBox" and
// "SmallExtImagesBox", and the share buttons' "ShareImages" and "ShareHotImages".
#include <QByteArray>
#include <QList>
#include <QString>

namespace XQV {

struct TXWizardPicture {
    QString Name;
    QString DataClass; // "TPngImage", "TBitmap" or "TIcon"
    QByteArray Data;   // the picture's file
};

// The pictures of Box; none for an unknown box.
QList<TXWizardPicture> WizardPictures(const QString& box);

} // namespace XQV
