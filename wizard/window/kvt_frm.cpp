#include "wizard/window/kvt_frm.h"

#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/panels.h"
#include "appframe/controls/skin_panels.h"
#include "appframe/forms/client_area.h"
#include "appframe/images/image_containers.h"
#include "appframe/language/language.h"
#include "appframe/richedit/rich_edit_ole.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/wizard/wiz_top_panel.h"
#include "appframe/wizard/wizard_buttons.h"
#include "core/messaging/notification.h"
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/view_gear.h"
#include "wizard/window/kvt_window_texts.h"

#include <QComboBox>
#include <QWindow>

namespace XQV {

X_DEFINE_CLASS(TXKVTFrm)

using namespace XLoom;
using XCore::IXNotification;

namespace {

// Where the composer starts in its panel.
constexpr QPoint kComposeStart(1, 2);

} // namespace

TXKVTFrm::TXKVTFrm(host::Component* owner) : TXCustomForm(owner) {}

TXWizTopPanel* TXKVTFrm::TopPanel() const {
    return topPanel_;
}

TXPanel* TXKVTFrm::MainPanel() const {
    return mainPanel_;
}

TXSkinPanel* TXKVTFrm::CommandPanel() const {
    return commandPanel_;
}

TXPanel* TXKVTFrm::ComposerPanel() const {
    return composerPanel_;
}

QComboBox* TXKVTFrm::ModeComboBox() const {
    return modeComboBox_;
}

TXButton* TXKVTFrm::AboutBtn() const {
    return aboutBtn_;
}

TXButton* TXKVTFrm::BackBtn() const {
    return backBtn_;
}

TXButton* TXKVTFrm::NextBtn() const {
    return nextBtn_;
}

TXButton* TXKVTFrm::CancelBtn() const {
    return cancelBtn_;
}

TXButton* TXKVTFrm::HelpBtn() const {
    return helpBtn_;
}

QWidget* TXKVTFrm::GetDockSite() {
    return mainPanel_;
}

void TXKVTFrm::InitializeForm() {
    SetPosition(poScreenCenter);
    SetSizeConstraints({Scaled(MinimumSize.width()), Scaled(MinimumSize.height()), 0, 0});
    TXClientArea* client = ClientArea();
    client->SetDesignSize(DesignSize);

    // clang-format off
    topPanel_ = rows_.Add<TXWizTopPanel>(client, {"TopPanel", {0, 0, 624, 60}, alTop});
    commandPanel_ = rows_.Add<TXSkinPanel>(client, {"CommandPanel", {0, 416, 624, 32}, alBottom});
    // clang-format on
    // No bevel but the line between the page and the row, before the row's controls are
    // anchored in it.
    commandPanel_->SetBevelOuter(bvNone);
    commandPanel_->SetShowCaption(false);
    commandPanel_->SetBevelInner(bvNone);
    commandPanel_->SetBevelShape(bsTopLine);
    commandPanel_->SetBevelStyle(bvLowered);
    // clang-format off
    // The row's buttons until the page or the language gives their captions. The mode box
    // stands over Back (the two never show together) as wide as its longer entry; the
    // share buttons fill the room between About and the mode box, below the row's top line.
    TXButtonRow* row = rows_.AddButtonRow(commandPanel_);
    aboutBtn_ = row->Add({"AboutBtn", ButtonAt(8, 5), alNone, akLeft | akTop, "About"});
    composerPanel_ = row->AddFiller<TXBarePanel>({"ComposerPanel", {89, 2, 130, 30}});
    modeComboBox_ = row->AddSizedToContent<QComboBox>({"ModeComboBox", {225, 5, 144, kButtonSize.height()}, alNone, akTop | akRight});
    backBtn_ = row->Add({"BackBtn", ButtonAt(294, 5), alNone, akTop | akRight, "< Back"});
    nextBtn_ = row->Add({"NextBtn", ButtonAt(375, 5), alNone, akTop | akRight, "Next >"});
    cancelBtn_ = row->Add({"CancelBtn", ButtonAt(458, 5), alNone, akTop | akRight, "Cancel"});
    helpBtn_ = row->Add({"HelpBtn", ButtonAt(541, 5), alNone, akTop | akRight, "Help"});
    mainPanel_ = rows_.Add<TXBarePanel>(client, {"MainPanel", {0, 60, 624, 356}, alClient});
    // clang-format on

    topPanel_->SetShowProgress(false);
    topPanel_->SetProgress(0);
    for (TXButton* button : {backBtn_.data(), nextBtn_.data(), cancelBtn_.data()})
        button->hide();
    nextBtn_->SetDefault(true);
    cancelBtn_->SetCancel(true);
    ConnectGuarded(aboutBtn_.data(), &QPushButton::clicked, this, [this] { AboutBtnClick(); });
    ConnectGuarded(helpBtn_.data(), &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    ConnectGuarded(backBtn_.data(), &QPushButton::clicked, this, [this] { BackBtnClick(); });
    ConnectGuarded(nextBtn_.data(), &QPushButton::clicked, this, [this] { NextBtnClick(); });
    ConnectGuarded(cancelBtn_.data(), &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    modeComboBox_->addItems(
        {QStringLiteral("Typical (easy recovery)"), QStringLiteral("Advanced mode")});
    modeComboBox_->setCurrentIndex(0);
    modeComboBox_->hide();
    ConnectGuarded(modeComboBox_.data(), &QComboBox::currentIndexChanged, this,
                   [this] { ModeComboBoxChange(); });
    rows_.SetCaptions();
    composer_ = host::Construct<TXComposer>(this);
    composer_->BeginCompose(composerPanel_,
                            QPoint(Scaled(kComposeStart.x()), Scaled(kComposeStart.y())), 0);
    // The first page shows the window at the size every page of a normal window gives it:
    // the designed client area, grown by the program's painted frame, was 6 pixels taller
    // than the window the welcome page had when the user came back to it.
    resize(Scaled(MinimumSize.width()), Scaled(MinimumSize.height()));
}

void TXKVTFrm::InitializeLg() {
    SetCaption(ApplicationTitle());
    if (!aboutBtn_)
        return;
    aboutBtn_->SetCaption(LgText(ktAbout));
    helpBtn_->SetCaption(LgText(ktHelp));
    rows_.ArrangeButtons();
}

void TXKVTFrm::BindPageGear(XCore::IXObservable* pageGear) {
    const auto keep = [&](const host::MetaClass& aspectClass,
                          void (TXKVTFrm::*handler)(IXNotification*)) {
        gearKeepers_.push_back(pageGear->AddKeptObserver(
            aspectClass, XCore::TXNotifyEvent(this, handler), XCore::TXObservableGoneEvent()));
    };
    keep(TXWizardHeaderShowAspect::StaticClass(), &TXKVTFrm::headerShow);
    keep(TXWizardHeaderHideAspect::StaticClass(), &TXKVTFrm::headerHide);
    keep(TXWizardHeaderChangedAspect::StaticClass(), &TXKVTFrm::headerChanged);
    keep(TXWizardControlChangedAspect::StaticClass(), &TXKVTFrm::controlChanged);
    // Whether the window may be sized depends on the page; the window manager acts before
    // the program hears of it, so the window asks again at each change of page.
    keep(TXWizardPageChangedAspect::StaticClass(), &TXKVTFrm::pageChanged);
}

void TXKVTFrm::ApplySkinPictures() {
    if (!Engine || !Engine->ViewGear())
        return;
    XMedia::TXImageCollection* images = Engine->ViewGear()->GetSkinImages();
    if (!images)
        return;
    if (XMedia::TXImageItem* tile = images->FindByName(QStringLiteral("tile")))
        topPanel_->TilePicture = tile->Data();
    if (XMedia::TXImageItem* top = images->FindByName(QStringLiteral("top")))
        topPanel_->TopPicture = top->Data();
    // The header builds its background on a resize.
    const QSize size = topPanel_->size();
    topPanel_->resize(size.width() + 1, size.height());
    topPanel_->resize(size);
}

void TXKVTFrm::ShowNormalWindow() {
    // A maximized window goes back to where it was before: its place now is the screen's
    // corner, and leaving the maximized state is done by the window manager only later. The
    // place is that of the frame, around the client area the window kept.
    QPoint place(GetLeft(), GetTop());
    if (isMaximized()) {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        place = normalGeometry().topLeft() - QPoint(frame.left(), frame.top());
    }
    SetWindowState(wsNormal);
    SetBoundsRect(
        QRect(place.x(), place.y(), Scaled(MinimumSize.width()), Scaled(MinimumSize.height())));
}

void TXKVTFrm::ShowMaximizedWindow() {
    // The page may be sized: the window is told so before it is maximized, or the window
    // manager would be asked to maximize a window of fixed size.
    RefreshPermissions();
    SetWindowState(wsMaximized);
}

void TXKVTFrm::ProgressChanged(IXNotification* notification) {
    if (auto* progress = XCore::AspectOf<XCore::TXProgressChangedAspect>(notification))
        topPanel_->SetProgress(progress->Position);
}

void TXKVTFrm::ModeComboBoxChange() {
    if (Engine && Engine->DataGear())
        Engine->DataGear()->Mode =
            modeComboBox_->currentIndex() > 0 ? qvModeAdvanced : qvModeTypical;
}

void TXKVTFrm::headerShow(IXNotification*) {
    topPanel_->show();
}

void TXKVTFrm::headerHide(IXNotification*) {
    topPanel_->hide();
}

void TXKVTFrm::headerChanged(IXNotification* notification) {
    if (auto* header = XCore::AspectOf<TXWizardHeaderChangedAspect>(notification))
        topPanel_->ShowPage(header->Caption, header->ShowProgress != 0);
}

void TXKVTFrm::controlChanged(IXNotification* notification) {
    if (TXWizardButtons{backBtn_, nextBtn_, cancelBtn_}.Apply(notification)) {
        // A page's caption may need more room than the button has.
        rows_.ArrangeButtons();
        return;
    }
    auto* control = XCore::AspectOf<TXWizardControlChangedAspect>(notification);
    if (control && control->ControlName == QLatin1String("Mode"))
        modeComboBox_->setVisible(control->Visible);
}

void TXKVTFrm::pageChanged(IXNotification* notification) {
    RefreshPermissions();
    // The keyboard meets the page's controls (in their order), then the row below them.
    rows_.SetTabOrder();
    auto* shown = XCore::AspectOf<TXWizardPageIDChangedAspect<TXKVTPageID>>(notification);
    // A new page takes Return at its default action, which takes the keyboard unless a control
    // of the page has it. The focus left on Back or Cancel would press that button again under
    // its new caption (after Done, Return on the welcome page exited); a page that went while
    // one of its controls had the keyboard handed it on to the row below, where Return would
    // press About.
    TXButton* action = defaultActionOf(shown ? shown->PageID : wpNone);
    for (TXButton* button : {nextBtn_.data(), cancelBtn_.data()})
        button->setDefault(button == (action ? action : nextBtn_.data()));
    const QWidget* focus = focusWidget();
    if (focus && focus->isVisible() && mainPanel_->isAncestorOf(focus))
        return;
    // A page of running work has no default action: the keyboard waits on the window itself,
    // where Return presses nothing, rather than on About.
    if (action)
        action->setFocus();
    else
        setFocus();
}

TXButton* TXKVTFrm::defaultActionOf(TXKVTPageID page) const {
    if (!nextBtn_->isHidden())
        return nextBtn_;
    // The pages that end a road hide Next: Done leads on from them.
    if (page == wpFinish || page == wpImageFileFinish)
        return cancelBtn_;
    return nullptr;
}

void TXKVTFrm::deliver(XCore::TXCustomAspect* aspect) {
    NotifyObservers(XCore::CreateNotification(aspect, static_cast<host::Object*>(this)));
}

void TXKVTFrm::AboutBtnClick() {
    if (XCore::TXAppEngine* engine = GetAppEngine())
        engine->NotifyObservers(XCore::CreateNotification(
            host::Construct<XCore::TXActionAboutAspect>(), static_cast<host::Object*>(this)));
}

void TXKVTFrm::HelpBtnClick() {
    if (XCore::TXAppEngine* engine = GetAppEngine())
        engine->NotifyObservers(XCore::CreateNotification(
            host::Construct<XCore::TXActionHelpAspect>(), static_cast<host::Object*>(this)));
}

void TXKVTFrm::BackBtnClick() {
    deliver(host::Construct<XCore::TXActionPreviousAspect>());
}

void TXKVTFrm::NextBtnClick() {
    deliver(host::Construct<XCore::TXActionNextAspect>());
}

void TXKVTFrm::CancelBtnClick() {
    auto* request = host::Construct<XCore::TXRequestActionCancelAspect>(0);
    // The notification owns the request; it lives while it is held here.
    const host::Ref<IXNotification> asked =
        XCore::CreateNotification(request, static_cast<host::Object*>(this));
    NotifyObservers(asked);
    if (!request->Cancelled)
        deliver(host::Construct<XCore::TXActionCancelAspect>(0));
}

} // namespace XQV
