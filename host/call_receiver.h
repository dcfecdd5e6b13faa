#pragma once
// Runs calls posted from any thread on the thread the receiver lives in, in the order they
// were posted. Calls still waiting when the receiver is freed are dropped with it. Each call
// is handed over to the receiving thread (host/hand_over.h), which a queued Qt call is not.
#include <QObject>
#include <functional>

namespace host {

class CallReceiver : public QObject {
public:
    void Post(std::function<void()> call);

protected:
    bool event(QEvent* e) override;
};

} // namespace host
