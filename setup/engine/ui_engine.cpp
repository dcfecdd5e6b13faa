/*
 * Carries an engine's run through its shared steps and shows the installer's messages. Init fills
 * the shared run state from the command line, Load lets events or the derived class read the
 * payload or log, and LoadLanguage switches to the language the state then names. The derived
 * class's Run calls them in that order, since each step reads what the one before left in the
 * state. Messages go to the replaceable hook if one is set, else to a box or standard error.
 */
#include "setup/engine/ui_engine.h"

#include "host/exceptions.h"
#include "setup/base/screen_presence.h"
#include "setup/base/string_functions.h"
#include "setup/base/user_folder_list.h"
#include "setup/base/xparameters.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/classes/language_wizard.h"
#include "setup/controls/command_frames.h"

#include "appframe/forms/message_box.h"

#include <QCoreApplication>
#include <cstdio>

namespace XInstall {

X_DEFINE_CLASS(TXCustomUIEngine)

namespace {

// Made on first use, so a hook can be set even while other static objects are being built. An
// empty hook means DefaultMessage.
TXInstallMessageHook& MessageHook() {
    static TXInstallMessageHook hook;
    return hook;
}

// The installer's row of Buttons; its first button is the default one and gives 1.
XLoom::TXCommandFrameClass RowOf(TXMessageButtons buttons) {
    switch (buttons) {
    case TXMessageButtons::OKCancel:
        return XLoom::MakeCommandFrame<TXCmdOKCancel>;
    case TXMessageButtons::InstallNoThanks:
        return XLoom::MakeCommandFrame<TXCmdInstallNoThanks>;
    case TXMessageButtons::ResumeExitSetup:
        return XLoom::MakeCommandFrame<TXCmdResumeExitSetup>;
    case TXMessageButtons::OK:
        break;
    }
    return XLoom::MakeCommandFrame<TXCmdOK>;
}

// The result of closing a box of Buttons: its last button's.
int ClosingResult(TXMessageButtons buttons) {
    // The OK row has a single button, so closing gives 1; the other rows have two, and closing
    // gives 2, the refusing or leaving answer.
    return buttons == TXMessageButtons::OK ? 1 : 2;
}

int DefaultMessage(const QString& text, const QString& caption, int icon,
                   TXMessageButtons buttons) {
    if (!MessageBoxesAnswered()) {
        // Nobody could answer a box: the message goes where a script or a log sees it.
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QByteArray line = (QCoreApplication::applicationName() + QStringLiteral(": ") +
                                 caption + QStringLiteral(": ") + plain + u'\n')
                                    .toLocal8Bit();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        return ClosingResult(buttons);
    }
    return XLoom::MessageBoxHook(text, caption, icon, 1, RowOf(buttons));
}

// The whole text must be a number that fits 32 bits: "12" gives 12, while "12x", an empty text or
// "99999999999" gives the fallback.
int32_t NumberOr(const QString& text, int32_t fallback) {
    bool ok = false;
    const int32_t n = text.toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

void SetInstallMessageHook(TXInstallMessageHook hook) {
    // Setting an empty function brings the default message back.
    MessageHook() = std::move(hook);
}

int ShowInstallMessage(const QString& text, const QString& caption, int icon,
                       TXMessageButtons buttons) {
    return MessageHook() ? MessageHook()(text, caption, icon, buttons)
                         : DefaultMessage(text, caption, icon, buttons);
}

bool AcceptUserFolderList(const QString& caption) {
    QString refused;
    if (UserFolderListReadable(&refused))
        return true;
    ShowInstallMessage(SafeFormat(LgText(QStringLiteral("ymzmzehlisdu")), {refused}), caption,
                       miError);
    return false;
}

TXInstallMacros::TXInstallMacros() {
    // The folders are read at each use, not when the object is made, so a folder set later in the
    // run still counts. The replacements run one after another on the same text, so a folder put
    // in for one macro is itself searched for the macros after it.
    id_ = AddStringFunction([](const QString& text) {
        const TXInstallRunState& state = InstallRunState();
        QString result = ReplaceMacro(QStringLiteral("<install>"), state.InstallFolder, text, true);
        result = ReplaceMacro(QStringLiteral("<group>"), state.GroupFolder, result, true);
        result = ReplaceMacro(QStringLiteral("<old>"), state.OldFolder, result, true);
        return ReplaceMacro(QStringLiteral("<ui>"), state.UIFolder, result, true);
    });
}

TXInstallMacros::~TXInstallMacros() {
    RemoveStringFunction(id_);
}

void TXCustomUIEngine::Progress(TXUISection kind, int percent, const QString& text) {
    if (OnProgress)
        OnProgress(kind, percent, text);
}

void TXCustomUIEngine::Init() {
    TXInstallRunState& state = InstallRunState();
    // Carried over the Reset, so that an offset set before Init holds when the command line gives
    // none.
    const int64_t offset = state.PayloadOffset;
    state.Reset();
    state.PayloadOffset = offset;
    state.IsAdmin = IsAdministrator();
    const TXParameters& params = GetParameters();
    state.PayloadFile = params.SwitchValue(QStringLiteral("/file:"));
    state.LanguageID = params.HasSwitch(QStringLiteral("/lg:"))
                           ? NumberOr(params.SwitchValue(QStringLiteral("/lg:")), 9)
                           : 9;
    // With an offset of 500 carried over, "/start:20" gives 20, "/start:x" gives 0, and no switch
    // leaves 500.
    if (params.HasSwitch(QStringLiteral("/start:"))) {
        bool ok = false;
        const qint64 start = params.SwitchValue(QStringLiteral("/start:")).toLongLong(&ok);
        state.PayloadOffset = ok ? start : 0;
    }
    admin_ = params.HasSwitch(QStringLiteral("/admin"));
    // Comes after the state is filled, so an override can rely on it; OnInit follows and sees what
    // DoInit set up.
    DoInit();
    if (OnInit)
        OnInit(this);
}

void TXCustomUIEngine::Load() {
    bool handled = false;
    if (OnLoad)
        OnLoad(this, handled);
    if (!handled)
        DoLoad();
    // Cleared again, so that an OnLoad handler that took over the loading does not also suppress
    // DoLoaded.
    handled = false;
    if (OnLoaded)
        OnLoaded(this, handled);
    if (!handled)
        DoLoaded();
}

void TXCustomUIEngine::LoadLanguage() {
    bool handled = false;
    if (OnLoadLanguage)
        OnLoadLanguage(this, handled);
    if (!handled)
        DoLoadLanguage();
    // Read only now, as the handler or DoLoadLanguage may change it; the uninstall engine takes it
    // from the log there.
    const int32_t wanted = InstallRunState().LanguageID;
    if (GlobalLg().LgID() != wanted)
        InstallerLgWizard().SwitchTo(wanted);
}

void TXCustomUIEngine::Abort() {
    // Unwinds to the caller of the steps, which must catch it; the uninstall engine's Run does so
    // and returns false, after its macros are removed.
    throw host::EAbort(QString());
}

} // namespace XInstall
