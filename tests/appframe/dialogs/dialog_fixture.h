#pragma once
// What the tests of the concrete dialogs share: the core and interface applications and the
// system object (with a home folder of the test's own), the program's title, the shell opener
// replaced by a recorder, the built-in English language, and running a step inside a form's modal
// loop.
#include "tests/appframe/ui_harness.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace dialog_testing {

class DialogTest : public ui_testing::AppUiTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // What the shell was asked to open, in order.
    QStringList Opened;

private:
    QString savedTitle_;
    static inline QTemporaryDir* home_ = nullptr;
    static inline QByteArray savedHome_;
};

// Loads the built-in English container (texts and documents) as the program's language.
bool LoadEnglishLanguage();

// Runs Step once IsModal holds (from the event loop, while a modal loop runs).
void WhenModal(std::function<bool()> isModal, std::function<void()> step);

} // namespace dialog_testing
