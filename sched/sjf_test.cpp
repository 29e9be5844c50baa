#include "sched/sjf.h"

#include "tests/discipline_case.h"

TEST(Sjf, Cases) {
  const Case cases[] = {
      {"typical cycle", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
       "A (0,3), B (2,9), E (8,11), C (4,15), D (6,20)"},
      {"first record runs first even if longer", "A 0 5, B 0 1, C 1 2",
       "A (0,5), B (0,6), C (1,8)"},
      {"equal service in table order", "A 0 3, B 1 2, C 1 2",
       "A (0,3), B (1,5), C (1,7)"},
      {"equal service, earlier arrival wins", "A 0 4, C 2 2, B 1 2",
       "A (0,4), B (1,6), C (2,8)"},
      {"shorter of two arrivals after an idle jump", "A 0 3, B 10 2, C 10 1",
       "A (0,3), C (10,11), B (10,13)"},
      {"idle jumps", "A 0 2, B 5 3, C 6 1", "A (0,2), B (5,8), C (6,9)"},
      {"single late process", "X 5 2", "X (5,7)"},
      // Jobs of 10000 or more compete like any other.
      {"long jobs are still chosen", "A 0 1, B 1 20000, C 1 10000",
       "A (0,1), C (1,10001), B (1,30001)"},
      {"equal long jobs in table order", "A 0 1, B 1 10000, C 1 10000",
       "A (0,1), B (1,10001), C (1,20001)"},
      {"zero service", "A 0 0, B 0 0, C 5 0", "A (0,0), B (0,0), C (5,5)"},
      {"one huge job", "X 0 2000000000", "X (0,2000000000)"},
      {"two huge jobs", "A 0 1000000000, B 0 1000000000",
       "A (0,1000000000), B (0,2000000000)"},
  };
  for (const Case& c : cases) expectSection(Discipline::sjf, c);
}
