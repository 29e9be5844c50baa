// Which encoding a POSIX terminal wants for the fixed texts, decided from
// what the user's locale says: a pure function of what was found, so that
// every case is tested on every platform.
#pragma once

#include <string_view>

// What the console found about the character type of the user's locale.
struct LocaleFound {
  // Whether the C library has the locale the variables choose, and then its
  // codeset (nl_langinfo(CODESET)).
  bool loaded = false;
  std::string_view codeset;
  // The variables that choose it, in the order they are looked at; empty
  // when unset.
  std::string_view lcAll;
  std::string_view lcCtype;
  std::string_view lang;
};

// True for UTF-8, and for the C locale's ASCII, which means that no locale
// was chosen (as over SSH without one, or in a container), where a terminal
// is UTF-8 in practice; false for a GBK-family codeset and any other named
// one. When the machine lacks the locale, the codeset is the one the first
// variable set spells out (zh_CN.GBK@euro: GBK; a name without one: none).
bool localeWantsUtf8(const LocaleFound& locale);
