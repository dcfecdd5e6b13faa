#include "appframe/forms/message_box.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/skin_panels.h"
#include "appframe/language/language.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/skin/skin_images.h"
#include "core/files/screen_metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace XLoom {

X_DEFINE_CLASS(TXMessageBoxForm)

using XCore::ScaleDPI;

TXMessageBoxRoutine MessageBoxHook = &XMessageBox;
TXMessageBoxCheckRoutine MessageBoxCheckHook = &XMessageBoxCheck;

namespace {

// The screen the box belongs on: that of the active window, else the primary one.
QScreen* BoxScreen() {
    if (QWidget* active = QApplication::activeWindow(); active && active->screen())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

QRect BoxScreenArea() {
    QScreen* screen = BoxScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// X mirrored inside a client area of Width for right-to-left layouts.
int Mirrored(bool rightToLeft, int width, int x, int w) {
    return rightToLeft ? width - x - w : x;
}

} // namespace

TXLabel* TXMessageBoxForm::MessageLabel() const {
    return label_.data();
}

TXImage* TXMessageBoxForm::IconImage() const {
    return image_.data();
}

TXCheckBox* TXMessageBoxForm::CheckBox() const {
    return checkBox_.data();
}

TXCommandFrame* TXMessageBoxForm::CommandFrame() const {
    return frame_.data();
}

TXSkinPanel* TXMessageBoxForm::BottomPanel() const {
    return panel_.data();
}

int TXMessageBoxForm::addIcon(const TXMessageIcon& icon) {
    if (icon.IsNone())
        return 0;
    const int s32 = ScaleDPI(32);
    image_ =
        host::Construct<TXImage>(static_cast<host::Component*>(this), static_cast<QWidget*>(this));
    image_->SetName(QStringLiteral("IconImage"));
    image_->SetBounds(QRect(ScaleDPI(16), ScaleDPI(16), s32, s32));
    image_->SetWantedSize(s32);
    // The picture fills the square, resampled when its size differs.
    image_->SetPosition(ipStretch);
    image_->SetResample(true);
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
    image_->show();
    return image_->width();
}

void TXMessageBoxForm::addButtons(const TXMessageBoxParams& params) {
    const TXCommandFrameClass make =
        params.FrameClass ? params.FrameClass : &MakeCommandFrame<TXCmdOK>;
    frame_ = make(this, panel_);
    if (!frame_)
        return;
    SelectDefaultButton(frame_, params.DefaultTag);
    frame_->SetLinkedButtonTag(params.WithCheckBox && !params.Composable ? params.LinkedButtonTag
                                                                         : -1);
    frame_->SetAlign(alBottom);
    frame_->show();
}

void TXMessageBoxForm::build(const TXMessageBoxParams& params) {
    const int s16 = ScaleDPI(16);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    SetBorderStyle(bsDialog);
    SetStayOnTop(true);
    setWindowTitle(params.Caption.isEmpty() ? QGuiApplication::applicationDisplayName()
                                            : params.Caption);
    const int minWidth = CaptionMinimumWidth(windowTitle());
    new TXAlignLayout(this);

    panel_ = host::Construct<TXSkinPanel>(static_cast<host::Component*>(this),
                                          static_cast<QWidget*>(this));
    panel_->SetBevelOuter(bvNone);
    panel_->SetBevelInner(bvNone);
    panel_->SetShowCaption(false);
    panel_->SetBevelShape(bsTopLine);
    panel_->SetBevelStyle(bvLowered);
    panel_->SetAlign(alBottom);
    const int panelHeight = 2 * ScaleDPI(6) + ScaleDPI(23) + 2;
    panel_->resize(panel_->width(), panelHeight);
    panel_->show();
    addButtons(params);
    int buttonWidth = 0;
    if (frame_) {
        const TXButton* first = frame_->Button(0);
        buttonWidth = frame_->width() + ScaleDPI(6) - (first ? first->x() : 0);
    }

    const int imageWidth = addIcon(params.Icon);
    const int imageHeight = image_ ? image_->height() : 0;
    const int textLeft = image_ ? imageWidth + 2 * s16 : s16;
    int clientWidth = 0, clientHeight = 0;

    if (params.Composable) {
        auto* composer = host::Construct<TXComposer>(static_cast<host::Component*>(this));
        composer->BeginCompose(this, QPoint(textLeft, s16), 1);
        params.Composable->Compose(*composer);
        int bottom = 0;
        for (QWidget* control : composer->Controls())
            bottom = std::max(bottom, control->geometry().bottom() + 1);
        composedHeight_ = bottom;
        clientHeight = std::max(bottom, imageHeight + s16);
        clientWidth = std::max({composer->GetMaxWidth(), buttonWidth}) + 2 * s16;
        clientWidth = std::max(clientWidth, minWidth);
        clientHeight += panelHeight + 2 * s16;
        if (rtl)
            for (QWidget* control : composer->Controls())
                if (auto* props = dynamic_cast<TXControlProps*>(control))
                    props->SetBounds(
                        QRect(QPoint(Mirrored(true, clientWidth, control->x(), control->width()),
                                     control->y()),
                              control->size()));
    } else {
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
            checkBox_ = host::Construct<TXCheckBox>(static_cast<host::Component*>(this),
                                                    static_cast<QWidget*>(this));
            checkBox_->SetCaption(params.CheckText.isEmpty() ? LgText(kTextDontShowAgain)
                                                             : params.CheckText);
            checkBox_->SetChecked(params.Checked);
            const int checkHeight = std::max(ScaleDPI(17), checkBox_->sizeHint().height());
            // The whole caption stays readable: the box widens for it (up to half the screen).
            const int needed = std::min(textLeft + checkBox_->sizeHint().width() + ScaleDPI(8),
                                        maxWidth + 2 * s16);
            clientWidth = std::max(clientWidth, needed);
            const int checkWidth = clientWidth - textLeft - ScaleDPI(8);
            checkBox_->SetBounds(QRect(Mirrored(rtl, clientWidth, textLeft, checkWidth),
                                       2 * s16 + contentHeight, checkWidth, checkHeight));
            QObject::connect(checkBox_, &QCheckBox::toggled, this, [this] {
                if (frame_)
                    frame_->CheckBoxClick(checkBox_);
            });
            if (frame_)
                frame_->CheckBoxClick(checkBox_);
            checkBox_->show();
            checkPart = checkHeight + ScaleDPI(8);
        }
        clientHeight = panelHeight + contentHeight + 2 * s16 + checkPart;

        label_ = host::Construct<TXLabel>(static_cast<host::Component*>(this),
                                          static_cast<QWidget*>(this));
        label_->SetName(QStringLiteral("MessageLabel"));
        label_->setFont(InterfaceFont(1).Font);
        label_->SetWordWrap(true);
        label_->SetCaption(params.Text);
        int top = s16;
        // A short message stands centred beside its icon.
        if (image_ && text.height() < imageHeight)
            top += (imageHeight - text.height()) / 2;
        label_->SetBounds(QRect(Mirrored(rtl, clientWidth, textLeft, text.width()), top,
                                text.width(), text.height()));
        label_->show();
    }
    if (image_ && rtl)
        image_->SetBounds(
            QRect(QPoint(Mirrored(true, clientWidth, image_->x(), image_->width()), image_->y()),
                  image_->size()));

    // The children stand inside the frame the skin may paint around the client area.
    const QMargins frame = contentsMargins();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == panel_)
            continue;
        const QRect shifted = child->geometry().translated(frame.left(), frame.top());
        // Through the bounds, so that the form's layout keeps the control there.
        if (auto* props = dynamic_cast<TXControlProps*>(child))
            props->SetBounds(shifted);
        else
            child->setGeometry(shifted);
    }
    resize(QSize(clientWidth, clientHeight).grownBy(frame));
    // The rows inside follow at once, also before the box is first shown.
    for (QWidget* container : {static_cast<QWidget*>(this), static_cast<QWidget*>(panel_.data()),
                               static_cast<QWidget*>(frame_.data())})
        if (TXAlignLayout* layout = AlignLayoutOf(container))
            layout->Realign();
    Skin()->ApplyStyle();
    // The icon's free corners show the form's own ground.
    if (image_)
        image_->SetBgColor(palette().color(QPalette::Window));
    const QRect area = BoxScreenArea();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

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
        QPointer<QWidget> active = QApplication::activeWindow();
        ~Restore() {
            if (active && active->isVisible())
                active->activateWindow();
        }
    } restore;
    form->setWindowModality(Qt::ApplicationModal);
    return form->exec();
}

namespace {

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
    params.Composable = &composable;
    return ShowAndFree(params);
}

} // namespace XLoom
