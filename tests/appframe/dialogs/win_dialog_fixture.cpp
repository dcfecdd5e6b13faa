/*
 * Gives each X_OBJECT class of the fixture header its matching X_DEFINE_CLASS.
 */
#include "tests/appframe/dialogs/win_dialog_fixture.h"

namespace win_dialog_testing {

X_DEFINE_CLASS(CountedForm)
X_DEFINE_CLASS(NoteForm)
X_DEFINE_CLASS(NoteDialog)

} // namespace win_dialog_testing
