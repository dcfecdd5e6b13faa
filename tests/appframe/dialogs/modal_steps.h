#pragma once
// Steps a dialog test takes while a dialog's modal loop runs.
#include "tests/support/event_loop.h"

#include <QTimer>
#include <functional>

namespace dialog_testing {

// Lets the event loop turn for Ms milliseconds.
inline void Pump(int ms = 30) {
    testing_support::PumpUntil([] { return false; }, ms);
}

// Runs Step once the modal loop of the dialog's form is running.
template <typename Dialog> void WhenModal(Dialog* dialog, std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, dialog, step] {
        if (!dialog->IsModal())
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

} // namespace dialog_testing
