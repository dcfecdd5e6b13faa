#pragma once
// The one maker of controls for forms, frames and pages. A control of the program (a
// component) is made through its factory with the form as owner, which frees it; a plain Qt
// widget is made with its parent as owner. Either way the control gets Name as its object
// name (and as its component name), stands inside Parent and is shown with it.
#include "host/component.h"
#include "host/object.h"

#include <QString>
#include <QWidget>

#include <type_traits>

namespace XLoom {

template <typename T>
T* MakeControl([[maybe_unused]] host::Component* owner, QWidget* parent, const QString& name) {
    T* control = nullptr;
    if constexpr (std::is_base_of_v<host::Component, T>) {
        control = host::Construct<T>(owner, parent);
        control->SetName(name);
    } else {
        control = new T(parent);
    }
    control->setObjectName(name);
    control->show();
    return control;
}

} // namespace XLoom
