#include "sched/mlfq.h"

#include "tests/discipline_case.h"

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
  };
  for (const Case& c : cases) expectSection(Discipline::mlfq, c);
}

TEST(Mlfq, LevelsAreEmptyAfterEveryCycle) {
  runProduction(Discipline::mlfq, processes("A 0 7, B 3 9, C 3 1, D 40 2"));
  for (const RecordQueue& level : mlfqLevels) EXPECT_TRUE(level.empty());
}
