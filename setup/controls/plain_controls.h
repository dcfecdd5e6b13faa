#pragma once
// The program's controls that the installer's forms use as they are: the skinned push button
// and check box, the panel with bevels or a bevel line along one edge, transparency and the
// insets of its caption, and those insets (four 16-bit widths that announce a change).
#include "appframe/controls/borders.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/skin_panels.h"

namespace XInstall {

using XLoom::TXButton;
using XLoom::TXCheckBox;
using TXMargins = XLoom::TXBorders;
using TXPanel = XLoom::TXSkinPanel;

} // namespace XInstall
