/*
 * Places the list between its two neighbours, with height 0 when they leave no room.
 */
#include "setup/wizard/pages/welcome_layout.h"

#include <algorithm>

namespace XInstall {

QRect WelcomeListPlace(const QRect& text, const QRect& list, const QRect& copy, int gap) {
    const int top = text.bottom() + 1 + gap;
    return QRect(list.left(), top, list.width(), std::max(0, copy.top() - gap - top));
}

} // namespace XInstall
