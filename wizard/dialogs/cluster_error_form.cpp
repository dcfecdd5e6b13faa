#include "wizard/dialogs/cluster_error_form.h"

#include "appframe/controls/button_painting.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/client_area.h"
#include "appframe/language/language.h"
#include "appframe/skin/skin_images.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "recovery/imaging/cluster_error_dialog.h"
#include "wizard/dialogs/cluster_error_texts.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace XQV {

X_DEFINE_CLASS(TXQVClusterErrorFrm)

using namespace XLoom;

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
    TXClientArea* client = ClientArea();
    client->SetDesignSize({320, 237});

    errorImage_ = MakeControl<TXImage>(this, client, QStringLiteral("ErrorImage"));
    errorImage_->SetBounds(Scaled(QRect(12, 16, kMessageIconSize, kMessageIconSize)));
    errorImage_->SetWantedSize(Scaled(kMessageIconSize));
    errorImage_->SetPosition(ipStretch);
    errorImage_->SetResample(true);
    errorImage_->SetImageCollection(SkinErrorImages());
    // The form's own background shows around the picture, whatever the skin paints there.
    errorImage_->SetBgColor(Qt::transparent);

    label1_ = MakeControl<TXLabel>(this, client, QStringLiteral("Label1"));
    label2_ = MakeControl<TXLabel>(this, client, QStringLiteral("Label2"));
    groupBox1_ = MakeControl<TXGroupBox>(this, client, QStringLiteral("GroupBox1"));
    ignoreBtn_ = MakeControl<TXRadioButton>(this, groupBox1_, QStringLiteral("IgnoreBtn"));
    skip1Btn_ = MakeControl<TXRadioButton>(this, groupBox1_, QStringLiteral("Skip1Btn"));
    skipNBtn_ = MakeControl<TXRadioButton>(this, groupBox1_, QStringLiteral("SkipNBtn"));
    finishBtn_ = MakeControl<TXRadioButton>(this, groupBox1_, QStringLiteral("FinishBtn"));
    ignoreBtn_->SetChecked(true);

    // The count stands in the blank of its answer's caption, inside the answer's rectangle.
    skipEdit_ = MakeControl<QLineEdit>(this, groupBox1_, QStringLiteral("SkipEdit"));
    skipEdit_->setText(QStringLiteral("10"));
    // Typing a count chooses skipping that many clusters.
    ConnectGuarded(skipEdit_.data(), &QLineEdit::textEdited, skipNBtn_,
                   [this] { skipNBtn_->SetChecked(true); });

    okBtn_ = MakeControl<TXButton>(this, client, QStringLiteral("OKBtn"));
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
    const int margin = Scaled(kFormMargin), top = Scaled(kLabelHeight), textLeft = Scaled(56);
    // The form widens for long cluster texts; the labels never overlap, whatever the font.
    const QFontMetrics labelMetrics(label1_->font());
    const int textWidth = std::max(labelMetrics.horizontalAdvance(label1_->Caption()),
                                   labelMetrics.horizontalAdvance(label2_->Caption()));
    const int width = std::max(Scaled(320), textLeft + textWidth + margin);
    const int line = std::max(Scaled(kLabelHeight), labelMetrics.height());
    label1_->SetBounds(QRect(textLeft, top, width - textLeft - margin, line));
    label2_->SetBounds(QRect(textLeft, top + line, width - textLeft - margin, line));
    const int boxTop = std::max(Scaled(64), top + 2 * line + top);
    // The answers start a line's distance below the box's caption, however tall its font.
    const int first = std::max(Scaled(24), QFontMetrics(groupBox1_->font()).height() + Scaled(14));
    const int editHeight = std::max(skipEdit_->sizeHint().height(), Scaled(kEditHeight));
    const int step = std::max(Scaled(28), editHeight + Scaled(4));
    const int buttonHeight = std::max(Scaled(kCheckHeight), ignoreBtn_->sizeHint().height());
    const int boxHeight = first + 3 * step + buttonHeight + Scaled(9);
    groupBox1_->SetBounds(QRect(margin, boxTop, width - 2 * margin, boxHeight));
    const int buttonLeft = Scaled(12), buttonWidth = width - 2 * margin - 2 * buttonLeft;
    int y = first;
    for (TXRadioButton* button :
         {ignoreBtn_.data(), skip1Btn_.data(), skipNBtn_.data(), finishBtn_.data()}) {
        // The answer holding the count is as high as its edit, around the same middle.
        const int height = button == skipNBtn_ ? std::max(buttonHeight, editHeight) : buttonHeight;
        button->SetBounds(QRect(buttonLeft, y - (height - buttonHeight) / 2, buttonWidth, height));
        y += step;
    }
    const QSize okSize = Scaled(kButtonSize);
    okBtn_->SetBounds(
        QRect(QPoint(width - margin - okSize.width(), boxTop + boxHeight + margin), okSize));
    ClientArea()->SetAreaSize(QSize(width, okBtn_->geometry().bottom() + 1 + margin));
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
    const int height = std::min(skipNBtn_->height(),
                                std::max(skipEdit_->sizeHint().height(), Scaled(kEditHeight)));
    skipEdit_->setGeometry(skipNBtn_->x() + left,
                           skipNBtn_->y() + (skipNBtn_->height() - height) / 2,
                           std::max(right - left, Scaled(32)), height);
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
