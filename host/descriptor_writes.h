#pragma once
// Writing through a file descriptor: a write may take less than it is given, or be broken off
// by a signal, so a whole buffer is written in as many calls as it takes.
#include <QtGlobal>

namespace host {

// Writes Size bytes of Data to the descriptor Fd; False (with errno set) when a write fails.
bool WriteAll(int fd, const char* data, qint64 size);

} // namespace host
