#include "appframe/forms/client_area.h"

#include "appframe/controls/align_layout.h"
#include "appframe/window/form_metrics.h"

namespace XLoom {

namespace {

const char* const kClientAreaName = "ClientArea";

void RealignForm(QWidget* form) {
    if (TXAlignLayout* layout = AlignLayoutOf(form))
        layout->Realign();
}

} // namespace

TXClientArea::TXClientArea(QWidget* form) : QWidget(form), TXControlProps(this) {
    setObjectName(QString::fromLatin1(kClientAreaName));
    new TXAlignLayout(this);
    if (!form->layout())
        new TXAlignLayout(form);
    SetAlign(alClient);
    RealignForm(form);
}

void TXClientArea::SetDesignSize(QSize designed) {
    SetAreaSize(Scaled(designed));
}

void TXClientArea::SetAreaSize(QSize size) {
    QWidget* form = parentWidget();
    form->resize(size.grownBy(form->contentsMargins()));
    RealignForm(form);
    // Where the form's size is held to other limits, the area still takes the size, so that
    // the anchors of the controls placed next are taken from it.
    if (this->size() != size)
        PlaceBounds(QRect(pos(), size));
}

void TXClientArea::PlaceBounds(const QRect& bounds) {
    TXControlProps::PlaceBounds(bounds);
    if (TXAlignLayout* layout = AlignLayoutOf(this))
        layout->Realign();
}

void TXClientArea::Place(TXControlProps* control, const QRect& designed, TXAnchors anchors) const {
    control->SetBounds(Scaled(designed));
    control->SetAnchors(anchors);
}

TXClientArea* ClientAreaOf(QWidget* form) {
    if (auto* area = form->findChild<TXClientArea*>(QString::fromLatin1(kClientAreaName),
                                                    Qt::FindDirectChildrenOnly))
        return area;
    return new TXClientArea(form);
}

} // namespace XLoom
