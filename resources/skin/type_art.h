#pragma once
// The file-type pictures of the wizard's skin: for pictures, videos and audio a generic
// picture (a photo print, a film frame, a sheet of music: one card shape for all three) at
// 72 x 72 and at 22 x 16, and for every extension a label in its group's colour that the
// program draws over its group's generic picture; and the list's sort arrows.
#include <QImage>
#include <QPainter>
#include <QString>

namespace art {

enum class TypeGroup { Picture, Video, Audio };

// "image", "video", "audio" (72 x 72) and "simage", "svideo", "saudio" (22 x 16).
QImage LargeGenericPicture(TypeGroup group);
QImage SmallGenericPicture(TypeGroup group);
// The label of Extension (".jpg"): transparent but for a tag at the bottom, 72 x 72 and
// 22 x 16.
QImage LargeExtensionLabel(TypeGroup group, const QString& extension);
QImage SmallExtensionLabel(TypeGroup group, const QString& extension);
// The small pictures for a screen of twice the pixels (44 x 32, named with "@2x" after the
// small picture's name): the same card and tag drawn in lines, so that a screen that scales
// the list shows them sharp.
QImage SmallGenericPicture2x(TypeGroup group);
QImage SmallExtensionLabel2x(TypeGroup group, const QString& extension);
// The card of a large generic picture, drawn on the 72 x 72 grid into Painter (which the
// other pictures turn and scale to place the card).
void DrawTypeCard(QPainter& painter, TypeGroup group);
// "ascend" (pointing up) and "descend", 22 x 16.
QImage SortArrow(bool ascending);

} // namespace art
