#pragma once
// A comparable method pointer: an object and a member function (or a plain function).
// Observers and callbacks are removed by equality, which std::function cannot offer.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>

namespace host {

template <typename Signature> class Method;

template <typename R, typename... Args> class Method<R(Args...)> {
    using Code = std::array<unsigned char, 2 * sizeof(void*)>;
    using Thunk = R (*)(void*, const Code&, Args...);

public:
    Method() = default;

    template <typename C> Method(C* object, R (C::*member)(Args...)) : data_(object) {
        static_assert(sizeof(member) <= sizeof(Code));
        std::memcpy(code_.data(), &member, sizeof(member));
        thunk_ = [](void* self, const Code& code, Args... args) -> R {
            R (C::*m)(Args...);
            std::memcpy(&m, code.data(), sizeof(m));
            return (static_cast<C*>(self)->*m)(std::forward<Args>(args)...);
        };
    }

    explicit Method(R (*function)(Args...)) : data_(nullptr) {
        std::memcpy(code_.data(), &function, sizeof(function));
        thunk_ = [](void*, const Code& code, Args... args) -> R {
            R (*f)(Args...);
            std::memcpy(&f, code.data(), sizeof(f));
            return f(std::forward<Args>(args)...);
        };
    }

    R operator()(Args... args) const { return thunk_(data_, code_, std::forward<Args>(args)...); }
    explicit operator bool() const { return thunk_ != nullptr; }
    bool IsAssigned() const { return thunk_ != nullptr; }

    // The object the method belongs to; nullptr for a plain function.
    void* Data() const { return data_; }

    bool operator==(const Method& other) const {
        return data_ == other.data_ && code_ == other.code_ &&
               (thunk_ == nullptr) == (other.thunk_ == nullptr);
    }
    // Orders by code first, then by object address.
    int Compare(const Method& other) const {
        if (int c = std::memcmp(code_.data(), other.code_.data(), code_.size()))
            return c < 0 ? -1 : 1;
        auto a = reinterpret_cast<std::uintptr_t>(data_),
             b = reinterpret_cast<std::uintptr_t>(other.data_);
        return a < b ? -1 : (a > b ? 1 : 0);
    }

private:
    void* data_ = nullptr;
    Code code_{};
    Thunk thunk_ = nullptr;
};

} // namespace host
