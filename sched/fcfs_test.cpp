/*
 * Checks the discipline on small cycles, each case giving a label, the processes as name, arrival
 * and service, and the expected arrival and finish in completion order.
 */
#include "sched/fcfs.h"

#include "tests/discipline_case.h"

TEST(Fcfs, Cases) {
  // In the typical cycle B waits until A ends at 3, then finishes at 3 + 6 = 9.
  const Case cases[] = {
      {"typical cycle", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
       "A (0,3), B (2,9), C (4,13), D (6,18), E (8,20)"},
      {"idle jump to the next arrival", "A 0 2, B 5 3, C 6 1",
       "A (0,2), B (5,8), C (6,9)"},
      {"typed out of order", "A 3 2, B 3 1, C 0 4",
       "C (0,4), A (3,6), B (3,7)"},
      {"clock starts at a negative first arrival", "X -3 2", "X (-3,-1)"},
      {"clock starts at a late first arrival", "X 5 2", "X (5,7)"},
      {"zero service", "A 1 0, B 1 2", "A (1,1), B (1,3)"},
      {"one huge job", "X 0 2000000000", "X (0,2000000000)"},
      {"long idle gap", "A 0 10, B 1999999900 10",
       "A (0,10), B (1999999900,1999999910)"},
      {"most negative arrival", "X -2147483648 5",
       "X (-2147483648,-2147483643)"},
  };
  for (const Case& c : cases) expectSection(Discipline::fcfs, c);
}
