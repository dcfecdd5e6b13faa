#pragma once
// Registered window messages: a message number for a name, the same for every call with
// that name (names compare without case), from the range 0xC000-0xFFFF.
#include <QString>
#include <cstdint>

namespace host {

// 0 when the range is used up.
uint32_t RegisterWindowMessage(const QString& name);

} // namespace host
