// The console on POSIX: descriptors read and written as they are, waiting on
// non-blocking ones, and the terminal's encoding told by the user's locale.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

#include "app/codeset.h"
#include "app/console.h"
#include "app/console_platform.h"

namespace {

bool notReadyYet(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// A descriptor left non-blocking by whoever started the program has nothing
// to give or no room yet: wait until it has, rather than fail.
void waitFor(int fd, short event) {
  pollfd p{fd, event, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

// What the user's locale says. The C library's LC_CTYPE is put back as it
// was at once, so nothing the program reads or prints afterwards depends on
// the locale.
bool userLocaleWantsUtf8() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  };
  const std::string lcAll = variable("LC_ALL");
  const std::string lcCtype = variable("LC_CTYPE");
  const std::string lang = variable("LANG");
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  const bool loaded = std::setlocale(LC_CTYPE, "") != nullptr;
  const std::string codeset = loaded ? nl_langinfo(CODESET) : "";
  std::setlocale(LC_CTYPE, saved.c_str());
  return localeWantsUtf8({loaded, codeset, lcAll, lcCtype, lang});
}

}  // namespace

namespace platform {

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

// The rest, waiting on a full non-blocking descriptor and again after a
// signal. Kept out of line, so that the usual path saves no registers for it.
[[gnu::noinline]] bool writeRest(int fd, const char* data, size_t size,
                                 ssize_t n) {
  for (;;) {
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      if (size == 0) return true;
    } else if (n < 0 && notReadyYet(errno)) {
      waitFor(fd, POLLOUT);
    } else if (n == 0 || errno != EINTR) {
      return false;
    }
    n = write(fd, data, size);
  }
}

bool isTerminal(int fd) { return isatty(fd) == 1; }

void flushTerminal(int fd) {
  if (isTerminal(fd)) tcflush(fd, TCIFLUSH);
}

int openForReading(const char* path) {
  for (;;) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

void closeFile(int fd) { close(fd); }

bool errorIsTerminal() { return isatty(STANDARD_ERROR) == 1; }

bool outputIsTerminalOf(int fd) {
  struct stat in {};
  struct stat out {};
  return isatty(fd) == 1 && isatty(STANDARD_OUTPUT) == 1 &&
         fstat(fd, &in) == 0 && fstat(STANDARD_OUTPUT, &out) == 0 &&
         in.st_rdev == out.st_rdev;
}

}  // namespace platform

void useByteExactStreams() {}

bool consoleWantsUtf8(ConsoleStream stream) {
  const int fd = stream == ConsoleStream::output ? platform::STANDARD_OUTPUT
                                                 : platform::STANDARD_ERROR;
  return isatty(fd) == 1 && userLocaleWantsUtf8();
}

ConsoleTextWriter consoleTextWriter(ConsoleStream) { return nullptr; }

bool consoleIsTerminal(ConsoleStream stream) {
  return platform::isTerminal(stream == ConsoleStream::output
                                  ? platform::STANDARD_OUTPUT
                                  : platform::STANDARD_ERROR);
}
