#pragma once
// Where the welcome page's list of applications stands: a gap below the welcome text,
// however many lines the text took, reaching down to a gap above the copyright line.
#include <QRect>

namespace XInstall {

// Text, List and Copy are the places of the welcome text, the list as designed and the
// copyright line; the list keeps its left and width.
QRect WelcomeListPlace(const QRect& text, const QRect& list, const QRect& copy, int gap);

} // namespace XInstall
