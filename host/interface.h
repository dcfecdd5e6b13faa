#pragma once
// Reference-counted interfaces: the root interface and the smart pointer that holds one.
// Asking an object for an interface is a dynamic_cast.
#include <cstdint>
#include <utility>

namespace host {

class IInterface {
public:
    virtual int32_t _AddRef() = 0;
    virtual int32_t _Release() = 0;

protected:
    virtual ~IInterface() = default;
};

// Holds one reference to an interface (or an object implementing IInterface) and
// releases it when it goes out of scope.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) { addRef(); }
    Ref(const Ref& o) : p_(o.p_) { addRef(); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U> Ref(const Ref<U>& o) : p_(o.get()) { addRef(); }
    ~Ref() { release(); }

    Ref& operator=(const Ref& o) {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ref& o) const { return p_ == o.p_; }

    // The same object seen through another interface; empty when it does not answer it.
    template <typename U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(p_)); }

private:
    void addRef() {
        if (p_)
            static_cast<IInterface*>(p_)->_AddRef();
    }
    void release() {
        if (T* p = std::exchange(p_, nullptr))
            static_cast<IInterface*>(p)->_Release();
    }
    T* p_ = nullptr;
};

// True when Obj answers interface I; Intf receives it.
template <typename I, typename O> bool Supports(O* obj, Ref<I>& intf) {
    intf = obj ? dynamic_cast<I*>(obj) : nullptr;
    return static_cast<bool>(intf);
}

} // namespace host
