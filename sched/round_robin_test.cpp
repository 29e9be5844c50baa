#include "sched/round_robin.h"

#include "tests/discipline_case.h"

TEST(RoundRobin, Cases) {
  const Case cases[] = {
      {"typical cycle", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
       "A (0,4), E (8,15), C (4,17), B (2,19), D (6,20)"},
      {"late arrivals served in the sweep", "C 0 4, A 3 2, B 3 1",
       "B (3,5), C (0,6), A (3,7)"},
      {"short job among equal arrivals", "A 0 5, B 0 1, C 1 2",
       "B (0,2), C (1,5), A (0,8)"},
      {"arrival reached during the sweep", "A 0 2, B 5 3, C 6 1",
       "A (0,2), C (6,7), B (5,9)"},
      {"single late process", "X 5 2", "X (5,7)"},
      {"zero service still takes its unit", "A 0 0", "A (0,1)"},
      // A finished-looking record must not finish before it has arrived.
      {"zero service waits for its arrival", "A 0 3, Z 10 0",
       "A (0,3), Z (10,11)"},
      {"zero service arriving mid-sweep", "A 0 2, Z 1 0, B 1 1",
       "Z (1,2), B (1,3), A (0,4)"},
      {"one huge job", "X 0 2000000000", "X (0,2000000000)"},
      {"two huge jobs", "A 0 1000000000, B 0 1000000000",
       "A (0,1999999999), B (0,2000000000)"},
      {"arrival after a long run", "A 0 1000000000, B 500000000 1",
       "B (500000000,500000001), A (0,1000000001)"},
      {"long idle gap", "A 0 10, B 1999999900 10",
       "A (0,10), B (1999999900,1999999910)"},
  };
  for (const Case& c : cases) expectSection(Discipline::roundRobin, c);
}
