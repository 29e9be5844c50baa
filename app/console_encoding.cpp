#include "app/console_encoding.h"

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

void useByteExactOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool consoleWantsUtf8(ConsoleStream stream) {
  constexpr UINT UTF8_CODE_PAGE = 65001;
  HANDLE handle = GetStdHandle(
      stream == ConsoleStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return false;
  }
  return GetConsoleOutputCP() == UTF8_CODE_PAGE;
}

#else

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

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

}  // namespace

void useByteExactOutput() {}

bool consoleWantsUtf8(ConsoleStream stream) {
  const int fd =
      stream == ConsoleStream::output ? STDOUT_FILENO : STDERR_FILENO;
  return isatty(fd) == 1 && localeIsUtf8();
}

#endif
