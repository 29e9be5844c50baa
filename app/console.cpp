#include "app/console.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/line_sink.h"
#include "core/line_writers.h"
#include "core/token_reader.h"

namespace {

// One read of at most `size` bytes: how many came, 0 at the end of the input,
// -1 when reading failed.
long readSome(int fd, char* data, size_t size);

// Writes all `size` bytes; false when writing failed.
bool writeAll(int fd, const char* data, size_t size);

// Whether a descriptor is a terminal, and dropping what was typed there and
// not yet read.
bool isTerminal(int fd);
void flushTerminal(int fd);

// Opening a file operand for reading, and closing it: -1 when it cannot be
// opened, errno saying why.
int openForReading(const char* path);
void closeFile(int fd);

bool errorIsTerminal();

constexpr int STANDARD_INPUT = 0;

// The input: the file operands one after the other, as one stream of bytes,
// "-" being standard input; standard input alone when there are none. Each
// file is opened when the one before has ended.
class InputBuffer : public TokenSource {
 public:
  void readFrom(const std::vector<std::string>& files) {
    files_ = files;
    next_ = 0;
  }

  // Whether the source being read is a terminal.
  bool atTerminal() const { return fd_ >= 0 && terminal_; }

  // Forgets the bytes that were read ahead and not yet taken, and at a
  // terminal what was typed and not yet read.
  void dropUnread() {
    setg(eback(), egptr(), egptr());
    flushTerminal(fd_);
  }

  // True when the last bytes typed at a terminal did not end their line;
  // false again after this call, since the caller ends it.
  bool takeOpenLine() {
    const bool open = lineOpen_;
    lineOpen_ = false;
    return open;
  }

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
    char* const start = buffer_ + PUTBACK;
    setg(start - kept, start, start);
    for (;;) {
      if (fd_ < 0 && !openNext()) {
        ended_ = true;
        return traits_type::eof();
      }
      const long n = readSome(fd_, start, SIZE - PUTBACK);
      if (n < 0) fail();
      if (n > 0) {
        setg(start - kept, start, start + n);
        lineOpen_ = terminal_ && start[n - 1] != '\n';
        return traits_type::to_int_type(*start);
      }
      if (fd_ != STANDARD_INPUT) closeFile(fd_);
      fd_ = -1;
    }
  }

 private:
  // Opens the next source; false when none is left.
  bool openNext() {
    if (next_ >= files_.size()) return false;
    name_ = files_[next_++];
    fd_ = name_ == "-" ? STANDARD_INPUT : openForReading(name_.c_str());
    if (fd_ < 0) fail();
    terminal_ = isTerminal(fd_);
    return true;
  }

  [[noreturn]] void fail() {
    if (fd_ == STANDARD_INPUT) throw StreamFailure{READ_FAILED};
    const std::string reason = std::strerror(errno);
    if (fd_ >= 0) closeFile(fd_);
    fd_ = -1;
    ended_ = true;
    throw InputFileFailure{name_, reason};
  }

  static constexpr size_t PUTBACK = 4;
  static constexpr size_t SIZE = 1 << 16;
  std::vector<std::string> files_{"-"};
  size_t next_ = 0;
  std::string name_;
  int fd_ = -1;
  bool terminal_ = false;
  bool lineOpen_ = false;
  bool ended_ = false;
  char buffer_[SIZE];
};

class OutputBuffer : public LineSink {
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
    // Nothing held: the usual case, since a line goes out whole at once.
    if (pptr() == pbase()) return 0;
    return writeHeld();
  }

  // A piece handed over with nothing before it, or one that does not fit
  // after what is there, goes out in one write of its own rather than in
  // pieces of the buffer's size: the line writers hand over each line
  // whole, so that a line never leaves half written, and then flush, which
  // then has nothing left to do.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (pptr() == pbase()) {
      return writeAll(fd_, data, static_cast<size_t>(size)) ? size : 0;
    }
    return putAfterHeld(data, size);
  }

 public:
  // As xsputn and then sync, in one call.
  bool writeLine(std::string_view line) override {
    if (pptr() != pbase()) return writeAfterHeld(line);
    return writeAll(fd_, line.data(), line.size());
  }

  // The same for each line, with the test for bytes held made once.
  bool writeLines(const char* bytes, const size_t* ends,
                  size_t count) override {
    if (pptr() != pbase()) return LineSink::writeLines(bytes, ends, count);
    size_t from = 0;
    for (size_t i = 0; i < count; ++i) {
      if (!writeAll(fd_, bytes + from, ends[i] - from)) return false;
      from = ends[i];
    }
    return true;
  }

 private:
  // The rare paths, kept apart so that the usual ones above save no
  // registers for them.
  [[gnu::noinline]] int writeHeld() {
    const bool written =
        writeAll(fd_, pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + SIZE);
    return written ? 0 : -1;
  }

  [[gnu::noinline]] bool writeAfterHeld(std::string_view line) {
    const auto size = static_cast<std::streamsize>(line.size());
    return putAfterHeld(line.data(), size) == size && sync() == 0;
  }

  [[gnu::noinline]] std::streamsize putAfterHeld(const char* data,
                                                 std::streamsize size) {
    if (size <= epptr() - pptr()) {
      std::memcpy(pptr(), data, static_cast<size_t>(size));
      pbump(static_cast<int>(size));
      return size;
    }
    if (writeHeld() != 0) return 0;
    return writeAll(fd_, data, static_cast<size_t>(size)) ? size : 0;
  }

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
#include <string>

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

HANDLE handleOfDescriptor(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool isTerminal(int fd) {
  DWORD mode = 0;
  const HANDLE handle = handleOfDescriptor(fd);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

void flushTerminal(int fd) {
  if (isTerminal(fd)) FlushConsoleInputBuffer(handleOfDescriptor(fd));
}

int openForReading(const char* path) {
  return _open(path, _O_RDONLY | _O_BINARY);
}

void closeFile(int fd) { _close(fd); }

bool errorIsTerminal() { return isConsole(STD_ERROR_HANDLE); }

}  // namespace

void useByteExactStreams() {
  _setmode(STDOUT_FD, _O_BINARY);
  _setmode(STDERR_FD, _O_BINARY);
  if (!isConsole(STD_INPUT_HANDLE)) _setmode(STDIN_FD, _O_BINARY);
}

namespace {

DWORD handleOf(ConsoleStream stream) {
  return stream == ConsoleStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

// The text as UTF-16, which a console shows whatever its code page.
bool writeWide(DWORD which, std::string_view utf8) {
  if (utf8.empty()) return true;
  const int size = static_cast<int>(utf8.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], length);
  HANDLE handle = GetStdHandle(which);
  for (DWORD done = 0; done < static_cast<DWORD>(length);) {
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + done,
                       static_cast<DWORD>(length) - done, &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

bool writeOutputText(std::string_view utf8) {
  return writeWide(STD_OUTPUT_HANDLE, utf8);
}

bool writeErrorText(std::string_view utf8) {
  return writeWide(STD_ERROR_HANDLE, utf8);
}

}  // namespace

bool consoleWantsUtf8(ConsoleStream stream) {
  // A console takes the texts as UTF-16 (see consoleTextWriter); this is
  // for what is written there as bytes, which only names are.
  constexpr UINT UTF8_CODE_PAGE = 65001;
  return isConsole(handleOf(stream)) && GetConsoleOutputCP() == UTF8_CODE_PAGE;
}

ConsoleTextWriter consoleTextWriter(ConsoleStream stream) {
  if (!isConsole(handleOf(stream))) return nullptr;
  return stream == ConsoleStream::output ? writeOutputText : writeErrorText;
}

#else

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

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

// After a write that took `n` bytes, fewer than all, or failed (n < 0): the
// rest, waiting on a full non-blocking descriptor and again after a signal.
// Kept apart, so that the usual path below saves no registers for it.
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

// The usual case in one call: a line's write takes all of it.
bool writeAll(int fd, const char* data, size_t size) {
  const ssize_t n = write(fd, data, size);
  return n == static_cast<ssize_t>(size) || writeRest(fd, data, size, n);
}

bool namedIn(const std::string& codeset,
             std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (strcasecmp(codeset.c_str(), name) == 0) return true;
  }
  return false;
}

// GBK for a GBK-family codeset; UTF-8 for UTF-8, and for the C locale's
// ASCII, which means that no locale was chosen (as over SSH without one, or
// in a container), where a terminal is UTF-8 in practice. Any other named
// codeset keeps GBK.
bool codesetWantsUtf8(const std::string& codeset) {
  if (namedIn(codeset,
              {"GBK", "GB2312", "GB18030", "CP936", "EUC-CN", "EUCCN"})) {
    return false;
  }
  return codeset.empty() || namedIn(codeset, {"UTF-8", "UTF8", "ANSI_X3.4-1968",
                                              "ASCII", "US-ASCII"});
}

// The codeset that a locale name such as zh_CN.GBK@euro spells out.
std::string codesetOfName(const char* name) {
  const std::string n = name != nullptr ? name : "";
  const size_t dot = n.find('.');
  if (dot == std::string::npos) return "";
  return n.substr(dot + 1, n.find('@', dot) - dot - 1);
}

// The first of the variables that choose the character type that is set.
const char* localeVariable() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// The codeset of the user's locale; when this machine does not have that
// locale, the one its name spells out. The C library's LC_CTYPE is put back
// as it was at once, so nothing the program reads or prints afterwards
// depends on the locale.
std::string userCodeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    codeset = nl_langinfo(CODESET);
  } else {
    codeset = codesetOfName(localeVariable());
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return codeset;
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

bool errorIsTerminal() { return isatty(STDERR_FD) == 1; }

}  // namespace

void useByteExactStreams() {}

bool consoleWantsUtf8(ConsoleStream stream) {
  const int fd = stream == ConsoleStream::output ? STDOUT_FD : STDERR_FD;
  return isatty(fd) == 1 && codesetWantsUtf8(userCodeset());
}

ConsoleTextWriter consoleTextWriter(ConsoleStream) { return nullptr; }

#endif

namespace {

InputBuffer& inputBuffer() {
  static InputBuffer buffer;
  return buffer;
}

}  // namespace

std::streambuf& standardInput() { return inputBuffer(); }

std::streambuf& readInputFiles(const std::vector<std::string>& files) {
  inputBuffer().readFrom(files);
  return inputBuffer();
}

void discardUnreadInput(std::streambuf& in) {
  if (&in != &inputBuffer() || !inputBuffer().atTerminal()) return;
  inputBuffer().dropUnread();
}

bool errorLineWouldBeGlued(std::streambuf& in) {
  return &in == &inputBuffer() && inputBuffer().takeOpenLine() &&
         errorIsTerminal();
}

std::streambuf& standardOutput() {
  static OutputBuffer buffer(STDOUT_FD);
  return buffer;
}

std::streambuf& standardError() {
  static OutputBuffer buffer(STDERR_FD);
  return buffer;
}
