/*
 * Holds the replacement conversions against the native library's std::to_chars, text against text.
 * Four helpers turn a double into a string, two through schedcompat and two through std; the one
 * test gives both pairs the same chosen values, then generated ones.
 */
#include "web/compat/charconv_double.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/rng.h"

namespace {

std::string shortest(double v) {
  char b[64];
  return std::string(b, schedcompat::toChars(b, b + sizeof b, v).ptr);
}

std::string library(double v) {
  char b[64];
  return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}

std::string twoDecimals(double v) {
  // 1e300 in fixed form takes 301 digits, a point and two decimals, far beyond the 64 bytes that
  // do for a shortest form.
  char b[400];
  return std::string(
      b, schedcompat::toChars(b, b + sizeof b, v, std::chars_format::fixed, 2)
             .ptr);
}

std::string libraryTwo(double v) {
  char b[400];
  return std::string(
      b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 2).ptr);
}

TEST(CharconvDouble, AsTheStandardLibrary) {
  // 0.125 and 0.375 are exact ties between hundredths and go to the even one, 0.12 and 0.38; 2.675
  // is stored just below its tie and gives 2.67.
  const double fixed[] = {0,
                          -0.0,
                          1,
                          0.1,
                          11.2,
                          167.0 / 60,
                          1e21,
                          1e22,
                          1.5e-7,
                          1e-5,
                          123456789012345678.0,
                          0.125,
                          0.375,
                          2.675,
                          1e300,
                          5e-324,
                          4294967294.5,
                          2147483647.0 * 100 / 3};
  for (double v : fixed) {
    EXPECT_EQ(shortest(v), library(v)) << library(v);
    EXPECT_EQ(twoDecimals(v), libraryTwo(v)) << library(v);
  }
  Rng rng{7};
  for (int i = 0; i < 20000; ++i) {
    // Ratios of integers like the figures, and raw bit patterns.
    const double ratio = static_cast<double>(rng.next() % 2147483648u) /
                         static_cast<double>(rng.in(1, 100000));
    uint64_t bits = rng.next();
    double raw;
    std::memcpy(&raw, &bits, sizeof raw);
    for (double v : {ratio, raw}) {
      if (v != v || v - v != 0) continue;  // NaN, infinities
      ASSERT_EQ(shortest(v), library(v)) << library(v);
      // The fast path ends at 1e13 and printf takes over, so this bound reaches both.
      if (v < 1e30 && v > -1e30) {
        ASSERT_EQ(twoDecimals(v), libraryTwo(v)) << library(v);
      }
    }
  }
}

}  // namespace
