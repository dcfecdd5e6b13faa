#pragma once
// The base of the installer's engines: the steps every run takes (Init, Load, LoadLanguage)
// with their events, the progress callback the wizard sets, the texts shown when the
// payload or log cannot be loaded, and the install macros that stand for the run's folders
// while a run lasts. Message boxes go through a replaceable hook; the language switches
// through the installer's language wizard.
#include "setup/base/command_components.h"
#include "setup/script/script_types.h"

#include <QString>
#include <functional>

namespace XInstall {

// Icons of the installer's message boxes (the system's icon numbers).
enum TXMessageIcon : int { miError = 32513, miQuestion = 32514, miWarning = 32515 };

// The button rows of the engines' message boxes, with the result of each button; the
// first button is the default one.
enum class TXMessageButtons {
    OK,              // OK 1
    OKCancel,        // OK 1, Cancel 2
    InstallNoThanks, // Install 1, No thanks 2
    ResumeExitSetup, // Resume 1, Exit Setup 2
};

// Shows a message box: Text under Caption with Icon and Buttons, answering the result of
// the button chosen (closing the box chooses the last one). The default shows the program's
// message box (MessageBoxHook) with the installer's row of those buttons when someone can
// answer it; without a screen (and with the box routine not replaced) it writes the program's
// name, the caption and the text to standard error and answers as closing the box does, so
// that a script or a headless session never waits on a box.
using TXInstallMessageHook = std::function<int(const QString& text, const QString& caption,
                                               int icon, TXMessageButtons buttons)>;
void SetInstallMessageHook(TXInstallMessageHook hook);
int ShowInstallMessage(const QString& text, const QString& caption, int icon,
                       TXMessageButtons buttons = TXMessageButtons::OK);

// The start-up check: reads the user's folder list (setup/base/user_folder_list.h) once,
// without waiting, and answers whether it could; when not, a message under Caption names it.
// The run takes the user's folders from the bytes read here and never opens the list again.
// Each engine asks before its first look at a standard folder.
bool AcceptUserFolderList(const QString& caption);

// "<install>", "<group>", "<old>" and "<ui>" (exact case) as the run's InstallFolder,
// GroupFolder, OldFolder and UIFolder, for the life of the object.
class TXInstallMacros {
public:
    TXInstallMacros();
    ~TXInstallMacros();
    TXInstallMacros(const TXInstallMacros&) = delete;
    TXInstallMacros& operator=(const TXInstallMacros&) = delete;

private:
    int id_;
};

class TXCustomUIEngine : public TXHandleComponent {
    X_OBJECT(TXCustomUIEngine, TXHandleComponent)
public:
    using HandledEvent = std::function<void(host::Object* sender, bool& handled)>;
    using ProgressCallback =
        std::function<void(TXUISection kind, int percent, const QString& text)>;

    explicit TXCustomUIEngine(host::Component* owner = nullptr) : TXHandleComponent(owner) {}

    // The application ends when Run ends.
    bool optStandalone = false;
    std::function<void(host::Object* sender)> OnInit;
    HandledEvent OnLoad, OnLoaded, OnLoadLanguage;
    ProgressCallback OnProgress;

    QString LoadFailureCaption() const { return loadFailureCaption_; }
    QString LoadFailureMessage() const { return loadFailureMessage_; }
    bool AdminSwitch() const { return admin_; }

    void Progress(TXUISection kind, int percent, const QString& text);
    // Clears the run's state, reads the command line ("/file:", "/lg:", "/start:", "/admin"),
    // then DoInit and OnInit.
    void Init();
    void Load();
    void LoadLanguage();
    virtual bool Run() = 0;

protected:
    virtual void DoInit() {}
    virtual void DoLoad() {}
    virtual void DoLoaded() {}
    virtual void DoLoadLanguage() {}
    void SetLoadFailureTexts(const QString& caption, const QString& message) {
        loadFailureCaption_ = caption;
        loadFailureMessage_ = message;
    }
    // Ends the run without a message.
    [[noreturn]] static void Abort();

private:
    QString loadFailureCaption_, loadFailureMessage_;
    bool admin_ = false;
};

} // namespace XInstall
