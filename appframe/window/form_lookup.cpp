/*
 * Finds a form by climbing widget parents, or component owners up to the first widget and then its
 * parents.
 */
#include "appframe/window/form_lookup.h"

#include "host/component.h"

#include <QDialog>
#include <QMainWindow>
#include <QWidget>

namespace XLoom {

bool IsForm(const QWidget* widget) {
    return qobject_cast<const QDialog*>(widget) || qobject_cast<const QMainWindow*>(widget);
}

QWidget* FindParentForm(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget())
        if (IsForm(w))
            return w;
    return nullptr;
}

QWidget* FindOwnerForm(host::Component* component) {
    // The first owner that is a widget decides, even when no form holds it.
    for (host::Component* c = component ? component->Owner() : nullptr; c; c = c->Owner())
        if (auto* w = dynamic_cast<QWidget*>(c))
            return FindParentForm(w);
    return nullptr;
}

} // namespace XLoom
