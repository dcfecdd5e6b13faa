#pragma once
// Framework objects held by std::unique_ptr: they are released with Free(), never with
// delete, so that an object still referenced is refused instead of destroyed.
#include "host/object.h"

#include <memory>

namespace host {

struct FreeObject {
    void operator()(Object* o) const {
        if (o)
            o->Free();
    }
};

template <typename T> using Owned = std::unique_ptr<T, FreeObject>;

} // namespace host
