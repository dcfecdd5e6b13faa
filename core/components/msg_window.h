#pragma once
// The program's application message window: one per program, on the main data module. Its
// caption is the application title, which other programs of the user (the installer) use
// to reach it over the channel. It takes over the application's events and republishes
// them, answers the activation message that asks the program to close, and takes text
// from WM_COPYDATA.
#include "core/components/gear_box.h"
#include "core/errors/exception_report.h"
#include "host/application.h"

#include <QPointer>
#include <exception>

class QWidget;

namespace XCore::XEngine {

using TXExceptionEvent = host::Method<void(host::Object* sender, const std::exception_ptr& error)>;
using TXWindowMessageEvent = host::Method<void(host::WindowMessage& message, bool& handled)>;
using TXCopyDataEvent = host::Method<void(host::Object* sender, uintptr_t senderWindow,
                                          const QString& text, uintptr_t data)>;

class TXMsgWindow : public TXEngineBox {
    X_OBJECT(TXMsgWindow, TXEngineBox)
public:
    explicit TXMsgWindow(host::Component* owner = nullptr);
    ~TXMsgWindow() override;

    // 1. "KWMActivateApplication" with wParam 2: OnTerminate, result 1.
    // 2. WM_COPYDATA: dwData 1 restores the application (or brings it to the front); then
    //    OnWMCopyData with the text; result 1.
    // 3. Anything else: OnXMessage, and the default answer when it is not handled.
    // Hot keys are not dispatched to the window's gears.
    void WndProc(host::WindowMessage& message) override;

    void MinimizeApp();
    void RestoreApp();
    void ShowMainForm();
    // The owning form, when the owner is a form.
    QWidget* MainForm() const { return mainForm_.data(); }

    host::ActionEvent OnActionExecute, OnActionUpdate;
    host::NotifyEvent OnActivate, OnDeactivate;
    TXExceptionEvent OnException;
    host::IdleEvent OnIdle;
    host::HelpEvent OnHelp;
    host::NotifyEvent OnHint;
    TXWindowMessageEvent OnMessage;
    host::NotifyEvent OnMinimize, OnRestore;
    host::ShowHintEvent OnShowHint;
    host::ShortCutEvent OnShortCut;
    host::SettingChangeEvent OnSettingChange;
    host::NotifyEvent OnModalBegin, OnModalEnd;
    TXWindowMessageEvent OnXMessage;
    host::NotifyEvent OnOpen; // for the user of the component; never fired by the window
    host::NotifyEvent OnTerminate;
    TXCopyDataEvent OnWMCopyData;

private:
    void takeOverApplicationEvents();
    void releaseApplicationEvents();
    void copyData(host::WindowMessage& message);

    void doActionExecute(host::Object* action, bool& handled);
    void doActionUpdate(host::Object* action, bool& handled);
    void doActivate(host::Object* sender);
    void doDeactivate(host::Object* sender);
    void doException(const std::exception_ptr& error);
    void doIdle(host::Object* sender, bool& done);
    bool doHelp(uint16_t command, intptr_t data, bool& callHelp);
    void doHint(host::Object* sender);
    void doMessage(host::WindowMessage& message, bool& handled);
    void doMinimize(host::Object* sender);
    void doRestore(host::Object* sender);
    void doShowHint(QString& hintStr, bool& canShow, host::HintInfo& hintInfo);
    void doShortCut(int key, bool& handled);
    void doSettingChange(host::Object* sender, int flag, const QString& section, intptr_t& result);
    void doModalBegin(host::Object* sender);
    void doModalEnd(host::Object* sender);

    QPointer<QWidget> mainForm_;
};

} // namespace XCore::XEngine
