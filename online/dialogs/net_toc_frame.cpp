#include "online/dialogs/net_toc_frame.h"

#include "appframe/controls/align_layout.h"
#include "appframe/window/control_maker.h"
#include "online/panels/toc_panels.h"

namespace XLoom {

X_DEFINE_CLASS(TXNetTocFre)

namespace {

// The frame and its box, at 96 dots per inch.
constexpr QSize kFrameSize(500, 362);
constexpr QRect kBoxBounds(6, 6, 488, 350);

} // namespace

void TXNetTocFre::InitializeFrame() {
    TXCustomFrame::InitializeFrame();
    if (!layout())
        new TXAlignLayout(this);
    resize(kFrameSize);
    tocBox_ = MakeControl<TXINetTocPanelsBox>(this, this, QStringLiteral("TocBox"));
    tocBox_->SetBounds(kBoxBounds);
    tocBox_->SetAnchors(akLeft | akTop | akRight | akBottom);
    tocBox_->SetColor(Qt::white);
    TXINetTocPanels* groups = tocBox_->Groups();
    groups->SetColumns(0);
    groups->SetFullWidth(true);
    groups->MultiSelect = false;
    groups->Themed = false;
    groups->LinkAlign = talText;
}

} // namespace XLoom
