#pragma once
// What the tests of the older dialog family share: a skinned note form with an OK row that
// counts its making and freeing, a note dialog that can be told to fail or to keep its form
// and that writes down its hooks, and a fixture that starts the application around them.
#include "appframe/app/kw_app.h"
#include "appframe/dialogs/win_dialog.h"
#include "appframe/language/language.h"
#include "core/app/core_app.h"
#include "host/owned.h"
#include "tests/appframe/dialogs/modal_steps.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <stdexcept>

namespace win_dialog_testing {

using ui_testing::FakeLanguage;

constexpr uint32_t kNoteTitle = 0x8100A001;

struct FormCounts {
    int Created = 0;
    int Destroyed = 0;
};
inline FormCounts counts;

// A plain skinned form that counts its making and freeing.
class CountedForm : public XLoom::TXForm {
    X_OBJECT(CountedForm, XLoom::TXForm)
public:
    ~CountedForm() override { ++counts.Destroyed; }

protected:
    explicit CountedForm(host::Component* owner = nullptr) : TXForm(owner) { ++counts.Created; }
};

class NoteForm : public CountedForm {
    X_OBJECT(NoteForm, CountedForm)
protected:
    using CountedForm::CountedForm;
    void InitializeForm() override {
        SetClientSize(QSize(200, 120));
        XLoom::TXCommandFrame::CreateScaled<XLoom::TXCmdOK>(this, this, true);
    }
};

class NoteDialog : public XLoom::TXCustomWinDialog {
    X_OBJECT(NoteDialog, XLoom::TXCustomWinDialog)
public:
    static inline bool KeepForm = false;
    static inline bool FailCreate = false;
    static inline bool FailFormCreated = false;
    QStringList* Log = nullptr;

protected:
    using TXCustomWinDialog::TXCustomWinDialog;
    void InitializeDialog() override {
        SetFormClass(&XLoom::MakeWinForm<NoteForm>);
        if (KeepForm)
            SetFreeFormAfterClose(false);
        OnExecute = host::NotifyEvent(this, &NoteDialog::executing);
        OnExecuted = host::NotifyEvent(this, &NoteDialog::executed);
    }
    void InitializeLg() override {
        SetDefaultCaption(XLoom::LgText(kNoteTitle));
        TXCustomWinDialog::InitializeLg();
    }
    void CreateForm() override {
        if (FailCreate)
            throw std::runtime_error("cannot make the form");
        TXCustomWinDialog::CreateForm();
    }
    void FormCreated() override {
        note("FormCreated");
        if (FailFormCreated)
            throw std::runtime_error("cannot fill the form");
    }
    void AfterClose() override { note("AfterClose"); }

private:
    void note(const char* what) {
        if (Log)
            *Log << QString::fromLatin1(what);
    }
    void executing(host::Object* sender) {
        if (sender == Form())
            note("OnExecute");
    }
    void executed(host::Object* sender) {
        if (sender == Form())
            note("OnExecuted");
    }
};

using dialog_testing::Pump;
using dialog_testing::WhenModal;

class WinDialogTest : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        counts = {};
        NoteDialog::KeepForm = false;
        NoteDialog::FailCreate = false;
        NoteDialog::FailFormCreated = false;
    }
    void TearDown() override {
        // Released forms go once the event loop turns.
        testing_support::PumpUntil([] { return counts.Created == counts.Destroyed; }, 2000);
        EXPECT_EQ(counts.Created, counts.Destroyed);
        AppUiTest::TearDown();
    }
};

} // namespace win_dialog_testing
