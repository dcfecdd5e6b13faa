#pragma once
// The marquee of progress bars: a chunk a tenth of the bar long that crosses the bar in ten
// steps of 200 ms, for work whose length is not known. The hook rides on a bar (any
// QProgressBar: the project's style gives one to every bar it polishes), paints its chunk
// while the bar is a marquee and runs its timer only while the bar is shown.
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>

class QProgressBar;

namespace XLoom {

constexpr int MarqueeSteps = 10;
constexpr int MarqueeInterval = 200; // ms

// The chunk of a marquee bar of the control rectangle Control at Step (0 to 9): the bar is
// the control less one pixel each side; the chunk is round(a tenth) of its length; a
// horizontal chunk's left edge is Step lengths from the control's left edge, a vertical one
// rises from the bar's bottom by Step lengths.
QRect MarqueeChunk(const QRect& control, Qt::Orientation orientation, int step);
// The step after Step: back to 0 after the last.
inline int NextMarqueeStep(int step) {
    return (step + 1) % MarqueeSteps;
}

class TXMarqueeHook : public QObject {
public:
    // Whether a bar runs as a marquee; a plain bar does while it has no range (Qt's busy bar).
    using Predicate = std::function<bool(const QProgressBar&)>;

    // Rides on Bar (which owns it) and watches its events.
    explicit TXMarqueeHook(QProgressBar* bar, Predicate isMarquee = {});
    // The hook Bar carries, nullptr when none.
    static TXMarqueeHook* Of(const QProgressBar* bar);
    // Gives Bar a hook of Qt's busy bars unless it carries one; Detach takes away only a
    // hook that Attach gave.
    static void Attach(QProgressBar* bar);
    static void Detach(QProgressBar* bar);

    int Step() const { return step_; }
    bool Running() const { return timer_.isActive(); }
    bool IsMarquee() const;
    // The bar became a marquee or stopped being one: the timer follows, the step restarts.
    void Restart();
    // One tick: the chunk moves on one step and the bar repaints; a bar that is hidden or no
    // longer a marquee stops the timer instead.
    void Tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint();

    QProgressBar* bar_;
    Predicate isMarquee_;
    int step_ = 0;
    QTimer timer_;
    bool attached_ = false;
};

} // namespace XLoom
