#pragma once
// Another account holding every lock it can take: a child process that becomes another user
// (only the administrator can start one), opens each of the paths it may open and locks it
// exclusively, and keeps the locks until it is ended.
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace testing_support {

class OtherUserLocks {
public:
    // Starts the child as User and waits until it holds its locks. Not valid when this process
    // cannot start a process of another user's.
    OtherUserLocks(uid_t user, const QStringList& paths);
    // Ends the child: its locks go with it.
    ~OtherUserLocks();
    OtherUserLocks(const OtherUserLocks&) = delete;
    OtherUserLocks& operator=(const OtherUserLocks&) = delete;

    bool IsValid() const { return child_ > 0; }
    // How many of the paths it could open and lock.
    int Held() const { return held_; }

private:
    pid_t child_ = -1;
    int held_ = 0;
};

} // namespace testing_support
