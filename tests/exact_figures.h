// The two-decimal figures a report must print, worked out again from the
// rule for the tests that read them against the integers of the JSON
// documents: the exact value as one fraction, rounded half up. The tests'
// services are small, so that the common denominator of a mean fits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>

__extension__ typedef __int128 ExactWide;

// numerator / denominator, both at least 0, to two decimals: the whole part
// of 100 times the value plus one half.
inline std::string exactFigure(ExactWide numerator, ExactWide denominator) {
  const ExactWide hundredths =
      (200 * numerator + denominator) / (2 * denominator);
  char text[64];
  std::snprintf(text, sizeof text, "%lld.%02lld",
                static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

// A sum of fractions kept exact, then its mean's figure.
struct ExactSum {
  ExactWide numerator = 0;
  ExactWide denominator = 1;
  int64_t count = 0;

  void add(int64_t n, int64_t d) {
    const int64_t common = std::gcd(static_cast<int64_t>(denominator % d), d);
    numerator = numerator * (d / common) + n * (denominator / common);
    denominator *= d / common;
    ++count;
  }
  std::string meanFigure() const {
    return count == 0 ? "-" : exactFigure(numerator, denominator * count);
  }
};
