#include "wizard/window/kvt_frm.h"

#include "appframe/app/kw_app.h"
#include "appframe/controls/align_layout.h"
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

namespace XQV {

X_DEFINE_CLASS(TXKVTFrm)

using namespace XLoom;
using XCore::IXNotification;

namespace {

// The command row and the places in it, at 96 dots per inch.
constexpr QRect kCommandPanel(0, 416, 624, 32);
// The composer's panel stands below the row's two-pixel top line, which it would hide.
constexpr QRect kComposerPanel(89, 2, 130, 29);
constexpr QRect kModeComboBox(225, 5, 144, 23);
// Where the composer starts in its panel.
constexpr QPoint kComposeStart(1, 2);

struct ButtonRow {
    const char* Name;
    QRect Place;
    TXAnchors Anchors;
    const char* Caption; // until the page or the language gives one
    bool Hidden;
};

// clang-format off
constexpr ButtonRow kButtons[] = {
    {"AboutBtn", {8, 5, 75, 23}, akLeft | akTop, "About", false},
    {"BackBtn", {294, 5, 75, 23}, akTop | akRight, "< Back", true},
    {"NextBtn", {375, 5, 75, 23}, akTop | akRight, "Next >", true},
    {"CancelBtn", {458, 5, 75, 23}, akTop | akRight, "Cancel", true},
    {"HelpBtn", {541, 5, 75, 23}, akTop | akRight, "Help", false},
};
// clang-format on

// The mode box: a combo box that the align layout places by its anchors.
class TXModeComboBox : public QComboBox, public TXControlProps {
public:
    explicit TXModeComboBox(QWidget* parent) : QComboBox(parent), TXControlProps(this) {}
};

TXPanel* BarePanel(TXPanel* panel) {
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    return panel;
}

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

    topPanel_ = MakeControl<TXWizTopPanel>(this, client, QStringLiteral("TopPanel"));
    topPanel_->SetBounds(Scaled(QRect(QPoint(0, 0), topPanel_->size())));
    topPanel_->SetShowProgress(false);
    topPanel_->SetProgress(0);
    makeCommandRow();
    mainPanel_ = BarePanel(MakeControl<TXPanel>(this, client, QStringLiteral("MainPanel")));
    mainPanel_->SetAlign(alClient);
    AlignLayoutOf(client)->Realign();
}

void TXKVTFrm::makeCommandRow() {
    TXClientArea* client = ClientArea();
    commandPanel_ = MakeControl<TXSkinPanel>(this, client, QStringLiteral("CommandPanel"));
    BarePanel(commandPanel_);
    commandPanel_->SetBevelInner(bvNone);
    // The line between the page and the row.
    commandPanel_->SetBevelShape(bsTopLine);
    commandPanel_->SetBevelStyle(bvLowered);
    client->Place(commandPanel_, kCommandPanel);
    commandPanel_->SetAlign(alBottom);

    QPointer<TXButton>* fields[] = {&aboutBtn_, &backBtn_, &nextBtn_, &cancelBtn_, &helpBtn_};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonRow& row = kButtons[i];
        auto* button = MakeControl<TXButton>(this, commandPanel_, QString::fromLatin1(row.Name));
        button->SetBounds(Scaled(row.Place));
        button->SetAnchors(row.Anchors);
        button->SetCaption(QString::fromLatin1(row.Caption));
        button->setVisible(!row.Hidden);
        *fields[i] = button;
    }
    nextBtn_->SetDefault(true);
    cancelBtn_->SetCancel(true);
    ConnectGuarded(aboutBtn_.data(), &QPushButton::clicked, this, [this] { AboutBtnClick(); });
    ConnectGuarded(helpBtn_.data(), &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    ConnectGuarded(backBtn_.data(), &QPushButton::clicked, this, [this] { BackBtnClick(); });
    ConnectGuarded(nextBtn_.data(), &QPushButton::clicked, this, [this] { NextBtnClick(); });
    ConnectGuarded(cancelBtn_.data(), &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* mode = MakeControl<TXModeComboBox>(this, commandPanel_, QStringLiteral("ModeComboBox"));
    mode->addItems({QStringLiteral("Typical (easy recovery)"), QStringLiteral("Advanced mode")});
    mode->setCurrentIndex(0);
    // As wide as its longer entry in the screen's font, ending where Back ends (the two
    // never show together).
    QRect modePlace = Scaled(kModeComboBox);
    modePlace.setLeft(modePlace.right() + 1 -
                      std::max(modePlace.width(), mode->sizeHint().width()));
    mode->SetBounds(modePlace);
    mode->SetAnchors(akTop | akRight);
    mode->hide();
    modeComboBox_ = mode;
    ConnectGuarded(mode, &QComboBox::currentIndexChanged, this, [this] { ModeComboBoxChange(); });

    // The share buttons fill the room between About and the mode box.
    composerPanel_ =
        BarePanel(MakeControl<TXPanel>(this, commandPanel_, QStringLiteral("ComposerPanel")));
    QRect composerPlace = Scaled(kComposerPanel);
    composerPlace.setRight(modePlace.left() - Scaled(kControlGap) - 1);
    composerPanel_->SetBounds(composerPlace);
    composer_ = host::Construct<TXComposer>(this);
    composer_->BeginCompose(composerPanel_,
                            QPoint(Scaled(kComposeStart.x()), Scaled(kComposeStart.y())), 0);
}

void TXKVTFrm::InitializeLg() {
    SetCaption(ApplicationTitle());
    if (!aboutBtn_)
        return;
    aboutBtn_->SetCaption(LgText(ktAbout));
    helpBtn_->SetCaption(LgText(ktHelp));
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
    if (TXWizardButtons{backBtn_, nextBtn_, cancelBtn_}.Apply(notification))
        return;
    auto* control = XCore::AspectOf<TXWizardControlChangedAspect>(notification);
    if (control && control->ControlName == QLatin1String("Mode"))
        modeComboBox_->setVisible(control->Visible);
}

void TXKVTFrm::pageChanged(IXNotification*) {
    RefreshPermissions();
    // A new page takes Return at its Next button. The focus left on Back or Cancel would press
    // that button again under its new caption: after Done, Return on the welcome page exited.
    nextBtn_->setDefault(true);
    const QWidget* focus = focusWidget();
    if (!focus || focus == backBtn_ || focus == cancelBtn_ || !focus->isVisible())
        nextBtn_->setFocus();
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
