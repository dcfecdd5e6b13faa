#pragma once
// Writing icon files. Kept apart from the reader so that the build's picture generator can
// use it with nothing but Qt.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace XMedia {

// An icon file holding Pictures as PNG entries, in order; pictures above 256 pixels a side
// or null are left out. Empty when none remains.
QByteArray WriteIconFile(const QList<QImage>& pictures);

} // namespace XMedia
