#pragma once
// The one instance of a system object that the start-up sequence makes and the shut-down
// sequence frees. Constant-initialised: nothing runs before Startup.
#include "host/object.h"

#include <utility>

namespace XCore {

template <typename T> class TXSingleton {
public:
    constexpr TXSingleton() = default;
    TXSingleton(const TXSingleton&) = delete;
    TXSingleton& operator=(const TXSingleton&) = delete;

    // The instance; null before Startup and after Shutdown.
    T* Get() const { return instance_; }
    // Makes the instance unless there is one.
    void Startup() {
        if (!instance_)
            instance_ = host::Construct<T>();
    }
    // Frees the instance; Get answers null from the moment it starts going.
    void Shutdown() {
        if (T* instance = std::exchange(instance_, nullptr))
            instance->Free();
    }

private:
    T* instance_ = nullptr;
};

} // namespace XCore
