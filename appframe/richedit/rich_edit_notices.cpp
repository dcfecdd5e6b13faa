/*
 * Gives each notice class declared in the header its X_DEFINE_CLASS entry, the counterpart of the
 * X_OBJECT line in that class's declaration.
 */
#include "appframe/richedit/rich_edit_notices.h"

namespace XLoom {

X_DEFINE_CLASS(TXRichEditAspect)
X_DEFINE_CLASS(TXRichEditChangedAspect)
X_DEFINE_CLASS(TXBeforeClipboardCutAspect)
X_DEFINE_CLASS(TXAfterClipboardCutAspect)
X_DEFINE_CLASS(TXBeforeClipboardCopyAspect)
X_DEFINE_CLASS(TXAfterClipboardCopyAspect)
X_DEFINE_CLASS(TXBeforeClipboardPasteAspect)
X_DEFINE_CLASS(TXAfterClipboardPasteAspect)
X_DEFINE_CLASS(TXPaintAspect)
X_DEFINE_CLASS(TXContextPopUpAspect)

} // namespace XLoom
