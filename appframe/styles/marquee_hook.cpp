/*
 * Animates a progress bar of unknown length by riding on it as a child object and event filter.
 * Show, hide and paint events start and stop the timer; each tick moves the step on and asks for a
 * repaint, and the paint event is then answered here in place of the bar's own painting. The
 * predicate is asked anew each time, so a bar can enter or leave the marquee without telling the
 * hook.
 */
#include "appframe/styles/marquee_hook.h"

#include <QEvent>
#include <QProgressBar>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include <cmath>

namespace XLoom {

namespace {

const char* const kHookName = "MarqueeHook";

bool IsBusyBar(const QProgressBar& bar) {
    return bar.minimum() == 0 && bar.maximum() == 0;
}

} // namespace

// A horizontal control of 202 x 20 at 0,0 has a bar 200 wide and a chunk of 20, so step 3 starts
// at x = 60. A vertical one of 20 x 102 has a chunk of 10: step 0 covers rows 91 to 100 and step 9
// rows 1 to 10. QRect::bottom() is the last row inside, hence the + 1.
QRect MarqueeChunk(const QRect& control, Qt::Orientation orientation, int step) {
    const QRect bar = control.adjusted(1, 1, -1, -1);
    if (orientation == Qt::Horizontal) {
        const int length = static_cast<int>(std::lround(bar.width() * 0.1));
        return {control.left() + step * length, bar.top(), length, bar.height()};
    }
    const int length = static_cast<int>(std::lround(bar.height() * 0.1));
    return {bar.left(), bar.bottom() + 1 - length - step * length, bar.width(), length};
}

TXMarqueeHook::TXMarqueeHook(QProgressBar* bar, Predicate isMarquee)
    : QObject(bar), bar_(bar), isMarquee_(isMarquee ? std::move(isMarquee) : IsBusyBar) {
    // Of finds the hook by this name. The class has no Q_OBJECT, so findChild cannot tell it from
    // other QObject children by type.
    setObjectName(QLatin1String(kHookName));
    timer_.setInterval(MarqueeInterval);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    bar->installEventFilter(this);
    // The bar may already be on screen, in which case no Show event would come to start the timer.
    Restart();
}

TXMarqueeHook* TXMarqueeHook::Of(const QProgressBar* bar) {
    return bar ? bar->findChild<TXMarqueeHook*>(QLatin1String(kHookName),
                                                Qt::FindDirectChildrenOnly)
               : nullptr;
}

bool TXMarqueeHook::IsMarquee() const {
    return isMarquee_(*bar_);
}

void TXMarqueeHook::Restart() {
    step_ = 0;
    if (IsMarquee() && bar_->isVisible())
        timer_.start();
    else
        timer_.stop();
    bar_->update();
}

void TXMarqueeHook::Tick() {
    if (!IsMarquee() || !bar_->isVisible()) {
        timer_.stop();
        return;
    }
    step_ = NextMarqueeStep(step_);
    bar_->update();
}

// Returning true for a paint keeps the bar's own paintEvent from running; the other events are
// only observed and pass on to the bar.
bool TXMarqueeHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched != bar_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (IsMarquee())
            timer_.start();
        return false;
    case QEvent::Hide:
        timer_.stop();
        return false;
    case QEvent::Paint:
        if (!IsMarquee())
            return false;
        // A plain bar tells nothing when it loses its range: its next painting starts the
        // marquee.
        if (!timer_.isActive() && bar_->isVisible())
            timer_.start();
        paint();
        return true;
    default:
        return false;
    }
}

void TXMarqueeHook::paint() {
    QStylePainter painter(bar_);
    QStyleOptionProgressBar option;
    option.initFrom(bar_);
    if (bar_->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.textVisible = false;
    // A range of 0 to 1 is used because styles take 0 to 0 as Qt's busy bar and may draw their own
    // animation. Progress 0 goes with the groove, and progress 1 below fills the whole chunk
    // rectangle.
    option.minimum = 0;
    option.maximum = 1;
    option.progress = 0;
    painter.drawControl(QStyle::CE_ProgressBarGroove, option);
    // The chunk is drawn as a full bar of its own size, kept inside the groove.
    painter.setClipRect(bar_->rect().adjusted(1, 1, -1, -1));
    option.rect = MarqueeChunk(bar_->rect(), bar_->orientation(), step_);
    option.progress = 1;
    painter.drawControl(QStyle::CE_ProgressBarContents, option);
}

// The flag sets this hook apart from one constructed directly, perhaps with its own predicate,
// which Detach must leave in place.
void TXMarqueeHook::Attach(QProgressBar* bar) {
    if (bar && !Of(bar))
        (new TXMarqueeHook(bar))->attached_ = true;
}

void TXMarqueeHook::Detach(QProgressBar* bar) {
    if (TXMarqueeHook* hook = Of(bar); hook && hook->attached_) {
        bar->removeEventFilter(hook);
        delete hook;
        bar->update();
    }
}

} // namespace XLoom
