/*
 * A progress bar whose marquee hook asks it, through a callback, whether its style calls for the
 * marquee.
 */
#include "appframe/indicators/progress_bar.h"

namespace XLoom {

TXProgressBar::TXProgressBar(QWidget* parent)
    : QProgressBar(parent), marquee_(new TXMarqueeHook(this, [](const QProgressBar& bar) {
          return static_cast<const TXProgressBar&>(bar).Style() == TXProgressBarStyle::pbstMarquee;
      })) {}

void TXProgressBar::SetStyle(TXProgressBarStyle value) {
    if (style_ == value)
        return;
    style_ = value;
    // Follows the assignment because the hook's callback reads the style.
    marquee_->Restart();
}

} // namespace XLoom
