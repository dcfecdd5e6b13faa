/*
 * Makes a strip of share buttons from a fixed table and opens a web page for the one clicked.
 * InitializeFrame turns each table row into an action with a normal and a hot picture, gives it to
 * the tool bar as a button and connects it to OpenShareLink with an address built once by
 * ShareAddress. The bar remembers the designed button and picture sizes and refits its buttons
 * whenever it is resized or gains one, so a narrow window shrinks them down to a limit set by the
 * picture.
 */
#include "wizard/share/kvt_share_frame.h"

#include "appframe/controls/align_layout.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "core/files/kw_system.h"
#include "core/files/screen_metrics.h"
#include "wizard/skin/wizard_pictures.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>

#include <algorithm>

namespace XQV {

X_DEFINE_CLASS(TXKVTShareFrm)

using XLoom::Scaled;

namespace {

// The order here is the order of the buttons from the left, and so the index that Button takes.
// The fields are object name, caption (also the tooltip), picture name and path.
constexpr TXShareAction kShareActions[] = {
    {"actShareFacebook", "Share on FaceBook", "facebook", "/share-kvt-fb"},
    {"actShareGooglePlus", "Share on Google+", "googleplus", "/share-kvt-gplus"},
    {"actShareTwitter", "Tweet on Twitter!", "twitter", "/share-kvt-twitt"},
    {"actSharePinterest", "Pin to Pinterest!", "pinterest", "/share-kvt-pinto"},
};

// The program's web site: a placeholder on a domain reserved for examples.
const char* const kMakerSite = "https://www.example.com";

constexpr QSize kFrameSize(451, 37);
constexpr QSize kButtonSize(32, 29);
constexpr int kPictureSize = 23;
// A button narrowed to its room keeps this much beside its picture.
constexpr int kPictureAir = 3;

QPixmap PictureOf(const QString& box, const char* name) {
    // The first picture with the name wins. An unknown name gives a null pixmap, which QIcon
    // ignores, so the button is still made but lacks that picture.
    for (const TXWizardPicture& picture : WizardPictures(box))
        if (picture.Name == QLatin1String(name)) {
            QPixmap pixmap;
            pixmap.loadFromData(picture.Data, "PNG");
            return pixmap;
        }
    return QPixmap();
}

// The button's picture, and its hot picture under the mouse.
QIcon IconOf(const TXShareAction& share) {
    QIcon icon;
    icon.addPixmap(PictureOf(QStringLiteral("ShareImages"), share.Picture), QIcon::Normal);
    icon.addPixmap(PictureOf(QStringLiteral("ShareHotImages"), share.Picture), QIcon::Active);
    return icon;
}

} // namespace

TXShareToolBar::TXShareToolBar(QWidget* parent) : QWidget(parent), XLoom::TXControlProps(this) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch stays last in the row and takes the spare width, which keeps the buttons
    // together at the left.
    row->addStretch();
}

void TXShareToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitButtons();
}

void TXShareToolBar::fitButtons() {
    if (buttons_.isEmpty())
        return;
    // The limit never exceeds the designed width, as std::clamp needs its lower bound not above
    // the upper one. Unscaled, it is min(32, 23 + 3) = 26.
    const int least = std::min(buttonSize_.width(), pictureSize_.width() + Scaled(kPictureAir));
    // With four buttons and unscaled sizes, a bar 451 wide offers 112 each and they stay at 32; at
    // 120 they get 30; at 100 the share of 25 is raised to 26. The height follows the bar up to
    // the designed one and is at least 1.
    const QSize size(std::clamp(int(width() / buttons_.size()), least, buttonSize_.width()),
                     std::min(buttonSize_.height(), std::max(height(), 1)));
    for (QToolButton* button : buttons_)
        button->setFixedSize(size);
}

QToolButton* TXShareToolBar::AddButton(QAction* action, QSize buttonSize, QSize pictureSize) {
    auto* button = new QToolButton(this);
    button->setObjectName(action->objectName() + QStringLiteral("Btn"));
    // The button takes its icon, text and tooltip from the action and triggers it when clicked.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    // Tab reaches the buttons; like a toolbar's, a click does not take the keyboard from
    // the page.
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(pictureSize);
    // The sizes are kept for the whole bar, so the latest call's values apply to all its buttons
    // at the next fit.
    buttonSize_ = buttonSize;
    pictureSize_ = pictureSize;
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The count of buttons so far is the index of the stretch, so each new button lands just
    // before it and after the earlier ones.
    row->insertWidget(int(buttons_.size()), button);
    buttons_.append(button);
    fitButtons();
    return button;
}

std::span<const TXShareAction> TXKVTShareFrm::ShareActions() {
    return kShareActions;
}

void TXKVTShareFrm::InitializeFrame() {
    XLoom::TXCustomFrame::InitializeFrame();
    new XLoom::TXAlignLayout(this);
    resize(Scaled(kFrameSize));
    SetAlign(XLoom::alTop);
    // One pixel of air above the bar at 96 dots per inch, two scaled pixels at any other density.
    const int top = XCore::ScreenMetrics().PixelsPerInchY == 96 ? 1 : Scaled(2);
    SetPadding({0, top, 0, 0});

    toolBar_ = XLoom::MakeControl<TXShareToolBar>(this, this, QStringLiteral("ToolBar1"));
    toolBar_->resize(toolBar_->width(), Scaled(kButtonSize.height()));
    toolBar_->SetAlign(XLoom::alClient);
    for (const TXShareAction& share : kShareActions) {
        auto* action = new QAction(IconOf(share), QLatin1String(share.Caption), this);
        action->setObjectName(QLatin1String(share.Name));
        action->setToolTip(QLatin1String(share.Caption));
        toolBar_->AddButton(action, Scaled(kButtonSize),
                            QSize(Scaled(kPictureSize), Scaled(kPictureSize)));
        const QString address = ShareAddress(QLatin1String(share.Path));
        // The address is captured by value, because the local one is gone after this turn of the
        // loop while the connection lives on.
        XLoom::ConnectGuarded(action, &QAction::triggered, this,
                              [address] { OpenShareLink(address); });
        actions_.append(action);
    }
}

bool TXKVTShareFrm::event(QEvent* event) {
    // On moving into a parent lower than the designed height, the frame takes the parent's height:
    // unscaled, a parent 30 high gives 30 instead of 37.
    if (event->type() == QEvent::ParentChange && parentWidget())
        resize(width(), std::min(Scaled(kFrameSize.height()), parentWidget()->height()));
    return XLoom::TXCustomFrame::event(event);
}

QToolButton* TXKVTShareFrm::Button(int index) const {
    // Null before InitializeFrame has made the bar, and null for an index out of range.
    return toolBar_ ? toolBar_->Buttons().value(index) : nullptr;
}

QString ShareAddress(const QString& path) {
    // The two are simply joined, so the path has to bring its own leading slash.
    return QLatin1String(kMakerSite) + path;
}

bool OpenShareLink(const QString& address) {
    // Only https addresses, in upper or lower case, reach the system's opener; anything else gives
    // false and opens nothing.
    if (!address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return false;
    XCore::TXKWSystem* system = XCore::KWSystem();
    return system && system->OpenDocument(address);
}

} // namespace XQV
