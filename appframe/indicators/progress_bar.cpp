#include "appframe/indicators/progress_bar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include <cmath>

namespace XLoom {

QRect MarqueeChunk(const QRect& control, Qt::Orientation orientation, int step) {
    const QRect bar = control.adjusted(1, 1, -1, -1);
    if (orientation == Qt::Horizontal) {
        const int length = static_cast<int>(std::lround(bar.width() * 0.1));
        return {control.left() + step * length, bar.top(), length, bar.height()};
    }
    const int length = static_cast<int>(std::lround(bar.height() * 0.1));
    return {bar.left(), bar.bottom() + 1 - length - step * length, bar.width(), length};
}

TXProgressBar::TXProgressBar(QWidget* parent) : QProgressBar(parent) {
    timer_.setInterval(MarqueeInterval);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TXProgressBar::SetStyle(TXProgressBarStyle value) {
    if (style_ == value)
        return;
    style_ = value;
    step_ = 0;
    if (style_ == TXProgressBarStyle::pbstMarquee && isVisible())
        timer_.start();
    else
        timer_.stop();
    update();
}

void TXProgressBar::Tick() {
    if (style_ != TXProgressBarStyle::pbstMarquee || !isVisible()) {
        timer_.stop();
        return;
    }
    step_ = NextMarqueeStep(step_);
    update();
}

void TXProgressBar::showEvent(QShowEvent* event) {
    QProgressBar::showEvent(event);
    if (style_ == TXProgressBarStyle::pbstMarquee)
        timer_.start();
}

void TXProgressBar::hideEvent(QHideEvent* event) {
    timer_.stop();
    QProgressBar::hideEvent(event);
}

void TXProgressBar::paintEvent(QPaintEvent* event) {
    if (style_ != TXProgressBarStyle::pbstMarquee) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.textVisible = false;
    painter.drawControl(QStyle::CE_ProgressBarGroove, option);
    // The chunk is drawn as a full bar of its own size, kept inside the groove.
    const QRect chunk = MarqueeChunk(rect(), orientation(), step_);
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    option.rect = chunk;
    option.minimum = 0;
    option.maximum = 1;
    option.progress = 1;
    painter.drawControl(QStyle::CE_ProgressBarContents, option);
}

} // namespace XLoom
