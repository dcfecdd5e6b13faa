/*
 * Builds message boxes in code and runs them modally. The entry routines at the end fill one
 * TXMessageBoxParams, BuildMessageBox turns it into a laid-out form, ShowMessageBoxModal shows
 * that form, and the number that ends the dialog is the result. The layout makes the button panel
 * and its row first, then the icon, then the text or composed body, because the client size is
 * computed from the sizes of all of them. Parts a box does not need stay null, and users of the
 * form have to expect that.
 */
#include "appframe/forms/message_box.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/skin_panels.h"
#include "appframe/forms/client_area.h"
#include "appframe/language/language.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/skin/skin_images.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace XLoom {

X_DEFINE_CLASS(TXMessageBoxForm)

TXMessageBoxRoutine MessageBoxHook = &XMessageBox;
TXMessageBoxCheckRoutine MessageBoxCheckHook = &XMessageBoxCheck;

namespace {

// The screen the box belongs on: that of the active window, else the primary one.
QScreen* BoxScreen() {
    if (QWidget* active = QApplication::activeWindow(); active && active->screen())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

// The area without task bars and the like. The fixed size stands in when there is no screen, so
// the width limit and the centring still have something to work with.
QRect BoxScreenArea() {
    QScreen* screen = BoxScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

TXLabel* TXMessageBoxForm::MessageLabel() const {
    return label_.data();
}

TXImage* TXMessageBoxForm::IconImage() const {
    return image_.data();
}

// Null unless the box was asked for a check box and has a plain text body; ShowAndFree tests this
// before it reads the state.
TXCheckBox* TXMessageBoxForm::CheckBox() const {
    return checkBox_.data();
}

TXCommandFrame* TXMessageBoxForm::CommandFrame() const {
    return frame_.data();
}

TXSkinPanel* TXMessageBoxForm::BottomPanel() const {
    return panel_.data();
}

// Returns the width of the picture for the text's left edge, or 0 with image_ left null when there
// is no icon.
int TXMessageBoxForm::addIcon(const TXMessageIcon& icon) {
    if (icon.IsNone())
        return 0;
    const int side = Scaled(kMessageIconSize);
    image_ = MakeControl<TXImage>(this, ClientArea(), QStringLiteral("IconImage"));
    image_->SetBounds(Scaled(QRect(kMessageMargin, kMessageMargin, side, side)));
    image_->SetWantedSize(side);
    // The picture fills the square, resampled when its size differs.
    image_->SetPosition(ipStretch);
    image_->SetResample(true);
    // Stays null for the application icon and for named pictures, which set a single item
    // themselves; the other standard icons share the assignment after the switch.
    XMedia::TXImageCollection* set = nullptr;
    switch (icon.Id) {
    case kIconApplication:
        if (XMedia::TXImageCollection* app = SkinAppImages(); app && app->Count() > 0)
            image_->SetImageItem(app->Items(0));
        break;
    case kIconError:
        set = SkinErrorImages();
        break;
    case kIconQuestion:
        set = SkinQuestionImages();
        break;
    case kIconWarning:
        set = SkinWarningImages();
        break;
    case kIconInformation:
        set = SkinInfoImages();
        break;
    // Any other id ends up here, as does an icon that has just a name, since its Id is 0. An id
    // without a name is looked up by its decimal digits: Id 7 asks for the picture called 7.
    default: {
        // A named picture of the skin.
        const QString name = icon.Name.isEmpty() ? QString::number(icon.Id) : icon.Name;
        if (XMedia::TXImageCollection* named = SkinImages(QStringLiteral("ImagesBox")))
            image_->SetImageItem(named->FindByName(name));
        break;
    }
    }
    if (set)
        image_->SetImageCollection(set);
    return image_->width();
}

void TXMessageBoxForm::addButtons(const TXMessageBoxParams& params) {
    const TXCommandFrameClass make =
        params.FrameClass ? params.FrameClass : &MakeCommandFrame<TXCmdOK>;
    frame_ = make(this, panel_);
    if (!frame_)
        return;
    SelectDefaultButton(frame_, params.DefaultTag);
    // The link counts only when build will really make a check box; a tag passed along with a
    // composed body is replaced by -1.
    frame_->SetLinkedButtonTag(params.WithCheckBox && !params.Composable ? params.LinkedButtonTag
                                                                         : -1);
    frame_->SetAlign(alBottom);
    frame_->show();
}

void TXMessageBoxForm::build(const TXMessageBoxParams& params) {
    const int s16 = Scaled(kMessageMargin);
    SetBorderStyle(bsDialog);
    SetStayOnTop(true);
    setWindowTitle(params.Caption.isEmpty() ? QGuiApplication::applicationDisplayName()
                                            : params.Caption);
    const int minWidth = CaptionMinimumWidth(windowTitle());
    TXClientArea* client = ClientArea();

    panel_ = MakeControl<TXSkinPanel>(this, client, QStringLiteral("BottomPanel"));
    panel_->SetBevelOuter(bvNone);
    panel_->SetBevelInner(bvNone);
    panel_->SetShowCaption(false);
    panel_->SetBevelShape(bsTopLine);
    panel_->SetBevelStyle(bvLowered);
    panel_->SetAlign(alBottom);
    // The row's buttons with their gap above and below, and the line over them.
    const int panelHeight = 2 * Scaled(kControlGap) + Scaled(kButtonSize.height()) + 2;
    panel_->resize(panel_->width(), panelHeight);
    addButtons(params);
    int buttonWidth = 0;
    if (frame_) {
        const TXButton* first = frame_->Button(0);
        // The room the buttons really take: from the first one to the row's right edge, plus a gap
        // before it. A row 400 wide with its first button at 300 and a gap of 8 gives 400 + 8 -
        // 300 = 108.
        buttonWidth = frame_->width() + Scaled(kControlGap) - (first ? first->Bounds().x() : 0);
    }

    const int imageWidth = addIcon(params.Icon);
    const int imageHeight = image_ ? image_->height() : 0;
    // One margin before the icon and one between icon and text: a 32 pixel icon with margins of 16
    // puts the text at 64.
    const int textLeft = image_ ? imageWidth + 2 * s16 : s16;
    int clientWidth = 0, clientHeight = 0;

    if (params.Composable) {
        auto* composer = host::Construct<TXComposer>(this);
        composer->BeginCompose(client, QPoint(textLeft, s16), 1);
        params.Composable->Compose(*composer);
        int bottom = 0;
        // QRect::bottom is the last row inside, so the + 1 gives the first row below each control.
        for (QWidget* control : composer->Controls())
            bottom = std::max(bottom, control->geometry().bottom() + 1);
        composedHeight_ = bottom;
        clientHeight = std::max(bottom, imageHeight + s16);
        clientWidth = std::max({composer->GetMaxWidth(), buttonWidth}) + 2 * s16;
        clientWidth = std::max(clientWidth, minWidth);
        clientHeight += panelHeight + 2 * s16;
    } else {
        // Measured in the font the label gets below; with another one the lines would break
        // elsewhere and the label's bounds would not fit.
        const QFontMetrics metrics(InterfaceFont(1).Font);
        const int maxWidth = std::max(1, BoxScreenArea().width() / 2);
        const QRect text = metrics.boundingRect(QRect(0, 0, maxWidth, 0),
                                                Qt::TextWordWrap | Qt::TextExpandTabs, params.Text);
        int contentWidth = text.width();
        if (image_)
            contentWidth += imageWidth + s16;
        const int contentHeight = std::max(text.height(), imageHeight);
        clientWidth = std::max(std::max(contentWidth, buttonWidth) + 2 * s16, minWidth);

        int checkPart = 0;
        if (params.WithCheckBox) {
            checkBox_ = MakeControl<TXCheckBox>(this, client, QStringLiteral("CheckBox"));
            checkBox_->SetCaption(params.CheckText.isEmpty() ? LgText(kTextDontShowAgain)
                                                             : params.CheckText);
            checkBox_->SetChecked(params.Checked);
            const int checkHeight = std::max(Scaled(kCheckHeight), checkBox_->sizeHint().height());
            // The whole caption stays readable: the box widens for it (up to half the screen).
            const int needed = std::min(
                textLeft + checkBox_->sizeHint().width() + Scaled(kFormMargin), maxWidth + 2 * s16);
            clientWidth = std::max(clientWidth, needed);
            const int checkWidth = clientWidth - textLeft - Scaled(kFormMargin);
            checkBox_->SetBounds(QRect(textLeft, 2 * s16 + contentHeight, checkWidth, checkHeight));
            ConnectGuarded(checkBox_.data(), &QCheckBox::toggled, this, [this] {
                if (frame_)
                    frame_->CheckBoxClick(checkBox_);
            });
            // SetChecked ran before the signal was connected, so the row is told the starting
            // state by hand; otherwise it would not hear of it until the first click.
            if (frame_)
                frame_->CheckBoxClick(checkBox_);
            checkPart = checkHeight + Scaled(kFormMargin);
        }
        clientHeight = panelHeight + contentHeight + 2 * s16 + checkPart;

        label_ = MakeControl<TXLabel>(this, client, QStringLiteral("MessageLabel"));
        label_->setFont(InterfaceFont(1).Font);
        label_->SetWordWrap(true);
        label_->SetCaption(params.Text);
        // For an icon 32 high and text 14 high the label moves down by (32 - 14) / 2 = 9.
        int top = s16;
        // A short message stands centred beside its icon.
        if (image_ && text.height() < imageHeight)
            top += (imageHeight - text.height()) / 2;
        label_->SetBounds(QRect(textLeft, top, text.width(), text.height()));
    }

    client->SetAreaSize(QSize(clientWidth, clientHeight));
    // The rows inside follow at once, also before the box is first shown.
    for (QWidget* container :
         {static_cast<QWidget*>(panel_.data()), static_cast<QWidget*>(frame_.data())})
        if (TXAlignLayout* layout = AlignLayoutOf(container))
            layout->Realign();
    Skin()->ApplyStyle();
    // The icon's free corners show the form's own ground.
    if (image_)
        image_->SetBgColor(palette().color(QPalette::Window));
    // Centring uses the form's own width and height, so it has to come after the client size is
    // set.
    const QRect area = BoxScreenArea();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

// Replaces the dialog's standard rejected code by an answer the callers know; 2 is also what
// ShowMessageBoxModal returns for a null form.
void TXMessageBoxForm::reject() {
    done(frame_ ? frame_->CloseAnswer() : 2);
}

// If the layout throws, for instance from the composable's Compose, the caller has no pointer to
// free, so the half-built form is freed here before the exception goes on.
TXMessageBoxForm* BuildMessageBox(const TXMessageBoxParams& params) {
    auto* form = host::Construct<TXMessageBoxForm>(nullptr, nullptr);
    try {
        form->build(params);
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}

int ShowMessageBoxModal(TXMessageBoxForm* form) {
    if (!form)
        return 2;
    // The window that was active gets the focus back, however the box ends.
    struct Restore {
        // A guarded pointer, because that window may be deleted while the box is open.
        QPointer<QWidget> active = QApplication::activeWindow();
        ~Restore() {
            if (active && active->isVisible())
                active->activateWindow();
        }
    } restore;
    // Modality has to be set before exec shows the window, because Qt does not apply a change to a
    // visible one.
    form->setWindowModality(Qt::ApplicationModal);
    return form->exec();
}

namespace {

// The form lives until this returns, so the check box can still be read after the dialog has
// ended. The state is written back whichever way the box was closed; without a check box the
// caller's value stays as it was.
int ShowAndFree(const TXMessageBoxParams& params, bool* checked = nullptr) {
    host::Owned<TXMessageBoxForm> form(BuildMessageBox(params));
    const int result = ShowMessageBoxModal(form.get());
    if (checked && form->CheckBox())
        *checked = form->CheckBox()->Checked();
    return result;
}

} // namespace

namespace {

TXMessageBoxParams BoxParams(const QString& text, const QString& caption, const TXMessageIcon& icon,
                             int defaultTag, TXCommandFrameClass frameClass) {
    TXMessageBoxParams params;
    params.Text = text;
    params.Caption = caption;
    params.Icon = icon;
    params.DefaultTag = defaultTag;
    params.FrameClass = frameClass;
    return params;
}

} // namespace

int XMessageBox(const QString& text, const QString& caption, const TXMessageIcon& icon,
                int defaultTag, TXCommandFrameClass frameClass) {
    return ShowAndFree(BoxParams(text, caption, icon, defaultTag, frameClass));
}

int XMessageBoxCheck(const QString& text, const QString& caption, const QString& checkText,
                     const TXMessageIcon& icon, int defaultTag, int linkedButtonTag,
                     TXCommandFrameClass frameClass, bool& checked) {
    TXMessageBoxParams params = BoxParams(text, caption, icon, defaultTag, frameClass);
    params.WithCheckBox = true;
    params.CheckText = checkText;
    params.Checked = checked;
    params.LinkedButtonTag = linkedButtonTag;
    return ShowAndFree(params, &checked);
}

int XComposedMessageBox(IXComposable& composable, const QString& caption, const TXMessageIcon& icon,
                        int defaultTag, TXCommandFrameClass frameClass) {
    TXMessageBoxParams params = BoxParams(QString(), caption, icon, defaultTag, frameClass);
    // Borrowed for this call: build uses it before ShowAndFree returns, so the caller's reference
    // is not kept.
    params.Composable = &composable;
    return ShowAndFree(params);
}

} // namespace XLoom
