#pragma once
// The progress bar, which also runs as a marquee (its style, whatever its range) through
// the marquee hook it carries in every style.
#include "appframe/styles/marquee_hook.h"

#include <QProgressBar>

namespace XLoom {

enum class TXProgressBarStyle { pbstNormal, pbstMarquee };

class TXProgressBar : public QProgressBar {
public:
    explicit TXProgressBar(QWidget* parent = nullptr);

    TXProgressBarStyle Style() const { return style_; }
    void SetStyle(TXProgressBarStyle value);
    int MarqueeStep() const { return marquee_->Step(); }
    bool MarqueeRunning() const { return marquee_->Running(); }
    void Tick() { marquee_->Tick(); }

private:
    TXProgressBarStyle style_ = TXProgressBarStyle::pbstNormal;
    TXMarqueeHook* marquee_;
};

} // namespace XLoom
