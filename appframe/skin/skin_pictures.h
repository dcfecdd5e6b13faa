#pragma once
// The pictures that the build draws for the skin (resources/skin): "Information",
// "Question", "Error" and "Warning" (64 x 64 PNG files) and "MAINICON" (the program's icon
// file).
#include <QByteArray>
#include <QString>

namespace XLoom {

// The bytes of the named picture; empty for an unknown name.
QByteArray SkinPictureResource(const QString& name);

} // namespace XLoom
