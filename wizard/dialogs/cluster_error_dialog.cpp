#include "wizard/dialogs/cluster_error_dialog.h"

#include "appframe/controls/labels.h"
#include "appframe/language/language.h"
#include "core/app/core_app.h"
#include "core/text/format_safe.h"
#include "host/owned.h"
#include "wizard/dialogs/cluster_error_form.h"
#include "wizard/dialogs/cluster_error_texts.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace XQV {

X_DEFINE_CLASS(TXQVClusterErrorDialog)

using XLoom::LgText;

namespace {

// How often an open question looks whether the program is ending.
constexpr int kQuitPollMs = 100;

class TXQVClusterErrorQuestion : public IXQVClusterErrorDialog {
public:
    void Execute(TXQVClusterErrorState& state) override { AskClusterErrorQuestion(state); }
};

} // namespace

int64_t TXQVClusterErrorDialog::SkipCountOf(const QString& text) const {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1)
        return 1;
    return ClusterCount > 0 ? std::min<int64_t>(value, ClusterCount) : value;
}

void TXQVClusterErrorDialog::InitializeDialog() {
    inherited::InitializeDialog();
    SetFormClass(&XLoom::MakeWinForm<TXQVClusterErrorFrm>);
}

void TXQVClusterErrorDialog::InitializeLg() {
    SetCaption(LgText(ctTitle));
    inherited::InitializeLg();
}

int32_t TXQVClusterErrorDialog::ShowModal() {
    QPointer<TXQVClusterErrorFrm> form = dynamic_cast<TXQVClusterErrorFrm*>(Form());
    if (!form)
        return inherited::ShowModal();
    if (XCore::IsAppTerminated()) {
        Choice = cecStop;
        SetLastResult(1);
        return 1;
    }
    form->SkipEdit()->setText(QString::number(SkipCount));
    form->Label1()->SetCaption(
        XCore::FormatSafe(LgText(ctClusterFailed), {ClusterNumber, ClusterCount}));
    form->Label2()->SetCaption(QStringLiteral("(") +
                               XCore::FormatSafe(LgText(ctClusterSize), {ClusterSize}) +
                               QStringLiteral(")"));
    form->CheckChoice(Choice);
    form->Arrange();

    // The answer is taken when the form ends, before it may be released. A modal loop that
    // the program's end left without the form ending gives no answer.
    bool answered = false, quitting = false;
    uint8_t choice = cecStop;
    QString skipText;
    const QMetaObject::Connection taken =
        QObject::connect(form, &QDialog::finished, form, [&, form](int result) {
            // A loop that the application's end left is closed with 0: no answer.
            if (result == 0)
                return;
            answered = true;
            // Only OK takes the checked answer; a question closed by Escape or its close box
            // stops, never ignores every error that follows.
            choice = result == 1 ? form->CheckedChoice() : uint8_t(cecStop);
            skipText = form->SkipEdit()->text();
        });
    QPointer<QTimer> watch = new QTimer(form);
    QObject::connect(watch, &QTimer::timeout, form, [&, form] {
        if (XCore::IsAppTerminated() && form->isVisible()) {
            quitting = true;
            form->done(2);
        }
    });
    watch->start(kQuitPollMs);

    inherited::ShowModal();

    // Neither may reach this call's answer once it has returned.
    QObject::disconnect(taken);
    delete watch;
    if (!answered || quitting || XCore::IsAppTerminated()) {
        Choice = cecStop;
    } else {
        Choice = choice;
        SkipCount = SkipCountOf(skipText);
    }
    SetLastResult(1);
    return 1;
}

void AskClusterErrorQuestion(TXQVClusterErrorState& state) {
    host::Owned<TXQVClusterErrorDialog> dialog(host::Construct<TXQVClusterErrorDialog>());
    dialog->Choice = state.Choice;
    dialog->SkipCount = state.SkipCount;
    dialog->ClusterNumber = state.ClusterNumber;
    dialog->ClusterCount = state.ClusterCount;
    dialog->ClusterSize = state.ClusterSize;
    if (dialog->Execute() != 1) {
        state.Choice = cecStop;
        return;
    }
    state.Choice = dialog->Choice;
    state.SkipCount = dialog->SkipCount;
}

void BindClusterErrorDialog() {
    SetClusterErrorDialogFactory([] { return std::make_unique<TXQVClusterErrorQuestion>(); });
}

void UnbindClusterErrorDialog() {
    SetClusterErrorDialogFactory({});
}

} // namespace XQV
