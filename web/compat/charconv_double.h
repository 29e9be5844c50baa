// std::to_chars for double, which the libc++ of Debian's Emscripten lacks:
// forced into every unit of the web build, with the standard's results.
// The shortest form is the shortest %e precision that reads back, laid out
// in fixed or scientific notation, whichever is shorter (fixed on a tie);
// a precision with a format is the C library's correctly rounded printf.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value,
                                chars_format format, int precision) {
  char buffer[400];
  const int n = format == chars_format::fixed
                    ? std::snprintf(buffer, sizeof buffer, "%.*f", precision,
                                    value)
                    : std::snprintf(buffer, sizeof buffer, "%.*e", precision,
                                    value);
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buffer, static_cast<size_t>(n));
  return {first + n, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value) {
  std::string out;
  if (std::signbit(value)) {
    out = "-";
    value = -value;
  }
  if (value == 0) {
    out += "0";
  } else {
    char e[40];
    int digits = 1;
    for (; digits < 17; ++digits) {
      std::snprintf(e, sizeof e, "%.*e", digits - 1, value);
      if (std::strtod(e, nullptr) == value) break;
    }
    std::snprintf(e, sizeof e, "%.*e", digits - 1, value);
    std::string mantissa;  // the significant digits, without the point
    const char* at = e;
    for (; *at != 'e'; ++at) {
      if (*at != '.') mantissa += *at;
    }
    const int exponent = std::atoi(at + 1);
    std::string scientific = mantissa.substr(0, 1);
    if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
    char tail[8];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += tail;
    std::string fixed;
    const int count = static_cast<int>(mantissa.size());
    if (exponent < 0) {
      fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') +
              mantissa;
    } else if (exponent + 1 >= count) {
      fixed = mantissa + std::string(static_cast<size_t>(exponent + 1 - count),
                                     '0');
    } else {
      fixed = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
              mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    out += fixed.size() <= scientific.size() ? fixed : scientific;
  }
  if (static_cast<ptrdiff_t>(out.size()) > last - first)
    return {last, errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), errc{}};
}

}  // namespace std
