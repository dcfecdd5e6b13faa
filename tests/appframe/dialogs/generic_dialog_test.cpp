// The generic dialog over a real skinned form: a lazy form lives only while it is shown, the
// data is written back only after a result other than 2 (however the form was ended), a
// second Execute during the modal loop gives 0, a form that fails gives 2, and a dialog
// freed from inside the modal loop leaves nothing behind.
#include "appframe/app/kw_app.h"
#include "appframe/dialogs/dialog_data.h"
#include "appframe/dialogs/generic_dialog.h"
#include "appframe/forms/custom_form.h"
#include "core/app/core_app.h"
#include "host/owned.h"
#include "tests/appframe/dialogs/modal_steps.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace XLoom;

namespace {

// The options carry what the form is to look like and travel one way, into the form. NoteData is
// the part that also comes back.
class NoteOptions : public TXDialogData {
    X_OBJECT(NoteOptions, TXDialogData)
public:
    QString Caption;
};
X_DEFINE_CLASS(NoteOptions)

class NoteData : public TXDialogData {
    X_OBJECT(NoteData, TXDialogData)
public:
    QString Text;
};
X_DEFINE_CLASS(NoteData)

struct FormCounts {
    // Created and Destroyed show how long forms live, and Written counts the write-backs. The two
    // flags make the next form fail at a chosen stage.
    int Created = 0;
    int Destroyed = 0;
    int Written = 0;
    bool FailConstruction = false;
    bool FailReading = false;
};
// Global because the dialog makes and frees its forms itself, often before a test could ask the
// form anything. SetUp resets it for each test.
FormCounts counts;

// A small real form with one edit field. The reader and writer interfaces are how the dialog
// passes options and data in and takes data out, so each override doubles as a probe for the
// tests.
class NoteFrm : public TXCustomForm,
                public IXOptionsReader<NoteOptions>,
                public IXDataReader<NoteData>,
                public IXDataWriter<NoteData> {
    X_OBJECT(NoteFrm, TXCustomForm)
public:
    ~NoteFrm() override { ++counts.Destroyed; }
    QLineEdit* Edit = nullptr;

    void ReadOptions(NoteOptions* options) override { setWindowTitle(options->Caption); }
    void ReadData(NoteData* data) override {
        // Thrown before the field is filled, to stand for a form that was built but cannot take
        // its data.
        if (counts.FailReading)
            throw std::runtime_error("cannot read");
        Edit->setText(data->Text);
    }
    void WriteData(NoteData* data) override {
        ++counts.Written;
        data->Text = Edit->text();
    }

protected:
    explicit NoteFrm(host::Component* owner = nullptr) : TXCustomForm(owner) {
        // Counted in the constructor, so a form whose InitializeForm throws later must still be
        // matched by a destruction.
        ++counts.Created;
        Edit = new QLineEdit(this);
    }
    void InitializeForm() override {
        if (counts.FailConstruction)
            throw std::runtime_error("cannot build");
        resize(300, 120);
    }
};
X_DEFINE_CLASS(NoteFrm)

class NoteDialog : public TXDialog<NoteOptions, NoteData, NoteFrm> {
    X_OBJECT(NoteDialog, TXFormDialog)
public:
    // Static because InitializeDialog reads it while the dialog is being constructed, before a
    // test has a pointer to set anything on.
    static inline bool StartEager = false;

protected:
    using TXDialog::TXDialog;
    // Creates the options and data objects the dialog works with, and gives the data the text
    // "before", which the tests compare against to see whether a write-back took place.
    void InitializeDialog() override {
        SetOptions(host::Construct<NoteOptions>());
        SetData(host::Construct<NoteData>());
        Options()->Caption = QStringLiteral("Note");
        Data()->Text = QStringLiteral("before");
        // Turning the lazy form off makes a form at once, so this comes after the options and data
        // are in place.
        if (StartEager)
            SetLazyForm(false);
    }
    NoteFrm* CreateForm() override { return host::Construct<NoteFrm>(); }
};
X_DEFINE_CLASS(NoteDialog)

using dialog_testing::Pump;
using dialog_testing::WhenModal;

// Resets the shared counters before each test and checks after it that every form created was also
// destroyed, so each test here is a leak test as well.
class GenericDialog : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        counts = {};
        NoteDialog::StartEager = false;
    }
    void TearDown() override {
        // Released forms go once the event loop turns.
        testing_support::PumpUntil([] { return counts.Created == counts.Destroyed; }, 2000);
        EXPECT_EQ(counts.Created, counts.Destroyed);
        AppUiTest::TearDown();
    }
};

// One way to end the modal loop, with the result Execute must return and whether the edited text
// must reach the data.
struct EndingCase {
    const char* name;
    std::function<void(NoteDialog*)> end; // run inside the modal loop
    int result;
    bool written;
};

class GenericDialogEnding : public GenericDialog,
                            public ::testing::WithParamInterface<EndingCase> {};

// Types "after" into the form and then ends it in the way of the case. With a write-back the data
// reads "after" and Written is 1; with result 2 it still reads "before" and Written is 0.
TEST_P(GenericDialogEnding, WritesTheDataBackOnlyWithoutCancel) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    WhenModal(dialog.get(), [d = dialog.get()] {
        d->TypedForm()->Edit->setText(QStringLiteral("after"));
        GetParam().end(d);
    });
    EXPECT_EQ(dialog->Execute(), GetParam().result);
    EXPECT_EQ(dialog->LastResult(), GetParam().result);
    EXPECT_EQ(counts.Written, GetParam().written ? 1 : 0);
    EXPECT_EQ(dialog->Data()->Text, GetParam().written ? "after" : "before");
}

// The endings come from the dialog, from the form and from the window itself. Result 6 shows that
// only 2 counts as a cancel: any other listed result writes the data back.
INSTANTIATE_TEST_SUITE_P(
    Endings, GenericDialogEnding,
    ::testing::Values(
        EndingCase{"DialogClosesWith1", [](NoteDialog* d) { d->Close(1); }, 1, true},
        EndingCase{"DialogClosesWith2", [](NoteDialog* d) { d->Close(2); }, 2, false},
        EndingCase{"FormsOwnOkButton", [](NoteDialog* d) { d->TypedForm()->SetModalResult(1); }, 1,
                   true},
        EndingCase{"FormsOwnCancelButton", [](NoteDialog* d) { d->TypedForm()->SetModalResult(2); },
                   2, false},
        EndingCase{"WindowCloseBox", [](NoteDialog* d) { d->TypedForm()->close(); }, 2, false},
        EndingCase{"OtherResult", [](NoteDialog* d) { d->Close(6); }, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two rounds on one dialog must make two forms. HasForm turns false as soon as the call returns,
// while the form object itself may go later, hence the pump before the next round.
TEST_F(GenericDialog, ALazyFormLivesOnlyWhileShown) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    EXPECT_FALSE(dialog->HasForm());
    QString caption;
    for (int round = 0; round < 2; ++round) {
        WhenModal(dialog.get(), [&, d = dialog.get()] {
            caption = d->TypedForm()->windowTitle();
            d->Close(1);
        });
        EXPECT_TRUE(dialog->ExecuteOK());
        EXPECT_FALSE(dialog->HasForm());
        Pump();
    }
    EXPECT_EQ(caption, "Note");
    EXPECT_EQ(counts.Created, 2);
    EXPECT_EQ(counts.Destroyed, 2);
}

// The same form serves both rounds, so Created stays at 1. Switching to lazy drops it and
// switching back builds the second one, which goes with the dialog: two created and two destroyed
// in the end.
TEST_F(GenericDialog, WithoutLazyFormOneFormServesEveryShowing) {
    NoteDialog::StartEager = true;
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    EXPECT_TRUE(dialog->HasForm());
    for (int round = 0; round < 2; ++round) {
        WhenModal(dialog.get(), [d = dialog.get()] { d->Close(1); });
        EXPECT_EQ(dialog->Execute(), 1);
        EXPECT_TRUE(dialog->HasForm());
    }
    EXPECT_EQ(counts.Created, 1);
    // Turned on, a form that is not showing goes; turned off, one is made at once.
    dialog->SetLazyForm(true);
    EXPECT_FALSE(dialog->HasForm());
    dialog->SetLazyForm(false);
    EXPECT_TRUE(dialog->HasForm());
    dialog.reset();
    Pump();
    EXPECT_EQ(counts.Created, 2);
    EXPECT_EQ(counts.Destroyed, 2);
}

TEST_F(GenericDialog, ExecuteDuringTheModalLoopGivesZero) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    // Starts at -1, so the 0 checked below can only come from the inner call.
    int inner = -1;
    WhenModal(dialog.get(), [&, d = dialog.get()] {
        // The inner call must leave the running form alone: the outer call still ends with 1, with
        // one form made and one write-back.
        inner = d->Execute();
        d->Close(1);
    });
    EXPECT_EQ(dialog->Execute(), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(counts.Created, 1);
    EXPECT_EQ(counts.Written, 1);
}

// Fails first while the form is being built and then while it reads its data. Both must end as a
// cancel does, with the half-ready form released and the data untouched.
TEST_F(GenericDialog, AFailingFormGivesTwoAndIsNotKept) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    counts.FailConstruction = true;
    EXPECT_EQ(dialog->Execute(), 2);
    EXPECT_FALSE(dialog->HasForm());
    counts.FailConstruction = false;
    counts.FailReading = true;
    EXPECT_EQ(dialog->Execute(), 2);
    EXPECT_FALSE(dialog->HasForm());
    Pump();
    EXPECT_EQ(counts.Created, counts.Destroyed);
    EXPECT_EQ(dialog->Data()->Text, "before");
}

// Without a loop the result arrives through Close, so the write-back has to happen there. The text
// goes from "typed", kept by result 1, through "dropped" and "closed", which both end with 2 and
// leave "typed" in place.
TEST_F(GenericDialog, ShownWithoutALoopAndClosed) {
    host::Owned<NoteDialog> dialog(host::Construct<NoteDialog>());
    EXPECT_FALSE(dialog->Close(1)); // no form yet
    ASSERT_TRUE(dialog->Show());
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_FALSE(dialog->IsModal());
    dialog->TypedForm()->Edit->setText(QStringLiteral("typed"));
    EXPECT_TRUE(dialog->Close(1));
    EXPECT_FALSE(dialog->HasForm());
    EXPECT_EQ(dialog->Data()->Text, "typed");
    ASSERT_TRUE(dialog->Show());
    dialog->TypedForm()->Edit->setText(QStringLiteral("dropped"));
    EXPECT_TRUE(dialog->Close(2));
    EXPECT_EQ(dialog->Data()->Text, "typed");
    // The window's close box cancels too, whatever an earlier showing ended with.
    EXPECT_TRUE(dialog->Show() && dialog->Close(1));
    ASSERT_TRUE(dialog->Show());
    dialog->TypedForm()->Edit->setText(QStringLiteral("closed"));
    dialog->TypedForm()->close();
    EXPECT_EQ(dialog->LastResult(), 2);
    EXPECT_EQ(dialog->Data()->Text, "typed");
}

TEST_F(GenericDialog, FreedFromInsideTheModalLoop) {
    // A raw pointer, because the dialog is freed by the step while its own Execute is still
    // running; an owner would free it a second time.
    NoteDialog* dialog = host::Construct<NoteDialog>();
    int destroyingNotices = 0;
    // Counts the destroying notices. It is a local of the test, so it outlives the dialog it
    // observes.
    struct Listener {
        int* Count;
        void Heard(XCore::IXNotification*) { ++*Count; }
    } listener{&destroyingNotices};
    dialog->GetObservable()->AddObserver(XCore::TXDestroyingAspect::StaticClass(),
                                         XCore::TXNotifyEvent(&listener, &Listener::Heard));
    // A QPointer turns null when its object is destroyed, which lets the test ask about the form
    // after the dialog is gone.
    QPointer<QObject> form;
    WhenModal(dialog, [&] {
        form = dialog->TypedForm();
        dialog->Free();
    });
    // The result is not looked at: what matters is that the call returns after its dialog is
    // freed, sends one notice, writes nothing and leaves no form.
    dialog->Execute();
    Pump();
    EXPECT_EQ(destroyingNotices, 1);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(counts.Written, 0);
    EXPECT_EQ(counts.Created, counts.Destroyed);
}

} // namespace
