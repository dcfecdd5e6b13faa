#pragma once
// The single-instance lock of a program: a lock file in the per-user runtime folder, held
// with flock for as long as the lock object lives (the system releases it when the process
// ends in any way, so a killed program leaves no stale lock). The installer asks whether a
// program still runs with IsHeld, which takes the lock no longer than the test itself.
#include <QString>
#include <memory>

namespace host {

class InstanceLock {
public:
    enum class Outcome {
        Acquired, // this object now holds the lock
        Held,     // another process (or another lock object) holds it
        Failed,   // no lock file could be made in any runtime folder
    };

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of Name. When the lock file cannot be made in the primary runtime
    // folder the fallback folder is tried; when neither works a diagnostic goes to the
    // log (stderr) and the outcome is Failed.
    static Outcome Acquire(const QString& name, std::unique_ptr<InstanceLock>& lock);
    // True while some process holds the lock of Name. Never creates a lock file.
    static bool IsHeld(const QString& name);

    const QString& Path() const { return path_; }

private:
    InstanceLock(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    QString path_;
};

} // namespace host
