#pragma once
// The wizard's page pictures: the welcome picture, the smiley and the arrow, the header's
// tile and top strips, the finish picture of the language files, and the share buttons.
#include <QImage>
#include <QString>

namespace art {

QImage StartPicture();  // 400 x 200: from the memory card into a folder
QImage SmileyPicture(); // 64 x 64
QImage ArrowPicture();  // 64 x 64: a green arrow pointing right
// The header strips (60 high): the tile repeats leftwards from the top picture, whose left
// edge continues it.
QImage HeaderTile();    // 404 x 60
QImage HeaderTop();     // 473 x 60
QImage FinishPicture(); // 624 x 257: the restored files safe in their folder

// The share buttons, 23 x 23: "facebook", "googleplus", "twitter", "pinterest"; Hot is the
// picture under the mouse.
QImage ShareButton(const QString& name, bool hot);

} // namespace art
