// What the console's portable buffers (app/console.cpp) ask of the platform:
// reading, writing, opening and closing descriptors, and telling a terminal.
// Private to the console: app/console_posix.cpp and app/console_win32.cpp
// each define it, and the build compiles the one for its platform.
#pragma once

#include <cstddef>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace platform {

// The standard descriptors, numbered alike on POSIX and by the Windows C
// runtime.
constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;

// One read of at most `size` bytes: how many came, 0 at the end of the input,
// -1 when reading failed. A non-blocking descriptor with nothing yet is
// waited on.
long readSome(int fd, char* data, size_t size);

// Writes all `size` bytes, waiting on a full non-blocking descriptor; false
// when writing failed. On POSIX the usual case, a write that takes the whole
// line, is inline here, since the buffers write every line through it and a
// call more a line shows in the instructions a line costs.
#ifdef _WIN32
bool writeAll(int fd, const char* data, size_t size);
#else
// After a write that took `n` bytes, fewer than all, or failed (n < 0).
bool writeRest(int fd, const char* data, size_t size, ssize_t n);
inline bool writeAll(int fd, const char* data, size_t size) {
  const ssize_t n = ::write(fd, data, size);
  return n == static_cast<ssize_t>(size) || writeRest(fd, data, size, n);
}
#endif

// Whether a descriptor is a terminal, and dropping what was typed there and
// not yet read.
bool isTerminal(int fd);
void flushTerminal(int fd);

// Opening a file operand for reading, and closing it: -1 when it cannot be
// opened, errno saying why.
int openForReading(const char* path);
void closeFile(int fd);

bool errorIsTerminal();

// Whether standard output is the terminal that `fd` reads, where the end of
// the input typed there (Ctrl-D) leaves the cursor after its echo.
bool outputIsTerminalOf(int fd);

}  // namespace platform
