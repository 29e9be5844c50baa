#include "app/console.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/line_writers.h"

namespace {

// One read of at most `size` bytes: how many came, 0 at the end of the input,
// -1 when reading failed.
long readSome(int fd, char* data, size_t size);

// Writes all `size` bytes; false when writing failed.
bool writeAll(int fd, const char* data, size_t size);

// Whether standard input is a terminal, and dropping what was typed there
// and not yet read.
bool inputIsTerminal();
void flushTerminalInput();

class InputBuffer : public std::streambuf {
 public:
  explicit InputBuffer(int fd) : fd_(fd) {}

  // Forgets the bytes that were read ahead and not yet taken.
  void dropUnread() { setg(eback(), egptr(), egptr()); }

 protected:
  int_type underflow() override {
    // At a terminal the end of the input (Ctrl-D) is said once, and a read
    // after it would wait for more.
    if (ended_) return traits_type::eof();
    // The last bytes taken stay in front of the new ones, so that a reader
    // can put a few back.
    const size_t kept =
        std::min(PUTBACK, static_cast<size_t>(gptr() - eback()));
    if (kept > 0) std::memmove(buffer_ + PUTBACK - kept, gptr() - kept, kept);
    const long n = readSome(fd_, buffer_ + PUTBACK, SIZE - PUTBACK);
    if (n < 0) throw StreamFailure{READ_FAILED};
    char* const start = buffer_ + PUTBACK;
    setg(start - kept, start, start + (n > 0 ? n : 0));
    ended_ = n == 0;
    return n > 0 ? traits_type::to_int_type(*start) : traits_type::eof();
  }

 private:
  static constexpr size_t PUTBACK = 4;
  static constexpr size_t SIZE = 1 << 16;
  int fd_;
  bool ended_ = false;
  char buffer_[SIZE];
};

class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + SIZE); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    const bool written =
        writeAll(fd_, pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + SIZE);
    return written ? 0 : -1;
  }

 private:
  static constexpr size_t SIZE = 1 << 12;
  int fd_;
  char buffer_[SIZE];
};

}  // namespace

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>

namespace {

constexpr int STDIN_FD = 0;
constexpr int STDOUT_FD = 1;
constexpr int STDERR_FD = 2;

bool isConsole(DWORD which) {
  DWORD mode = 0;
  HANDLE handle = GetStdHandle(which);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

long readSome(int fd, char* data, size_t size) {
  return _read(fd, data, static_cast<unsigned>(size));
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const unsigned chunk =
        size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    const int n = _write(fd, data, chunk);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool inputIsTerminal() { return isConsole(STD_INPUT_HANDLE); }

void flushTerminalInput() {
  FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
}

}  // namespace

void useByteExactStreams() {
  _setmode(STDOUT_FD, _O_BINARY);
  _setmode(STDERR_FD, _O_BINARY);
  if (!isConsole(STD_INPUT_HANDLE)) _setmode(STDIN_FD, _O_BINARY);
}

bool consoleWantsUtf8(ConsoleStream stream) {
  constexpr UINT UTF8_CODE_PAGE = 65001;
  const DWORD which =
      stream == ConsoleStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  return isConsole(which) && GetConsoleOutputCP() == UTF8_CODE_PAGE;
}

#else

#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <string>

namespace {

constexpr int STDIN_FD = STDIN_FILENO;
constexpr int STDOUT_FD = STDOUT_FILENO;
constexpr int STDERR_FD = STDERR_FILENO;

bool notReadyYet(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// A descriptor left non-blocking by whoever started the program has nothing
// to give or no room yet: wait until it has, rather than fail.
void waitFor(int fd, short event) {
  pollfd p{fd, event, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

long readSome(int fd, char* data, size_t size) {
  for (;;) {
    const ssize_t n = read(fd, data, size);
    if (n >= 0) return static_cast<long>(n);
    if (notReadyYet(errno)) {
      waitFor(fd, POLLIN);
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && notReadyYet(errno)) {
      waitFor(fd, POLLOUT);
    } else if (n == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool isUtf8Name(const char* codeset) {
  return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 ||
                                strcasecmp(codeset, "UTF8") == 0);
}

// The encoding that the user's locale names. The C library's LC_CTYPE is put
// back as it was at once, so nothing the program reads or prints afterwards
// depends on the locale.
bool localeIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = isUtf8Name(nl_langinfo(CODESET));
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

bool inputIsTerminal() { return isatty(STDIN_FD) == 1; }

void flushTerminalInput() { tcflush(STDIN_FD, TCIFLUSH); }

}  // namespace

void useByteExactStreams() {}

bool consoleWantsUtf8(ConsoleStream stream) {
  const int fd = stream == ConsoleStream::output ? STDOUT_FD : STDERR_FD;
  return isatty(fd) == 1 && localeIsUtf8();
}

#endif

namespace {

InputBuffer& inputBuffer() {
  static InputBuffer buffer(STDIN_FD);
  return buffer;
}

}  // namespace

std::streambuf& standardInput() { return inputBuffer(); }

void discardUnreadInput(std::streambuf& in) {
  if (&in != &inputBuffer() || !inputIsTerminal()) return;
  inputBuffer().dropUnread();
  flushTerminalInput();
}

std::streambuf& standardOutput() {
  static OutputBuffer buffer(STDOUT_FD);
  return buffer;
}

std::streambuf& standardError() {
  static OutputBuffer buffer(STDERR_FD);
  return buffer;
}
