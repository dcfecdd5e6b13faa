#pragma once
// A file descriptor owned: closed when the owner goes. Moving it hands the descriptor over.
#include <unistd.h>
#include <utility>

namespace XInstall {

class TXDescriptor {
public:
    explicit TXDescriptor(int fd = -1) : fd_(fd) {}
    ~TXDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TXDescriptor(const TXDescriptor&) = delete;
    TXDescriptor& operator=(const TXDescriptor&) = delete;
    TXDescriptor& operator=(TXDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace XInstall
