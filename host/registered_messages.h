#pragma once
// Registered window messages: a message number for a name, the same for every call with
// that name (names compare without case), from the range 0xC000-0xFFFF.
#include <QString>
#include <cstdint>

namespace host {

constexpr uint32_t kFirstRegisteredMessage = 0xC000;
constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

// 0 when the range is used up.
uint32_t RegisterWindowMessage(const QString& name);
// The number registered for Name, 0 when none was (nothing is registered here).
uint32_t FindRegisteredMessage(const QString& name);
// The name registered for Number as it was first written; empty when none.
QString RegisteredMessageName(uint32_t number);

} // namespace host
