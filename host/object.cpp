/*
 * Implements the root object's destruction, its monitor made on demand, and the construction steps
 * for instances that come from a metaclass factory.
 */
#include "host/object.h"

namespace host {

const MetaClass& Object::StaticClass() {
    static const MetaClass cls("TObject", nullptr, FactoryOf<Object>(), nullptr);
    return cls;
}

Object::~Object() {
    delete monitor_.load();
}

void Object::Free() {
    BeforeDestruction();
    delete this;
}

void Object::MonitorEnter() const {
    std::recursive_mutex* m = monitor_.load(std::memory_order_acquire);
    if (!m) {
        auto* fresh = new std::recursive_mutex;
        // When two threads race, one mutex wins; the failed exchange loads the winner into m, and
        // the loser deletes its own.
        if (monitor_.compare_exchange_strong(m, fresh, std::memory_order_acq_rel))
            m = fresh;
        else
            delete fresh;
    }
    m->lock();
}

void Object::MonitorExit() const {
    // Requires an earlier MonitorEnter by the same thread.
    monitor_.load(std::memory_order_acquire)->unlock();
}

void ObjectAccess::Run(Object* o) {
    o->RunConstruction();
}
void ObjectAccess::Fail(Object* o) {
    o->ConstructionFailed();
}

Object* CompleteConstruction(Object* fresh) {
    if (!fresh)
        return nullptr;
    try {
        ObjectAccess::Run(fresh);
    } catch (...) {
        // Must precede the delete, while the derived object still exists.
        ObjectAccess::Fail(fresh);
        delete fresh;
        throw;
    }
    return fresh;
}

} // namespace host
