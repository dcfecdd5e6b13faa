#include "host/registered_messages.h"

#include <QHash>
#include <mutex>

namespace host {

uint32_t RegisterWindowMessage(const QString& name) {
    static std::mutex lock;
    static QHash<QString, uint32_t> numbers;
    std::lock_guard guard(lock);
    const QString key = name.toUpper();
    if (const auto it = numbers.constFind(key); it != numbers.constEnd())
        return it.value();
    const uint32_t number = 0xC000 + uint32_t(numbers.size());
    if (number > 0xFFFF)
        return 0;
    numbers.insert(key, number);
    return number;
}

} // namespace host
