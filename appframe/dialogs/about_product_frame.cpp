/*
 * Builds the group box, the icon and the composer that writes text beside it. Bounds are given at
 * 96 dots per inch, and the about window calls Scale once the frame is made.
 */
#include "appframe/dialogs/about_product_frame.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/panels.h"
#include "appframe/window/control_maker.h"
#include "core/files/screen_metrics.h"

namespace XLoom {

X_DEFINE_CLASS(TXAboutProductFrm)

void TXAboutProductFrm::InitializeFrame() {
    TXCustomFrame::InitializeFrame();
    new TXAlignLayout(this);
    resize(360, 80);
    SetConstraints({0, 80, 0, 0});
    SetPadding({6, 6, 6, 3});

    GroupBox1 = MakeControl<TXGroupBox>(this, this, QStringLiteral("GroupBox1"));
    GroupBox1->SetFrameStyle(xfsGroupBox);
    GroupBox1->SetAlign(alClient);

    ProgramIcon = MakeControl<TXContainedImage>(this, GroupBox1, QStringLiteral("ProgramIcon"));
    ProgramIcon->SetPosition(ipDefault);
    ProgramIcon->SetResample(false);
    ProgramIcon->SetBevelStyle(bvNone);
    ProgramIcon->SetImageBevelStyle(bvNone);
    ProgramIcon->SetBounds(QRect(12, 20, 32, 32));

    ProductComposer = host::Construct<TXComposer>(this);
    // The icon ends at 12 + 32 = 44, so text from 66 leaves a gap of 22. This origin is scaled
    // here because it is handed to the composer, not set as a control's bounds.
    ProductComposer->BeginCompose(GroupBox1, QPoint(XCore::ScaleDPI(66), XCore::ScaleDPI(15)), 1);
    AlignLayoutOf(this)->Realign();
}

} // namespace XLoom
