// std::to_chars for double, which the libc++ of Debian's Emscripten lacks:
// forced into every unit of the web build, with the standard's results (a
// test holds them against the native library's).
// The shortest form is the shortest %e precision that reads back, laid out
// in fixed (as %f would write it) or scientific notation, whichever is
// shorter (fixed on a tie);
// a precision with a format is the C library's correctly rounded printf.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace schedcompat {

using std::chars_format;
using std::errc;
using std::to_chars_result;

// Two decimals without printf, whose long double arithmetic is slow in
// WebAssembly: the exact product's sign, as fma gives it, places the value
// between hundredths and against their midpoint (a tie goes to even). Only
// for magnitudes whose hundredths fit in an integer exactly; 0 otherwise.
inline char* twoDecimalsFast(char* first, char* last, double value) {
  const bool negative = std::signbit(value);
  const double v = negative ? -value : value;
  if (!(v < 1e13) || last - first < 20) return nullptr;
  double n = std::floor(v * 100);
  while (n > 0 && std::fma(v, 100, -n) < 0) n -= 1;
  while (std::fma(v, 100, -(n + 1)) >= 0) n += 1;
  const double r = std::fma(v, 200, -(2 * n + 1));
  if (r > 0 || (r == 0 && std::fmod(n, 2) != 0)) n += 1;
  auto hundredths = static_cast<long long>(n);
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + hundredths % 10);
    hundredths /= 10;
  } while (hundredths > 0 || count < 3);
  char* at = first;
  if (negative) *at++ = '-';
  while (count > 2) *at++ = digits[--count];
  *at++ = '.';
  *at++ = digits[1];
  *at++ = digits[0];
  return at;
}

inline to_chars_result toChars(char* first, char* last, double value,
                               chars_format format, int precision) {
  if (format == chars_format::fixed && precision == 2) {
    if (char* end = twoDecimalsFast(first, last, value)) return {end, errc{}};
  }
  char buffer[400];
  const int n =
      format == chars_format::fixed
          ? std::snprintf(buffer, sizeof buffer, "%.*f", precision, value)
          : std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buffer, static_cast<size_t>(n));
  return {first + n, errc{}};
}

inline to_chars_result toChars(char* first, char* last, double value) {
  std::string out;
  if (std::signbit(value)) {
    out = "-";
    value = -value;
  }
  if (value == 0) {
    out += "0";
  } else {
    // A precision that reads back stays so with more digits, and each try is
    // a slow printf here: most figures are ratios that need 15 to 17
    // digits, so those go first, then a bisection below 15 when 15 did.
    char e[40];
    const auto readsBack = [&](int precision) {
      std::snprintf(e, sizeof e, "%.*e", precision - 1, value);
      return std::strtod(e, nullptr) == value;
    };
    int low = 1;
    int high = 17;
    if (!readsBack(15)) {
      low = readsBack(16) ? 16 : 17;
      high = low;
    } else {
      high = 15;
    }
    while (low < high) {
      const int mid = (low + high) / 2;
      if (readsBack(mid)) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    const int digits = low;
    std::snprintf(e, sizeof e, "%.*e", digits - 1, value);
    std::string mantissa;  // the significant digits, without the point
    const char* at = e;
    for (; *at != 'e'; ++at) {
      if (*at != '.') mantissa += *at;
    }
    const int exponent = std::atoi(at + 1);
    std::string scientific = mantissa.substr(0, 1);
    if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += tail;
    std::string fixed;
    const int count = static_cast<int>(mantissa.size());
    if (exponent < 0) {
      fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') +
              mantissa;
    } else if (exponent + 1 >= count) {
      // Printf's %f writes a whole number with every one of its digits.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", value);
      fixed = whole;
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

}  // namespace schedcompat

#ifdef __EMSCRIPTEN__
namespace std {

inline to_chars_result to_chars(char* first, char* last, double value,
                                chars_format format, int precision) {
  return schedcompat::toChars(first, last, value, format, precision);
}

inline to_chars_result to_chars(char* first, char* last, double value) {
  return schedcompat::toChars(first, last, value);
}

}  // namespace std
#endif
