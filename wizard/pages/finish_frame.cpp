#include "wizard/pages/finish_frame.h"

#include "appframe/dialogs/dialog_data.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/language.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "core/files/kw_system.h"
#include "core/messaging/notification.h"
#include "core/text/format_safe.h"
#include "host/owned.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/view/view_command.h"
#include "wizard/pages/finish_texts.h"

namespace XQV {

X_DEFINE_CLASS(TXQVFinishFrm)

using namespace XLoom;

namespace {

// The folder box keeps these distances from the page's edges.
constexpr TXSpacing kBoxMargins{8, 12, 8, 8};
constexpr QPoint kComposeStart(12, 8);

TXSpacing Scaled(const TXSpacing& s) {
    return {XLoom::Scaled(s.Left), XLoom::Scaled(s.Top), XLoom::Scaled(s.Right),
            XLoom::Scaled(s.Bottom)};
}

} // namespace

void TXQVFinishFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    SetPadding({0, 0, 0, 0});

    // The page as designed at 96 dots per inch.
    // clang-format off
    groupBox2_ = rows_.Add<TXGroupBox>(this, {"GroupBox2", {8, 12, 608, 80}, alTop, akLeft | akTop, ftFolderBox});
    // clang-format on
    // The box takes its distances from the page's edges before its controls are anchored.
    groupBox2_->SetAlignWithMargins(true);
    groupBox2_->SetMargins(Scaled(kBoxMargins));
    // clang-format off
    finishImage_ = rows_.Add<TXImage>(groupBox2_, {"FinishImage", {16, 32, 32, 32}});
    folderLink_ = rows_.Add<TXLinkLabel>(groupBox2_, {"FolderLink", {60, 38, 415, 19}});
    openFolderBtn_ = rows_.Add<TXButton>(groupBox2_, {"OpenFolderBtn", ButtonAt(481, 37, 120), alNone, akTop | akRight, ftOpenFolder});
    composablePanel_ = rows_.Add<TXBarePanel>(this, {"ComposablePanel", {0, 0, 624, 257}, alBottom});
    containedImage1_ = rows_.Add<TXContainedImage>(composablePanel_, {"XContainedImage1", {0, 0, 624, 257}, alClient});
    // clang-format on
    rows_.SetTabOrder();

    finishImage_->SetPosition(ipStretch);
    finishImage_->SetResample(true);
    // The box's own ground shows around the arrow, whatever the skin paints there.
    finishImage_->SetBgColor(Qt::transparent);
    folderLink_->SetAutoSize(false);
    folderLink_->SetEllipsis(xepPathEllipsis);
    // Centred in its height, the path stands on one line with the button's caption.
    folderLink_->SetLayout(tlCenter);
    folderLink_->setCursor(Qt::PointingHandCursor);
    folderLink_->OnClick = TXNotifyEventHandler(this, &TXQVFinishFrm::OpenFolderBtnClick);
    ConnectGuarded(openFolderBtn_.data(), &QPushButton::clicked, this,
                   [this] { OpenFolderBtnClick(openFolderBtn_); });
    composablePanel_->SetParentBackground(true);
    containedImage1_->SetAutoSize(true);
    containedImage1_->SetPosition(ipStretch);
    containedImage1_->SetResample(true);
    containedImage1_->SetBgColor(Qt::transparent);
    containedImage1_->OnClick = [this](TXImage* image) { XContainedImage1Click(image); };

    composer_ = host::Construct<TXComposer>(static_cast<host::Component*>(this));
    composer_->BeginCompose(
        composablePanel_,
        QPoint(XLoom::Scaled(kComposeStart.x()), XLoom::Scaled(kComposeStart.y())), 1);
    showFinishPicture();
}

void TXQVFinishFrm::showFinishPicture() {
    const QByteArray finish =
        GlobalLg() ? GlobalLg()->GetBinary(QStringLiteral("Finish")) : QByteArray();
    host::Owned<XMedia::TXImageObject> picture(host::Construct<XMedia::TXImageObject>());
    // A picture that is missing or no PNG leaves the page without one.
    if (finish.isEmpty() || !picture->LoadFromData(XMedia::TXImageObject::PngClass, finish))
        return;
    containedImage1_->SetImageObject(picture.get());
    containedImage1_->setCursor(Qt::PointingHandCursor);
}

void TXQVFinishFrm::AfterConstruction() {
    TXCustomQVFrame::AfterConstruction();
    if (Engine())
        finishImage_->SetImageItem(SkinImage(QStringLiteral("arrow")));
}

void TXQVFinishFrm::InitializeLg() {
    if (!groupBox2_)
        return;
    rows_.SetCaptions();
}

void TXQVFinishFrm::InitData(XCore::IXNotification* notification) {
    auto* folder =
        notification ? dynamic_cast<TXDialogInitFolderAspect*>(notification->GetAspect()) : nullptr;
    if (folder)
        folderLink_->SetCaption(folder->Folder);
}

void TXQVFinishFrm::OpenFolderBtnClick(host::Object*) {
    const QString folder = folderLink_->Caption();
    XCore::TXKWSystem* system = XCore::KWSystem();
    if (!system || folder.isEmpty() || system->ShellExecute(XCore::svOpen, folder))
        return;
    // Without a program that shows folders the click would do nothing visible.
    ShowViewMessage(XCore::FormatSafe(LgText(ftCannotOpenFolder), {folder}), kIconWarning);
}

void TXQVFinishFrm::XContainedImage1Click(TXImage*) {
    XCore::TXKWSystem* system = XCore::KWSystem();
    if (Engine() && !Engine()->FinishLink.isEmpty() && system)
        system->OpenDocument(Engine()->FinishLink);
}

} // namespace XQV
