#include "sched/mlfq.h"

#include <vector>

#include "tests/discipline_case.h"
#include "tests/parameters_guard.h"

TEST(Mlfq, Cases) {
  const Case cases[] = {
      {"typical cycle", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
       "A (0,3), E (8,15), B (2,18), C (4,19), D (6,21)"},
      {"idle tick after the last queued completion", "A 0 1, B 1 1",
       "A (0,1), B (1,3)"},
      {"equal arrivals in typed order", "A 0 2, B 0 2", "A (0,3), B (0,4)"},
      {"single late process", "X 5 2", "X (5,7)"},
      {"down all four levels and round the bottom", "A 0 12", "A (0,12)"},
      {"new arrivals overtake a demoted process", "C 0 4, A 3 2, B 3 1",
       "B (3,5), A (3,6), C (0,7)"},
      {"zero service takes no time", "A 0 0, B 10 2", "A (0,0), B (10,12)"},
      {"negative arrival", "Q -2 3", "Q (-2,1)"},
      // A alone runs quanta 1 and 2 (clock 3); B, due at 3, is admitted
      // before A's level-3 quantum and runs first.
      {"arrival at the last test of a lone descent", "A 0 10, B 3 1",
       "B (3,4), A (0,11)"},
      {"arrival just after a lone descent", "A 0 10, B 4 1",
       "B (4,7), A (0,11)"},
      {"one huge job", "X 0 2000000000", "X (0,2000000000)"},
      {"long idle gap", "A 0 10, B 1999999900 10",
       "A (0,10), B (1999999900,1999999910)"},
      {"two huge jobs sharing the bottom level",
       "A 0 1000000000, B 0 1000000000", "A (0,1999999998), B (0,2000000000)"},
      // The bottom level runs alone until the dispatch that starts at
      // 500000002, the first one at or after B's arrival.
      {"arrival during a long bottom-level run",
       "A 0 1500000000, B 500000000 1",
       "B (500000000,500000003), A (0,1500000001)"},
      // A reaches the bottom at 6 and its run there ends with the dispatch
      // from 10 that finishes it at 12; no admission test was due before
      // that dispatch, so the levels are empty after it and the clock ticks
      // to 13 before B, due at 12, is admitted.
      {"a bottom run ends the last record, then the idle tick",
       "A 0 12, B 12 1", "A (0,12), B (12,14)"},
  };
  for (const Case& c : cases) expectSection(Discipline::mlfq, c);
}

namespace {

const std::vector<int32_t> DOUBLING = {1,    2,    4,     8,    16,   32,
                                       64,   128,  256,   512,  1024, 2048,
                                       4096, 8192, 16384, 32768};
const std::vector<int32_t> HUGE(MAX_LEVELS, 2147483647);

SchedParameters withLevels(const std::vector<int32_t>& levels) {
  SchedParameters parameters;
  parameters.levelCount = static_cast<int32_t>(levels.size());
  for (size_t k = 0; k < levels.size(); ++k) parameters.levels[k] = levels[k];
  return parameters;
}

}  // namespace

TEST(Mlfq, CasesWithGivenLevels) {
  struct LevelsCase {
    std::vector<int32_t> levels;
    Case c;
  } cases[] = {
      {{2},
       {"typical cycle, one level of two", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,3), B (2,11), C (4,15), E (8,17), D (6,20)"}},
      {{5},
       {"one level keeps the idle tick", "A 0 1, B 1 1", "A (0,1), B (1,3)"}},
      // A's quantum of 2147483647 runs it to the end at once; the idle tick
      // then moves the clock one unit past it, where B is admitted.
      {HUGE,
       {"sixteen huge levels, idle tick at the bound",
        "A 0 2147483000, B 600 40", "A (0,2147483000), B (600,2147483041)"}},
      {{3, 3},
       {"equal arrivals in table order", "A 0 4, B 0 4, C 0 1",
        "C (0,7), A (0,8), B (0,9)"}},
      {{5, 1},
       {"zero service takes no time, then an idle stretch", "A 0 0, B 3 2",
        "A (0,0), B (3,5)"}},
      {{2, 2}, {"negative arrivals", "A -7 5, B -6 1", "B (-6,-4), A (-7,-1)"}},
      // First come, first served, but for the idle tick after A: nothing
      // was admitted before A's dispatch and it emptied the levels.
      {{100, 100},
       {"a quantum beyond every service", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,3), B (2,10), C (4,14), D (6,19), E (8,21)"}},
      // A alone runs 1, 2, 4 and 8 (clock 15); B, due at 16, misses the test
      // at 15, so A runs 16 more before B is admitted.
      {DOUBLING,
       {"sixteen levels, arrival just after a test", "A 0 100000, B 16 1",
        "B (16,32), A (0,100001)"}},
      {DOUBLING,
       {"sixteen levels, arrival at a test", "A 0 100000, B 15 1",
        "B (15,16), A (0,100001)"}},
      {DOUBLING,
       {"sixteen levels, down to the bottom and round it", "A 0 2000000000",
        "A (0,2000000000)"}},
      // Both drop to the second level by 2; its quantum of 500000000 leaves
      // each 199999999 for a second turn.
      {{1, 500000000},
       {"huge bottom quantum shared", "A 0 700000000, B 0 700000000",
        "A (0,1200000001), B (0,1400000000)"}},
      {{1, 2147483647},
       {"a huge level after a small one", "A 0 2000000000, B 1 5",
        "A (0,2000000001), B (1,2000000005)"}},
      // Both reach the bottom by 4 with 999999998 and 999999997 left, then
      // take 999999 turns of 1000 each.
      {{1, 1, 1000},
       {"many rounds of the bottom level", "A 0 1000000000, B 0 999999999",
        "A (0,1999999002), B (0,1999999999)"}},
  };
  for (const LevelsCase& l : cases) {
    const ParametersGuard use(withLevels(l.levels));
    expectSection(Discipline::mlfq, l.c);
  }
}

TEST(Mlfq, LevelsAreEmptyAfterEveryCycle) {
  for (const std::vector<int32_t>& levels :
       {std::vector<int32_t>{1, 2, 3, 4}, DOUBLING, HUGE}) {
    const ParametersGuard use(withLevels(levels));
    runProduction(Discipline::mlfq,
                  processes("A 0 7, B 3 9, C 3 1, D 40 2, E 40 70000"));
    for (const RecordQueue& level : mlfqLevels) EXPECT_TRUE(level.empty());
  }
}
