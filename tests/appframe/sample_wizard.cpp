/*
 * Assembles a wizard window from a form, a page gear and one frame and state per sample page, and
 * connects them through notifications. A button click leaves the form as an action aspect,
 * SampleWizard's subscriptions carry it to the gear, and entering a page state sends back header
 * and button requests that the form's handlers apply to its controls. Cancel takes two steps, a
 * request that can be refused and then the action. The subscriptions must stand before the gear
 * opens its first page; on destruction SampleWizard drops its own before it frees the parts.
 */
#include "tests/appframe/sample_wizard.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/panels.h"
#include "appframe/controls/vcl_helpers.h"
#include "appframe/wizard/wiz_top_panel.h"
#include "appframe/wizard/wizard_buttons.h"
#include "core/errors/exception_report.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ui_testing {

using namespace XLoom;
using XCore::IXNotification;

X_DEFINE_CLASS(SampleWizardForm)
X_DEFINE_CLASS(SamplePageFrame)

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kCommandHeight = 32;
constexpr int kDividerHeight = 4;
constexpr int kButtonTop = 5;

// Form is both owner and parent of the panel. The bounds are left alone, so a caller that needs a
// certain height sets it afterwards, as InitializeForm does for the button row.
TXPanel* BarePanel(TXCustomForm* form, TXAlign align) {
    auto* panel =
        host::Construct<TXPanel>(static_cast<host::Component*>(form), static_cast<QWidget*>(form));
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    panel->SetAlign(align);
    return panel;
}

// The line between the page area and the buttons, at the top of the button row.
class SampleDivider : public QWidget, public TXControlProps {
public:
    // Takes the parent's width at this moment, so the parent needs its bounds before the divider
    // is made.
    explicit SampleDivider(QWidget* parent) : QWidget(parent), TXControlProps(this) {
        resize(parent->width(), kDividerHeight);
        SetAlign(alTop);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Only the top two of the divider's four pixels are painted; the other two stay as a gap.
        DrawThemedDivider(painter, StyleServicesOf(this), QRect(0, 0, width(), 2));
    }
};

} // namespace

SampleWizardForm::SampleWizardForm(host::Component* owner) : TXCustomForm(owner) {}

void SampleWizardForm::InitializeForm() {
    new TXAlignLayout(this);
    resize(640, 480);
    SetSizeConstraints({640, 480, 0, 0});

    TopPanel = new TXWizTopPanel(this);
    CommandPanel = BarePanel(this, alBottom);
    // The button positions below are computed from this panel's width, so it is sized here and not
    // left to the final Realign.
    CommandPanel->SetBounds(QRect(0, 0, width(), kCommandHeight));
    MainPanel = BarePanel(this, alClient);
    new SampleDivider(CommandPanel);

    // Back, Next and Cancel stand at the right edge, evenly spaced; each is hidden until a
    // page shows it.
    const int right = CommandPanel->width() - kButtonGap;
    // Addresses of the fields, so that the loop can store each new button in its own member.
    TXButton** buttons[] = {&BackBtn, &NextBtn, &CancelBtn};
    for (int i = 0; i < 3; ++i) {
        auto* button = host::Construct<TXButton>(static_cast<host::Component*>(this),
                                                 static_cast<QWidget*>(CommandPanel));
        // Counts back from the right end: with a 640 wide panel right is 632, and the lefts are
        // 391, 474 and 557, so Cancel ends at 632 and the gaps are 8 each.
        const int left = right - (3 - i) * kButtonWidth - (2 - i) * kButtonGap;
        button->SetBounds(
            QRect(left, (kCommandHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight));
        // The right anchor keeps each button's distance from the right edge when the window
        // widens; the lefts above are computed only once.
        button->SetAnchors(akTop | akRight);
        button->hide();
        *buttons[i] = button;
    }
    BackBtn->SetCaption(QStringLiteral("< Back"));
    NextBtn->SetCaption(QStringLiteral("Next >"));
    NextBtn->SetDefault(true);
    CancelBtn->SetCaption(QStringLiteral("Cancel"));
    CancelBtn->SetCancel(true);
    // Qt does not support exceptions that leave a slot, so each click handler runs inside
    // RunGuarded.
    connect(BackBtn, &QPushButton::clicked, this,
            [this] { XCore::RunGuarded([this] { backClick(); }); });
    connect(NextBtn, &QPushButton::clicked, this,
            [this] { XCore::RunGuarded([this] { nextClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { XCore::RunGuarded([this] { cancelClick(); }); });
    AlignLayoutOf(this)->Realign();
}

// Pages dock in the middle panel and not in the form itself, which keeps them clear of the header
// and the button row.
QWidget* SampleWizardForm::GetDockSite() {
    return MainPanel;
}

// The handlers use the panel and buttons made in InitializeForm. Call this once per form: a second
// call adds another set of subscriptions beside the first, and each handler would run twice.
void SampleWizardForm::BindPageGear(SamplePageGear* gear) {
    const auto keep = [&](const host::MetaClass& aspectClass,
                          void (SampleWizardForm::*handler)(IXNotification*)) {
        gearKeepers_.push_back(gear->AddKeptObserver(
            aspectClass, XCore::TXNotifyEvent(this, handler), XCore::TXObservableGoneEvent()));
    };
    keep(TXWizardHeaderShowAspect::StaticClass(), &SampleWizardForm::headerShow);
    keep(TXWizardHeaderHideAspect::StaticClass(), &SampleWizardForm::headerHide);
    keep(TXWizardHeaderChangedAspect::StaticClass(), &SampleWizardForm::headerChanged);
    keep(TXWizardControlChangedAspect::StaticClass(), &SampleWizardForm::controlChanged);
    // Whether the window may be sized depends on the page; the window manager sizes before
    // the program hears of it, so the form asks again at each change of page.
    keep(TXWizardPageChangedAspect::StaticClass(), &SampleWizardForm::pageChanged);
}

// Showing or hiding the header changes the height left for the page area, hence the Realign here
// and in headerHide.
void SampleWizardForm::headerShow(IXNotification*) {
    TopPanel->show();
    AlignLayoutOf(this)->Realign();
}

void SampleWizardForm::headerHide(IXNotification*) {
    TopPanel->hide();
    AlignLayoutOf(this)->Realign();
}

void SampleWizardForm::headerChanged(IXNotification* notification) {
    if (auto* header = XCore::AspectOf<TXWizardHeaderChangedAspect>(notification))
        TopPanel->ShowPage(header->Caption, header->ShowProgress != 0);
}

void SampleWizardForm::controlChanged(IXNotification* notification) {
    TXWizardButtons{BackBtn, NextBtn, CancelBtn}.Apply(notification);
}

void SampleWizardForm::pageChanged(IXNotification*) {
    RefreshPermissions();
}

void SampleWizardForm::deliver(XCore::TXCustomAspect* aspect) {
    NotifyObservers(XCore::CreateNotification(aspect, static_cast<host::Object*>(this)));
}

void SampleWizardForm::backClick() {
    deliver(host::Construct<XCore::TXActionPreviousAspect>(0));
}

void SampleWizardForm::nextClick() {
    deliver(host::Construct<XCore::TXActionNextAspect>(0));
}

// Observers answer during NotifyObservers by setting Cancelled on the request; only if none did is
// the cancel action sent. The local reference holds the notification until that answer has been
// read.
void SampleWizardForm::cancelClick() {
    auto* request = host::Construct<XCore::TXRequestActionCancelAspect>(0);
    const host::Ref<IXNotification> asked =
        XCore::CreateNotification(request, static_cast<host::Object*>(this));
    NotifyObservers(asked);
    if (!request->Cancelled)
        deliver(host::Construct<XCore::TXActionCancelAspect>(0));
}

SamplePageFrame::SamplePageFrame(host::Component* owner) : TXCustomFrame(owner) {}

void SamplePageFrame::InitializeFrame() {
    heading_ = new QLabel(this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    body_ = new QLabel(this);
    body_->setWordWrap(true);
    body_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 14, 16, 14);
    box->setSpacing(8);
    box->addWidget(heading_);
    // The stretch of 1 gives spare height to the body, so the heading stays at the top.
    box->addWidget(body_, 1);
}

void SamplePageFrame::SetText(const QString& heading, const QString& body) {
    heading_->setText(heading);
    body_->setText(body);
}

QString SamplePageFrame::Heading() const {
    return heading_->text();
}

// Keeps its own copy of the page, so the caller's list need not outlive the state.
SamplePageState::SamplePageState(IXControl* frame, const SamplePage& page)
    : TXWizardPageState<int>(nullptr, frame), page_(page) {
    PageID = page.Page;
    PrevPage = page.Prev;
    NextPage = page.Next;
}

// The target page is filled in for a refusal as well as for a consent.
bool SamplePageState::CanClose(int& goToPage) {
    goToPage = page_.CloseToPage;
    return page_.CanClose;
}

// The buttons are shared by all pages and keep what the last page set, so each one is set
// explicitly on every entry, whichever page came before. A NextText of "Finish" shows Next with
// that caption; an empty one hides it.
void SamplePageState::Enter(int) {
    SetHeader(page_.Caption, page_.Progress);
    if (page_.BackShown)
        ShowPrevious();
    else
        HidePrevious();
    if (page_.NextText.isEmpty())
        HideNext();
    else
        ShowNextText(page_.NextText, true);
    ShowCancel();
}

// First comes last: the buttons start hidden, and if the first page were entered before
// BindPageGear, its requests to show them would go unheard.
SampleWizard::SampleWizard(const std::vector<SamplePage>& pages) {
    form_ = host::Construct<SampleWizardForm>();
    gear_ = host::Construct<SamplePageGear>();
    gear_->Dock = form_;

    const auto keep = [this](XCore::IXObservable* at, const host::MetaClass& aspectClass,
                             XCore::TXNotifyEvent callback) {
        keepers_.push_back(
            at->AddKeptObserver(aspectClass, callback, XCore::TXObservableGoneEvent()));
    };
    // The window's requests are decided by the current page, its Back and Next move the gear,
    // its actions go on to the gear's subscribers; the cancel action reaches the work.
    keep(form_, XCore::TXRequestActionAspect::StaticClass(),
         XCore::TXNotifyEvent(gear_, &SamplePageGear::RequestAction));
    keep(form_, XCore::TXActionNextAspect::StaticClass(),
         XCore::TXNotifyEvent(this, &SampleWizard::next));
    keep(form_, XCore::TXActionPreviousAspect::StaticClass(),
         XCore::TXNotifyEvent(this, &SampleWizard::back));
    keep(form_, XCore::TXActionAspect::StaticClass(),
         XCore::TXNotifyEvent(gear_, &SamplePageGear::Relay));
    // Listens at the gear and not at the form, so cancelHeard counts what the gear relayed, not
    // clicks.
    keep(gear_, XCore::TXActionCancelAspect::StaticClass(),
         XCore::TXNotifyEvent(this, &SampleWizard::cancelHeard));
    form_->BindPageGear(gear_);

    for (const SamplePage& page : pages) {
        // Frames are stored in the order of the list, so Frame(0) is the first page given,
        // whatever its page number; the object name carries the number, as in "Page3".
        auto* frame = host::Construct<SamplePageFrame>();
        frame->SetName(QStringLiteral("Page%1").arg(page.Page));
        frames_.push_back(frame);
        auto* state = new SamplePageState(frame, page);
        host::ObjectAccess::Run(state);
        gear_->AddState(state);
    }
    gear_->First();
}

// The keepers go first because their callbacks point at this object and at the gear, both about to
// go away.
SampleWizard::~SampleWizard() {
    keepers_.clear();
    // The frames go first: the page area holds them, and their states let go of them.
    for (SamplePageFrame* frame : frames_)
        frame->Free();
    // The form holds keepers for its subscriptions at the gear, so it is freed while the gear
    // still exists.
    form_->Free();
    gear_->Free();
}

// Gives 0 when the gear has no current page, so a sample page numbered 0 could not be told from
// none.
int SampleWizard::CurrentPage() const {
    return gear_->Current() ? gear_->Current()->PageID : 0;
}

void SampleWizard::next(IXNotification*) {
    gear_->Next();
}

void SampleWizard::back(IXNotification*) {
    gear_->Back();
}

} // namespace ui_testing
