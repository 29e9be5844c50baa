/*
 * Checks the means of a statistics block, as doubles and as printed figures, and the starring of
 * the smallest figures in a comparison column, on hand-written input with no section run.
 */
#include "explain/statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explain/comparison.h"
#include "tests/rng.h"

TEST(Statistics, MeansLeaveZeroServicesOutOfTheWeightedOne) {
  // slot, turnaround, weighted, its double, waiting, response, service
  std::vector<ProcessStatistics> stats = {{0, 4, true, 2.0, 2, 1, 2, 200},
                                          {1, 3, false, 0, 2, 3, 0, 0},
                                          {2, 5, true, 1.25, 1, 0, 4, 125}};
  // The weighted mean is (2.0 + 1.25) / 2 = 1.625, over the two entries that have a ratio; the
  // other means divide by all three, as in turnaround's 12 / 3.
  const SectionMeans m = meansOf(stats);
  EXPECT_EQ(m.turnaround, 4.0);
  EXPECT_TRUE(m.weighted);
  EXPECT_EQ(m.weightedTurnaround, 1.625);
  // Exact equality holds because both sides are the same single division of a whole sum, 1 + 3 +
  // 0, by 3.
  EXPECT_EQ(m.response, 4.0 / 3);
  std::string figures[MEAN_COUNT];
  meanFigures(m, figures);
  EXPECT_EQ(figures[0], "4.00");
  EXPECT_EQ(figures[1], "1.63");  // 1.625, a tie
  EXPECT_EQ(figures[2], "1.67");
  EXPECT_EQ(figures[3], "1.33");
  // With a service of 0 in the only entry there is no ratio to average, so the figure is a dash
  // rather than 0.00.
  stats = {{0, 0, false, 0, 0, 0, 0, 0}};
  EXPECT_FALSE(meansOf(stats).weighted);
  meanFigures(meansOf(stats), figures);
  EXPECT_EQ(figures[1], "-");
}

TEST(Comparison, TheSmallestAsPrintedIsMarked) {
  constexpr int SECTION_COUNT = 5;  // a column of the default cycle
  struct Case {
    const char* name;
    std::string column[SECTION_COUNT];
    // The same column after marking: a star is appended to each smallest figure and the rest stay
    // as they were.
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
    // markSmallest changes its argument in place and the cases are const, so it gets a copy.
    for (int i = 0; i < SECTION_COUNT; ++i) column[i] = c.column[i];
    markSmallest(column);
    for (int i = 0; i < SECTION_COUNT; ++i) {
      EXPECT_EQ(column[i], c.marked[i]) << c.name << ", line " << i + 1;
    }
  }
}
