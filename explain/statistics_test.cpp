#include "explain/statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "explain/comparison.h"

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
