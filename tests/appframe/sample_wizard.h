#pragma once
// A wizard window composed from the framework's parts: a skinned form holding the wizard
// header, a page area and a Back, Next, Cancel row, driven by a page gear over three sample
// pages (a frame and a page state each). It is wired the way the program's wizard wires its
// window, gear and pages, so that a test can walk through it and picture each page.
#include "appframe/forms/custom_form.h"
#include "appframe/forms/custom_frame.h"
#include "appframe/wizard/page_gear.h"

#include <QString>
#include <vector>

class QLabel;

namespace XLoom {
class TXButton;
class TXPanel;
class TXWizTopPanel;
} // namespace XLoom

namespace ui_testing {

using SamplePageGear = XLoom::TXWizardPageGear<int>;

// The window: header on top, the row of buttons at the bottom, the page area between them.
class SampleWizardForm : public XLoom::TXCustomForm, public XLoom::IXWizardDock<QWidget> {
    X_OBJECT(SampleWizardForm, XLoom::TXCustomForm)
public:
    XLoom::TXWizTopPanel* TopPanel = nullptr;
    XLoom::TXPanel* MainPanel = nullptr;
    XLoom::TXPanel* CommandPanel = nullptr;
    XLoom::TXButton* BackBtn = nullptr;
    XLoom::TXButton* NextBtn = nullptr;
    XLoom::TXButton* CancelBtn = nullptr;

    QWidget* GetDockSite() override;
    // The header, the buttons and the permissions follow what Gear's pages ask for.
    void BindPageGear(SamplePageGear* gear);

protected:
    explicit SampleWizardForm(host::Component* owner = nullptr);
    void InitializeForm() override;

private:
    void headerShow(XCore::IXNotification*);
    void headerHide(XCore::IXNotification*);
    void headerChanged(XCore::IXNotification* notification);
    void controlChanged(XCore::IXNotification* notification);
    void pageChanged(XCore::IXNotification*);
    void deliver(XCore::TXCustomAspect* aspect);
    void backClick();
    void nextClick();
    void cancelClick();

    std::vector<host::Ref<XCore::IXObserverKeeper>> gearKeepers_;
};

// A page frame: a heading and a paragraph.
class SamplePageFrame : public XLoom::TXCustomFrame {
    X_OBJECT(SamplePageFrame, XLoom::TXCustomFrame)
public:
    void SetText(const QString& heading, const QString& body);
    QString Heading() const;

protected:
    explicit SamplePageFrame(host::Component* owner = nullptr);
    void InitializeFrame() override;

private:
    QLabel* heading_ = nullptr;
    QLabel* body_ = nullptr;
};

// What one sample page asks of the window, and its answers to the window's requests.
struct SamplePage {
    int Page, Prev, Next;
    QString Caption;
    bool Progress;    // the header shows its progress bar
    bool BackShown;   // else the Back button is hidden
    QString NextText; // empty: the Next button is hidden
    bool CanResize;
    bool CanClose;   // answer to a cancel or close request
    int CloseToPage; // where a granted cancel goes (0: stays)
};

class SamplePageState : public XLoom::TXWizardPageState<int> {
public:
    SamplePageState(XLoom::IXControl* frame, const SamplePage& page);
    bool CanClose(int& goToPage) override;
    bool CanResize() override { return page_.CanResize; }

protected:
    void Enter(int previousPageID) override;

private:
    SamplePage page_;
};

// The window, the gear and the pages, assembled and on the first page. Clicks on the
// window's buttons reach the gear; what the gear does reaches the window.
class SampleWizard {
public:
    explicit SampleWizard(const std::vector<SamplePage>& pages);
    ~SampleWizard();
    SampleWizard(const SampleWizard&) = delete;
    SampleWizard& operator=(const SampleWizard&) = delete;

    SampleWizardForm* Form() const { return form_; }
    SamplePageGear* Gear() const { return gear_; }
    SamplePageFrame* Frame(int index) const { return frames_[size_t(index)]; }
    int CurrentPage() const;
    // Cancel actions the gear passed on to the work behind the wizard.
    int CancelActions() const { return cancelActions_; }

private:
    void next(XCore::IXNotification*);
    void back(XCore::IXNotification*);
    void cancelHeard(XCore::IXNotification*) { ++cancelActions_; }

    SampleWizardForm* form_ = nullptr;
    SamplePageGear* gear_ = nullptr;
    std::vector<SamplePageFrame*> frames_;
    std::vector<host::Ref<XCore::IXObserverKeeper>> keepers_;
    int cancelActions_ = 0;
};

} // namespace ui_testing
