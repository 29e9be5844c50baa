/*
 * Settles on one codeset string, then looks it up in fixed lists of names. A loaded locale
 * supplies the string itself; otherwise it is cut out of the first variable that is not empty. A
 * name in neither list gives false.
 */
#include "app/codeset.h"

#include <cctype>
#include <initializer_list>

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for a negative char, hence the cast.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

bool namedIn(std::string_view codeset,
             std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (sameLetters(codeset, name)) return true;
  }
  return false;
}

bool codesetWantsUtf8(std::string_view codeset) {
  if (namedIn(codeset,
              {"GBK", "GB2312", "GB18030", "CP936", "EUC-CN", "EUCCN"})) {
    return false;
  }
  return codeset.empty() || namedIn(codeset, {"UTF-8", "UTF8", "ANSI_X3.4-1968",
                                              "ASCII", "US-ASCII"});
}

// The codeset that a locale name such as zh_CN.GBK@euro spells out.
std::string_view codesetOfName(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "";
  // For zh_CN.GBK@euro the dot is at 5 and the @ at 9, so 3 characters are taken. Without an @,
  // npos makes the count huge and substr stops at the end.
  return name.substr(dot + 1, name.find('@', dot) - dot - 1);
}

}  // namespace

bool localeWantsUtf8(const LocaleFound& locale) {
  if (locale.loaded) return codesetWantsUtf8(locale.codeset);
  for (std::string_view variable :
       {locale.lcAll, locale.lcCtype, locale.lang}) {
    // The first one set decides even when it spells out no codeset: LC_ALL=zh_CN gives true though
    // LANG is zh_CN.GBK.
    if (!variable.empty()) return codesetWantsUtf8(codesetOfName(variable));
  }
  return codesetWantsUtf8("");
}
