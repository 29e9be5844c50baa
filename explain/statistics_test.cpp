#include "explain/statistics.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "explain/comparison.h"
#include "tests/rng.h"

TEST(Statistics, TwoDecimalsRoundTheDoubleCorrectly) {
  struct Case {
    double value;
    const char* text;
  } const cases[] = {
      {0, "0.00"},     {1.005, "1.00"},  // the double is below 1.005
      {2.675, "2.67"}, {0.125, "0.12"},  // a tie goes to even
      {0.375, "0.38"}, {16.0 / 6, "2.67"}, {4294967294.5, "4294967294.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(twoDecimals(c.value), c.text) << c.text;
}

TEST(Statistics, MeansLeaveZeroServicesOutOfTheWeightedOne) {
  std::vector<ProcessStatistics> stats = {{0, 4, true, 2.0, 2, 1},
                                          {1, 3, false, 0, 2, 3},
                                          {2, 5, true, 1.25, 1, 0}};
  const SectionMeans m = meansOf(stats);
  EXPECT_EQ(m.turnaround, 4.0);
  EXPECT_TRUE(m.weighted);
  EXPECT_EQ(m.weightedTurnaround, 1.625);
  EXPECT_EQ(twoDecimals(m.waiting), "1.67");
  EXPECT_EQ(m.response, 4.0 / 3);
  stats = {{0, 0, false, 0, 0, 0}};
  EXPECT_FALSE(meansOf(stats).weighted);
}

TEST(Comparison, TheSmallestAsPrintedIsMarked) {
  constexpr int SECTION_COUNT = 5;  // a column of the default cycle
  struct Case {
    const char* name;
    std::string column[SECTION_COUNT];
    std::string marked[SECTION_COUNT];
  } const cases[] = {
      {"one smallest",
       {"11.20", "7.60", "8.60", "11.00", "10.40"},
       {"11.20", "7.60*", "8.60", "11.00", "10.40"}},
      {"a tie marks all",
       {"0.00", "0.00", "1.50", "0.00", "1.50"},
       {"0.00*", "0.00*", "1.50", "0.00*", "1.50"}},
      {"a dash is never the smallest",
       {"-", "-", "2.00", "-", "10.00"},
       {"-", "-", "2.00*", "-", "10.00"}},
      {"no figure at all",
       {"-", "-", "-", "-", "-"},
       {"-", "-", "-", "-", "-"}},
      {"by value, not by text",
       {"9.00", "10.00", "9.50", "100.00", "9.01"},
       {"9.00*", "10.00", "9.50", "100.00", "9.01"}},
  };
  for (const Case& c : cases) {
    std::string column[SECTION_COUNT];
    for (int i = 0; i < SECTION_COUNT; ++i) column[i] = c.column[i];
    markSmallest(column);
    for (int i = 0; i < SECTION_COUNT; ++i) {
      EXPECT_EQ(column[i], c.marked[i]) << c.name << ", line " << i + 1;
    }
  }
}

// The figures come by integer arithmetic where they can: against the
// standard conversion on ratios and means of every kind, ties, values just
// either side of a half hundredth, and the ends of the range.
TEST(Statistics, TwoDecimalsAgreeWithTheStandardConversion) {
  const auto standard = [](double v) {
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, v,
                                   std::chars_format::fixed, 2);
    return std::string(digits, end.ptr);
  };
  std::vector<double> values = {0x1p-10,
                                std::nextafter(0x1p-10, 0.0),
                                std::nextafter(0x1p32, 0.0),
                                0x1p32,
                                1e-300,
                                5e9,
                                0.005,
                                0.015,
                                0.025,
                                1.125};
  Rng rng{3};
  for (int i = 0; i < 20000; ++i) {
    const double t = rng.in(0, 2000000000);
    const double s = rng.in(1, 20000000);
    values.push_back(t / s);
    const double half = (rng.in(0, 400000) + 0.5) / 100;  // near a tie
    values.push_back(half);
    values.push_back(std::nextafter(half, 0.0));
    values.push_back(std::nextafter(half, 1e9));
  }
  for (double v : values) EXPECT_EQ(twoDecimals(v), standard(v)) << v;
}

// Below 2^-10 every figure is 0.00 by integer arithmetic too, but a negative
// zero or a negative value keeps its sign, as the standard conversion writes.
TEST(Statistics, TwoDecimalsOfTheSmallestValues) {
  for (double v : {0.0, -0.0, 5e-324, 0x1p-11, -5e-324, -0x1p-11}) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, v,
                                   std::chars_format::fixed, 2);
    EXPECT_EQ(twoDecimals(v), std::string(digits, end.ptr)) << v;
  }
}
