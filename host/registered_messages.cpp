/*
 * Numbers names in the order they are first registered and looks them up both ways. Both hashes
 * are filled together under one lock and nothing is ever removed, so their size gives the next
 * free number.
 */
#include "host/registered_messages.h"

#include <QHash>
#include <mutex>

namespace host {

namespace {

struct Registry {
    std::mutex lock;
    QHash<QString, uint32_t> numbers; // by upper-case name
    QHash<uint32_t, QString> names;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

uint32_t RegisterWindowMessage(const QString& name) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const QString key = name.toUpper();
    if (const auto it = r.numbers.constFind(key); it != r.numbers.constEnd())
        return it.value();
    // The third name gets 0xC002; after 16384 names the result is 0x10000, past the range, and
    // nothing is stored.
    const uint32_t number = kFirstRegisteredMessage + uint32_t(r.numbers.size());
    if (number > kLastRegisteredMessage)
        return 0;
    r.numbers.insert(key, number);
    r.names.insert(number, name);
    return number;
}

uint32_t FindRegisteredMessage(const QString& name) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return r.numbers.value(name.toUpper(), 0);
}

QString RegisteredMessageName(uint32_t number) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return r.names.value(number);
}

} // namespace host
