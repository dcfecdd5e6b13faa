/*
 * Lays out and paints the wizard's header strip. Each resize refits the caption, rebuilds the
 * background image from the two pictures and picks the caption's colour; painting then only copies
 * the stored image. A new caption takes the same fitting path, which ends by placing the progress
 * bar, since the bar starts to the right of the caption. The caption is measured at full size each
 * time, so one that was shrunk grows back when there is room.
 */
#include "appframe/wizard/wiz_top_panel.h"

#include "appframe/controls/labels.h"
#include "appframe/images/graphics_stock.h"
#include "appframe/images/image_drawing.h"
#include "appframe/indicators/progress_bar.h"
#include "core/files/screen_metrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace XLoom {

namespace {

constexpr int kProgressLeft = 220;
constexpr int kProgressTop = 21;
constexpr int kProgressHeight = 17;
constexpr int kProgressRightGap = 8;
// Between a long caption and the bar.
constexpr int kCaptionGap = 12;
// The caption's place and font size, and the least size a long caption is drawn at.
constexpr QPoint kCaptionPlace(12, 16);
constexpr int kCaptionSize = 21;
constexpr int kLeastCaptionSize = 14;

// Width on screen, rounded down: a picture 125 wide at 120 pixels per inch gives 125 * 120 / 96 =
// 156. A missing picture counts as 0.
int ScaledWidth(const XMedia::TXImageObject* picture, int pixelsPerInch) {
    return picture ? picture->Width() * pixelsPerInch / 96 : 0;
}

} // namespace

int FittedCaptionSize(int fullWidth, int room, int fullSize, int minSize) {
    if (fullWidth <= room || fullWidth <= 0)
        return fullSize;
    // With fullWidth 400, room 300 and sizes 21 and 14 this gives 21 * 300 / 400 = 15; with room
    // 200 it would give 10, so 14 is returned. A negative room counts as 0, and the 64-bit product
    // cannot overflow.
    return std::max(minSize, int(int64_t(fullSize) * std::max(room, 0) / fullWidth));
}

QImage BuildWizardHeaderBackground(QSize size, const XMedia::TXImageObject* tile,
                                   const XMedia::TXImageObject* top, const QColor& color,
                                   int pixelsPerInch) {
    if (!tile && !top)
        return {};
    QImage background(size, QImage::Format_ARGB32);
    background.fill(color);
    QPainter painter(&background);
    const int height = size.height();
    // x is the left edge of what is drawn so far. For a strip 1000 wide, a top picture of 300 and
    // a tile of 200, it falls to 700, the tiles start at 500, 300, 100 and -100, and the last one
    // loses its left half.
    int x = size.width();
    if (top) {
        const int width = ScaledWidth(top, pixelsPerInch);
        XMedia::DrawImageObjectStretched(painter, QRect(x - width, 0, width, height), top,
                                         XMedia::LanczosKernel3());
        x -= width;
    }
    // A tile without width would never move leftwards.
    const int tileWidth = ScaledWidth(tile, pixelsPerInch);
    if (tile && tileWidth >= 1)
        for (; x > 0; x -= tileWidth)
            XMedia::DrawImageObjectStretched(painter, QRect(x - tileWidth, 0, tileWidth, height),
                                             tile, XMedia::LanczosKernel3());
    return background;
}

TXWizTopPanel::TXWizTopPanel(QWidget* parent) : QWidget(parent), TXControlProps(this) {
    setObjectName(QStringLiteral("WizTopPanel"));
    setAutoFillBackground(true);
    label_ = host::Construct<TXEffectLabel>(nullptr, this);
    label_->setObjectName(QStringLiteral("SubLabel"));
    label_->move(kCaptionPlace);
    QFont font(QStringLiteral("Verdana"));
    font.setBold(true);
    font.setPixelSize(kCaptionSize);
    label_->setFont(font);
    label_->SetFontColor(Qt::white);
    label_->SetShadowColor(host::TColor(0x000000));
    label_->SetShadowDistance(1);
    progress_ = new TXProgressBar(this);
    progress_->setObjectName(QStringLiteral("SubProgress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->hide();
    resize(480, 60);
    SetAlign(alTop);
    // Needs both children and the width set just above.
    placeProgress();
}

// The bar starts at 220 until the caption's right edge plus the gap passes that. A caption ending
// at 300 puts it at 312, and a panel 480 wide at 96 pixels per inch leaves 480 - 312 - 8 = 160 for
// it. In a very narrow panel the width stops at 0.
void TXWizTopPanel::placeProgress() {
    const int ppi = XCore::ScreenMetrics().PixelsPerInchX;
    // A long caption keeps the bar at its right, so the bar never covers its words.
    const int left = std::max(kProgressLeft, label_->geometry().right() + 1 + kCaptionGap);
    progress_->setGeometry(left, kProgressTop,
                           std::max(0, width() - left - kProgressRightGap * ppi / 96),
                           kProgressHeight);
}

QString TXWizTopPanel::PageCaption() const {
    return label_->Caption();
}

void TXWizTopPanel::SetPageCaption(const QString& value) {
    label_->SetCaption(value);
    fitCaption();
}

// Must run after each change of text or width.
void TXWizTopPanel::fitCaption() {
    QFont full = label_->font();
    full.setPixelSize(kCaptionSize);
    const QFontMetrics fullMetrics(full);
    const int pictured =
        TopPicture ? ScaledWidth(TopPicture, XCore::ScreenMetrics().PixelsPerInchX) / 3 : 0;
    // For a panel 480 wide and a top picture 300 wide on screen, the caption gets 480 - 12 - 100 -
    // 12 = 356 pixels.
    const int room = width() - kCaptionPlace.x() - pictured - kCaptionGap;
    QFont font = full;
    font.setPixelSize(FittedCaptionSize(fullMetrics.horizontalAdvance(label_->Caption()), room,
                                        kCaptionSize, kLeastCaptionSize));
    // The font is set only when it differs, which spares the label needless font changes during a
    // resize.
    if (font != label_->font())
        label_->setFont(font);
    label_->adjustSize();
    // A smaller caption stands around the same middle.
    const int shift = (fullMetrics.height() - QFontMetrics(font).height()) / 2;
    label_->move(kCaptionPlace.x(), kCaptionPlace.y() + shift);
    // Comes last because it reads the label's final geometry.
    placeProgress();
}

// Asks for the bar's own hidden flag, since isVisible would also be false while the window itself
// is not shown.
bool TXWizTopPanel::ShowProgress() const {
    return !progress_->isHidden();
}

void TXWizTopPanel::SetShowProgress(bool value) {
    progress_->setVisible(value);
}

int TXWizTopPanel::Progress() const {
    return progress_->value();
}

void TXWizTopPanel::SetProgress(int value) {
    progress_->setValue(value);
}

void TXWizTopPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int ppi = XCore::ScreenMetrics().PixelsPerInchX;
    fitCaption();
    QImage background = BuildWizardHeaderBackground(size(), TilePicture, TopPicture,
                                                    palette().color(backgroundRole()), ppi);
    // A null result leaves the stored background as it was, and the colour choice below goes by
    // the stored one.
    if (!background.isNull())
        background_ = background;
    // White shadowed text stands out on the skin's pictures; on the plain panel colour it
    // would barely show, so the caption then takes the window text colour.
    const bool pictured = !background_.isNull();
    label_->SetFontColor(pictured ? QColor(Qt::white) : QColor());
    label_->SetShadowDistance(pictured ? 1 : 0);
    update();
}

void TXWizTopPanel::paintEvent(QPaintEvent*) {
    // Without pictures the strip shows the palette colour that autoFillBackground has already
    // painted.
    if (background_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

void TXWizTopPanel::ShowPage(const QString& caption, bool showProgress) {
    if (ShowProgress())
        SetProgress(0);
    // The caption is fitted first, so the bar is already in its new place when it is shown.
    SetPageCaption(caption);
    SetShowProgress(showProgress);
}

} // namespace XLoom
