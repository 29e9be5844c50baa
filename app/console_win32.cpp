// The console on Windows: descriptors in byte mode, and the fixed texts
// written to a console as UTF-16, which it shows whatever its code page.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <string>

#include "app/console.h"
#include "app/console_platform.h"

namespace {

bool isConsole(DWORD which) {
  DWORD mode = 0;
  HANDLE handle = GetStdHandle(which);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

HANDLE handleOfDescriptor(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

namespace platform {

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

// A console's input ends with Ctrl-Z and Enter, and Enter has ended the line.
bool outputIsTerminalOf(int) { return false; }

}  // namespace platform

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

void useByteExactStreams() {
  _setmode(platform::STANDARD_OUTPUT, _O_BINARY);
  _setmode(platform::STANDARD_ERROR, _O_BINARY);
  if (!isConsole(STD_INPUT_HANDLE))
    _setmode(platform::STANDARD_INPUT, _O_BINARY);
}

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

bool consoleIsTerminal(ConsoleStream stream) {
  return isConsole(handleOf(stream));
}
