/*
 * Runs the stored factory, parents the new control to the container, places it at the pen and
 * moves the pen right by its width.
 */
#include "appframe/controls/composable_frame.h"

#include "appframe/controls/control_props.h"

#include <QWidget>

namespace XLoom {

QWidget* TXComposableFrame::CreateItemControl(IXComposer&, QWidget* parent, const QString&,
                                              QPoint& pos) const {
    QWidget* control = factory_ ? factory_() : nullptr;
    if (!control)
        return nullptr;
    control->setParent(parent);
    if (TXControlProps* props = ControlPropsOf(control))
        props->SetBounds(QRect(pos, control->size()));
    else
        control->move(pos);
    control->show();
    // Read after placing, because SetBounds may have limited the width.
    pos.rx() += control->width();
    return control;
}

} // namespace XLoom
