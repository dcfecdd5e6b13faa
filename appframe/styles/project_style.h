#pragma once
// The project's own style: a calm, smoky look of our design over Qt's Fusion style, with
// a palette and a painted caption of its own. It is registered under the name that the
// program selects at start-up.
#include "appframe/styles/style_services.h"

#include <vector>

namespace XLoom {

// The name under which the project's style is registered.
QString ProjectStyleName();
// The palette and frame of the project's style.
QPalette ProjectStylePalette();
TXFrameLook ProjectFrameLook();
// The accent colour of the ring around the control that has the keyboard.
QColor ProjectFocusColor();
// The services of every style the project brings.
std::vector<std::unique_ptr<TXStyleServices>> MakeProjectStyles();

} // namespace XLoom
