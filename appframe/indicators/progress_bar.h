#pragma once
// The progress bar, which also runs as a marquee: a chunk a tenth of the bar long that
// crosses the bar in ten steps of 200 ms, for work whose length is not known. The timer runs
// only while the bar is shown.
#include <QProgressBar>
#include <QTimer>

namespace XLoom {

enum class TXProgressBarStyle { pbstNormal, pbstMarquee };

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

class TXProgressBar : public QProgressBar {
public:
    explicit TXProgressBar(QWidget* parent = nullptr);

    TXProgressBarStyle Style() const { return style_; }
    void SetStyle(TXProgressBarStyle value);
    int MarqueeStep() const { return step_; }
    bool MarqueeRunning() const { return timer_.isActive(); }
    // One tick of the marquee: the chunk moves on one step and the bar repaints; a bar that
    // is hidden or no longer a marquee stops the timer instead.
    void Tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TXProgressBarStyle style_ = TXProgressBarStyle::pbstNormal;
    int step_ = 0;
    QTimer timer_;
};

} // namespace XLoom
