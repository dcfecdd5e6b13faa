#pragma once
// The data exchange between a dialog (or the wizard) and the frames it shows: "init" fills a
// frame from the data, "update" writes the frame's input back. The page forms are sent when
// a single page is entered or left; they descend from the plain forms so that a frame
// subscribed for the plain ones hears both.
#include "core/messaging/aspects.h"

namespace XLoom {

X_PLAIN_ASPECT(TXDialogInitDataAspect, XCore::TXCustomAspect)
X_PLAIN_ASPECT(TXDialogUpdateDataAspect, XCore::TXCustomAspect)
X_PLAIN_ASPECT(TXDialogInitPageDataAspect, TXDialogInitDataAspect)
X_PLAIN_ASPECT(TXDialogUpdatePageDataAspect, TXDialogUpdateDataAspect)

} // namespace XLoom
