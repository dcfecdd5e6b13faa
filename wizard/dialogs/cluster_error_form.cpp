#include "wizard/dialogs/cluster_error_form.h"

#include "appframe/controls/button_painting.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/language/language.h"
#include "appframe/skin/skin_images.h"
#include "core/files/screen_metrics.h"
#include "recovery/imaging/cluster_error_dialog.h"
#include "wizard/dialogs/cluster_error_texts.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QVBoxLayout>

namespace XQV {

X_DEFINE_CLASS(TXQVClusterErrorFrm)

using namespace XLoom;
using XCore::ScaleDPI;

namespace {

QRect Scaled(int left, int top, int width, int height) {
    return QRect(ScaleDPI(left), ScaleDPI(top), ScaleDPI(width), ScaleDPI(height));
}

template <typename T> T* Make(TXWinForm* form, QWidget* parent) {
    T* control = host::Construct<T>(static_cast<host::Component*>(form), parent);
    control->show();
    return control;
}

} // namespace

TXImage* TXQVClusterErrorFrm::ErrorImage() const {
    return errorImage_.data();
}

TXLabel* TXQVClusterErrorFrm::Label1() const {
    return label1_.data();
}

TXLabel* TXQVClusterErrorFrm::Label2() const {
    return label2_.data();
}

TXGroupBox* TXQVClusterErrorFrm::GroupBox1() const {
    return groupBox1_.data();
}

TXRadioButton* TXQVClusterErrorFrm::IgnoreBtn() const {
    return ignoreBtn_.data();
}

TXRadioButton* TXQVClusterErrorFrm::Skip1Btn() const {
    return skip1Btn_.data();
}

TXRadioButton* TXQVClusterErrorFrm::SkipNBtn() const {
    return skipNBtn_.data();
}

TXRadioButton* TXQVClusterErrorFrm::FinishBtn() const {
    return finishBtn_.data();
}

QLineEdit* TXQVClusterErrorFrm::SkipEdit() const {
    return skipEdit_.data();
}

TXButton* TXQVClusterErrorFrm::OKBtn() const {
    return okBtn_.data();
}

void TXQVClusterErrorFrm::InitializeForm() {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    setWindowTitle(QString());
    SetClientSize(QSize(ScaleDPI(320), ScaleDPI(237)));
    // The controls stand on a page that fills the client area, so that a skin's painted
    // caption and border push them along instead of covering them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientPage"));
    layout->addWidget(client);

    errorImage_ = Make<TXImage>(this, client);
    errorImage_->SetName(QStringLiteral("ErrorImage"));
    errorImage_->SetBounds(Scaled(12, 16, 32, 32));
    errorImage_->SetWantedSize(ScaleDPI(32));
    errorImage_->SetPosition(ipStretch);
    errorImage_->SetResample(true);
    errorImage_->SetImageCollection(SkinErrorImages());
    // The form's own background shows around the picture, whatever the skin paints there.
    errorImage_->SetBgColor(Qt::transparent);

    label1_ = Make<TXLabel>(this, client);
    label1_->SetName(QStringLiteral("Label1"));
    label1_->SetBounds(Scaled(56, 16, 256, 16));
    label2_ = Make<TXLabel>(this, client);
    label2_->SetName(QStringLiteral("Label2"));
    label2_->SetBounds(Scaled(56, 32, 256, 16));

    groupBox1_ = Make<TXGroupBox>(this, client);
    groupBox1_->SetName(QStringLiteral("GroupBox1"));
    groupBox1_->SetBounds(Scaled(8, 64, 304, 134));
    const auto radio = [this](const char* name, int top) {
        auto* button = Make<TXRadioButton>(this, groupBox1_);
        button->setObjectName(QString::fromLatin1(name));
        button->SetBounds(Scaled(12, top, 280, 17));
        return button;
    };
    ignoreBtn_ = radio("IgnoreBtn", 24);
    skip1Btn_ = radio("Skip1Btn", 52);
    skipNBtn_ = radio("SkipNBtn", 80);
    finishBtn_ = radio("FinishBtn", 108);
    ignoreBtn_->SetChecked(true);

    skipEdit_ = new QLineEdit(groupBox1_);
    skipEdit_->setObjectName(QStringLiteral("SkipEdit"));
    skipEdit_->setGeometry(Scaled(76, 78, 81, 21));
    skipEdit_->setText(QStringLiteral("10"));
    skipEdit_->show();
    // Typing a count chooses skipping that many clusters.
    connect(skipEdit_, &QLineEdit::textEdited, skipNBtn_, [this] { skipNBtn_->SetChecked(true); });

    okBtn_ = Make<TXButton>(this, client);
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    okBtn_->SetBounds(Scaled(237, 206, 75, 23));
    okBtn_->SetModalResult(1);
    okBtn_->SetDefault(true);
    Arrange();
}

void TXQVClusterErrorFrm::InitializeLg() {
    if (!groupBox1_)
        return;
    groupBox1_->SetCaption(LgText(ctChoose));
    skip1Btn_->SetCaption(LgText(ctSkipCluster));
    skipNBtn_->SetCaption(LgText(ctSkipClusters));
    ignoreBtn_->SetCaption(LgText(ctIgnoreAll) + QStringLiteral(" (") + LgText(ctRecommended) +
                           QLatin1Char(')'));
    finishBtn_->SetCaption(LgText(ctStop));
    okBtn_->SetCaption(LgText(ctOK));
    Arrange();
}

void TXQVClusterErrorFrm::Arrange() {
    if (!okBtn_)
        return;
    const int s8 = ScaleDPI(8), s16 = ScaleDPI(16), s56 = ScaleDPI(56);
    // The form widens for long cluster texts; the labels never overlap, whatever the font.
    const QFontMetrics labelMetrics(label1_->font());
    const int textWidth = std::max(labelMetrics.horizontalAdvance(label1_->Caption()),
                                   labelMetrics.horizontalAdvance(label2_->Caption()));
    const int width = std::max(ScaleDPI(320), s56 + textWidth + s8);
    const int line = std::max(s16, labelMetrics.height());
    label1_->SetBounds(QRect(s56, s16, width - s56 - s8, line));
    label2_->SetBounds(QRect(s56, s16 + line, width - s56 - s8, line));
    const int boxTop = std::max(ScaleDPI(64), s16 + 2 * line + s16);
    // The answers start a line's distance below the box's caption, however tall its font.
    const int first =
        std::max(ScaleDPI(24), QFontMetrics(groupBox1_->font()).height() + ScaleDPI(14));
    const int step = std::max(ScaleDPI(28), skipEdit_->sizeHint().height() + ScaleDPI(4));
    const int buttonHeight = std::max(ScaleDPI(17), ignoreBtn_->sizeHint().height());
    const int boxHeight = first + 3 * step + buttonHeight + ScaleDPI(9);
    groupBox1_->SetBounds(QRect(s8, boxTop, width - 2 * s8, boxHeight));
    int top = first;
    for (TXRadioButton* button :
         {ignoreBtn_.data(), skip1Btn_.data(), skipNBtn_.data(), finishBtn_.data()}) {
        button->SetBounds(QRect(ScaleDPI(12), top, width - 2 * s8 - ScaleDPI(24), buttonHeight));
        top += step;
    }
    okBtn_->SetBounds(
        QRect(width - s8 - ScaleDPI(75), boxTop + boxHeight + s8, ScaleDPI(75), ScaleDPI(23)));
    SetClientSize(QSize(width, okBtn_->geometry().bottom() + 1 + s8));
    placeSkipEdit();
}

void TXQVClusterErrorFrm::placeSkipEdit() {
    if (!skipNBtn_ || !skipEdit_)
        return;
    // The blank is the first run of two or more spaces; the edit keeps one space's distance
    // from the words on either side of it.
    const QString caption = skipNBtn_->Caption();
    const int start = caption.indexOf(QStringLiteral("  "));
    if (start < 0)
        return;
    int end = start;
    while (end < caption.size() && caption[end] == QLatin1Char(' '))
        ++end;
    const QFontMetrics metrics(skipNBtn_->font());
    const int textLeft = CheckCaptionRect(metrics, caption, skipNBtn_->size(), false, false).left();
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    const int left = textLeft + metrics.horizontalAdvance(caption.left(start)) + space;
    const int right = textLeft + metrics.horizontalAdvance(caption.left(end)) - space;
    const int height = std::max(skipEdit_->sizeHint().height(), ScaleDPI(21));
    skipEdit_->setGeometry(skipNBtn_->x() + left,
                           skipNBtn_->y() + (skipNBtn_->height() - height) / 2,
                           std::max(right - left, ScaleDPI(32)), height);
    skipEdit_->raise();
}

uint8_t TXQVClusterErrorFrm::CheckedChoice() const {
    if (skip1Btn_ && skip1Btn_->Checked())
        return cecSkipCluster;
    if (skipNBtn_ && skipNBtn_->Checked())
        return cecSkipClusters;
    if (finishBtn_ && finishBtn_->Checked())
        return cecStop;
    return cecIgnoreAll;
}

void TXQVClusterErrorFrm::CheckChoice(uint8_t choice) {
    TXRadioButton* button = choice == cecSkipCluster    ? skip1Btn_.data()
                            : choice == cecSkipClusters ? skipNBtn_.data()
                            : choice == cecStop         ? finishBtn_.data()
                                                        : ignoreBtn_.data();
    button->SetChecked(true);
    // The keyboard starts at the answer given last.
    button->setFocus();
}

} // namespace XQV
