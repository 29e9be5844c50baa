#include "core/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The figure written backward into a row of '#', with what it left before
// its start, which must be untouched.
std::string backward(int64_t value, bool& spilled) {
  char row[40];
  std::memset(row, '#', sizeof row);
  char* const end = row + 30;
  char* const start = writeNumberBackward(end, value);
  spilled = start < row + 1 || start[-1] != '#' || end[0] != '#';
  for (const char* at = row; at < start; ++at) spilled |= *at != '#';
  return std::string(start, end);
}

}  // namespace

// Each length takes its own path (eight at a time, then four, two, one):
// every power of ten, one below and one above, of both signs, the widest of
// each sign.
TEST(Decimal, BackwardAroundEveryPowerOfTen) {
  std::vector<int64_t> values = {0, INT64_MIN, INT64_MAX};
  for (int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
    for (int64_t v : {power - 1, power, power + 1}) {
      values.insert(values.end(), {v, -v});
    }
  }
  values.push_back(1000000000000000000);
  for (int64_t v : values) {
    bool spilled = false;
    EXPECT_EQ(backward(v, spilled), std::to_string(v)) << v;
    EXPECT_FALSE(spilled) << v;
  }
}

// The fixed-point scale of the eight-digit block holds for every 32-bit
// value (checked one by one when it was chosen); here, a spread of them, with
// the ends of every pair.
TEST(Decimal, LastEightDigitsWithTheirLeadingZeros) {
  std::vector<uint32_t> values = {0, 99999999, 100000000, UINT32_MAX};
  for (uint32_t v = 0; v < UINT32_MAX - 104729; v += 104729) {
    values.push_back(v);
  }
  for (uint32_t v = 0; v < 100000000u; v += 7919) values.push_back(v);
  for (uint64_t power = 1; power <= UINT32_MAX; power *= 10) {
    for (uint64_t k = 1; k <= 9 && k * power <= UINT32_MAX; ++k) {
      values.push_back(static_cast<uint32_t>(k * power - 1));
      values.push_back(static_cast<uint32_t>(k * power));
    }
  }
  for (uint32_t v : values) {
    char want[16];
    std::snprintf(want, sizeof want, "%08u",
                  static_cast<unsigned>(v % 100000000u));
    char got[8];
    EXPECT_EQ(writeLastEightDigits(got + 8, v), v / 100000000u) << v;
    EXPECT_EQ(std::string(got, 8), want) << v;
  }
}
