#include "core/hundredths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/rng.h"

TEST(Hundredths, FractionsRoundHalfUp) {
  struct Case {
    uint64_t numerator;
    uint64_t denominator;
    const char* figure;
  } const cases[] = {
      {17, 8, "2.13"},     // 2.125, a tie
      {21, 8, "2.63"},     // 2.625
      {1, 200, "0.01"},    // 0.005
      {399, 200, "2.00"},  // 1.995, carried into the units
      {1999, 200, "10.00"},  // 9.995, one digit more
      {201, 200, "1.01"},  // 1.005, whose double is below the tie
      {8, 8, "1.00"},
      {2, 3, "0.67"},
      {1, 3, "0.33"},
      {0, 7, "0.00"},
      {2124999, 1000000, "2.12"},  // just below a tie
      {2125001, 1000000, "2.13"},
      {274877906943, 1, "274877906943.00"},  // the widest turnaround, 2^38 - 1
      {274877906943, 2147483647, "128.00"},
      {(uint64_t{1} << 57) + 1, 2, "72057594037927936.50"},  // at the bound
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hundredthsText(hundredthsOf(c.numerator, c.denominator)),
              c.figure)
        << c.numerator << "/" << c.denominator;
  }
}

TEST(Hundredths, PercentagesRoundHalfUp) {
  struct Case {
    uint64_t part;
    uint64_t whole;
    const char* figure;
  } const cases[] = {
      {1, 8, "12.50"},     {1, 32, "3.13"},    // 3.125, a tie
      {1, 20000, "0.01"},  // 0.005
      {2, 3, "66.67"},     {1, 3, "33.33"},    {7, 7, "100.00"},
      {0, 9, "0.00"},      {1, 1600, "0.06"},  // 0.0625
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percentFigure(c.part, c.whole), c.figure)
        << c.part << "/" << c.whole;
  }
}

// Ties and values a hair from them, whose exact means the doubles cannot
// tell apart: their denominators are primes near 2^31, so the sums' parts
// below one come within 2^-62 or 2^-93 of a whole number.
TEST(Hundredths, MeansRoundHalfUpFromTheExactValue) {
  constexpr uint32_t P = 2147483647;
  constexpr uint32_t Q = 2147483629;
  constexpr uint32_t R = 2147483587;
  struct Case {
    const char* name;
    std::vector<Fraction> fractions;
    const char* figure;
  } const cases[] = {
      {"2.275", {{9, 4}, {23, 10}}, "2.28"},
      {"17/8 alone", {{17, 8}}, "2.13"},
      {"2.625 of three", {{21, 8}, {21, 8}, {21, 8}}, "2.63"},
      {"0.005", {{0, 1}, {1, 100}}, "0.01"},
      {"1.995", {{2, 1}, {399, 200}, {399, 200}, {2, 1}, {2, 1}, {399, 200}},
       "2.00"},
      {"parts adding up to exactly one", {{1, 3}, {2, 3}}, "0.50"},
      {"thirds", {{1, 3}, {1, 3}, {1, 3}}, "0.33"},
      {"a tie over large denominators",
       {{18986548305, 4200001100}, {1234567, 42000011}},
       "2.28"},
      {"2^-62 below 2.135", {{20281790, P}, {9149473306, Q}}, "2.13"},
      {"2^-62 above 2.365", {{2127201857, P}, {8030395726, Q}}, "2.37"},
      {"2^-93 below 2.535",
       {{894615838, P}, {1373864014, Q}, {14063132879, R}},
       "2.53"},
      {"2^-93 above 2.465",
       {{1252867809, P}, {773619615, Q}, {13854153752, R}},
       "2.47"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hundredthsText(
                  meanHundredthsOf(c.fractions.data(), c.fractions.size())),
              c.figure)
        << c.name;
  }
}

// Against the exact mean over one common denominator, 128 bits wide: with
// denominators up to 16, ties come often.
__extension__ typedef unsigned __int128 Wide;

TEST(Hundredths, MeansAgreeWithACommonDenominator) {
  constexpr uint64_t COMMON = 720720;  // lcm(1, ..., 16)
  Rng rng{36};
  int ties = 0;
  for (int round = 0; round < 20000; ++round) {
    // Ties come mostly of few fractions over twos and fives.
    const bool few = rng.chance(50);
    const int count = few ? rng.in(1, 4) : rng.in(1, 100);
    const bool wide = rng.chance(10);
    constexpr uint32_t TWOS_AND_FIVES[] = {1, 2, 4, 5, 8, 10, 16};
    std::vector<Fraction> fractions;
    Wide sum = 0;  // over COMMON
    for (int i = 0; i < count; ++i) {
      const auto d = few ? TWOS_AND_FIVES[rng.in(0, 6)]
                         : static_cast<uint32_t>(rng.in(1, 16));
      const uint64_t n = wide ? static_cast<uint64_t>(rng.in(0, 2000000000)) *
                                    static_cast<uint64_t>(rng.in(0, 128))
                              : static_cast<uint64_t>(rng.in(0, 40));
      fractions.push_back({n, d});
      sum += static_cast<Wide>(n) * (COMMON / d);
    }
    // floor(100 sum / (count COMMON) + 1/2)
    const Wide over = 2 * static_cast<Wide>(count) *
                                   COMMON;
    const Wide twice = 200 * sum + over / 2;
    ties += twice % over == 0 ? 1 : 0;
    const auto want = static_cast<uint64_t>(twice / over);
    ASSERT_EQ(meanHundredthsOf(fractions.data(), fractions.size()), want)
        << "round " << round;
  }
  EXPECT_GT(ties, 1000);
}

TEST(Hundredths, FiguresHaveTwoDecimals) {
  struct Case {
    uint64_t hundredths;
    const char* figure;
  } const cases[] = {
      {0, "0.00"},
      {5, "0.05"},
      {10, "0.10"},
      {100, "1.00"},
      {123456789, "1234567.89"},
      {UINT64_MAX, "184467440737095516.15"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hundredthsText(c.hundredths), c.figure) << c.figure;
  }
}
