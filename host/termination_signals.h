#pragma once
// The system's request that the program end (SIGTERM, as at logout or shutdown, and SIGINT
// from a terminal) turned into a call on the main thread, while an instance of this class
// exists: the program then ends through its own teardown, which stops and frees its threads
// and saves its settings, instead of vanishing in the middle of its work. A second request
// while the first is being served ends the process at once, as the signal would by itself.
#include <functional>
#include <memory>

class QSocketNotifier;

namespace host {

class TerminationSignals {
public:
    // Made on the main thread, once the Qt application exists; one instance at a time.
    explicit TerminationSignals(std::function<void()> handler);
    // Gives the signals back their dispositions from before.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void serve();

    std::function<void()> handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace host
