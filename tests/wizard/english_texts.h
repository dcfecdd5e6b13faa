#pragma once
// The program's English texts, as its built-in language has them, set into a fake language.
#include "tests/appframe/ui_harness.h"

void LoadEnglishTexts(ui_testing::FakeLanguage& language);
