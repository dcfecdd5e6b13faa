#pragma once
// A sample form with the usual parts of the program's windows, for pictures of the skins.
class QDialog;

namespace ui_testing {

// Gives Form a title, a 480 x 360 size and a heading, a group with choices, a list, and a
// row of buttons, placed by the align layout.
void FillSampleForm(QDialog* form);

} // namespace ui_testing
