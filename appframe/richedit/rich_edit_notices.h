#pragma once
// The notices a rich edit sends the subscribers of its skin: a change of its text, the clipboard
// operations (before and after each), its painting and a context-menu request. Each notice
// carries the rich edit.
#include "core/messaging/aspects.h"

#include <QPoint>

namespace XLoom {

class TXCustomRichEdit;

class TXRichEditAspect : public XCore::TXCustomAspect {
    X_OBJECT(TXRichEditAspect, XCore::TXCustomAspect)
public:
    explicit TXRichEditAspect(TXCustomRichEdit* richEdit = nullptr) : RichEdit(richEdit) {}
    TXCustomRichEdit* RichEdit;
};

#define X_RICH_EDIT_NOTICE(Self)                                                                   \
    class Self : public TXRichEditAspect {                                                         \
        X_OBJECT(Self, TXRichEditAspect)                                                           \
    public:                                                                                        \
        using TXRichEditAspect::TXRichEditAspect;                                                  \
    };

X_RICH_EDIT_NOTICE(TXRichEditChangedAspect)
X_RICH_EDIT_NOTICE(TXBeforeClipboardCutAspect)
X_RICH_EDIT_NOTICE(TXAfterClipboardCutAspect)
X_RICH_EDIT_NOTICE(TXBeforeClipboardCopyAspect)
X_RICH_EDIT_NOTICE(TXAfterClipboardCopyAspect)
X_RICH_EDIT_NOTICE(TXBeforeClipboardPasteAspect)
X_RICH_EDIT_NOTICE(TXAfterClipboardPasteAspect)
X_RICH_EDIT_NOTICE(TXPaintAspect)

#undef X_RICH_EDIT_NOTICE

class TXContextPopUpAspect : public TXRichEditAspect {
    X_OBJECT(TXContextPopUpAspect, TXRichEditAspect)
public:
    explicit TXContextPopUpAspect(TXCustomRichEdit* richEdit = nullptr, QPoint mousePos = {})
        : TXRichEditAspect(richEdit), MousePos(mousePos) {}
    QPoint MousePos; // in the control's coordinates
};

} // namespace XLoom
