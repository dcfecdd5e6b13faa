#pragma once
// Finding the form a widget or a component belongs to.
class QWidget;

namespace host {
class Component;
}

namespace XLoom {

// True for the widgets that are forms (dialogs and main windows).
bool IsForm(const QWidget* widget);
// The form that holds Control (a form is its own); nullptr when it stands on none.
QWidget* FindParentForm(QWidget* control);
// Walks the owners of Component to the first widget and gives its form; nullptr when no
// owner is a widget.
QWidget* FindOwnerForm(host::Component* component);

} // namespace XLoom
