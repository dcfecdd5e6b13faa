#pragma once
// The installer's built-in English texts for the tests that show what a user reads.
namespace setup_testing {

// Empties the installer's language and loads the English container that the build made.
void LoadEnglishTexts();

} // namespace setup_testing
