/*
 * Checks the printed section of the preemptive shortest-job discipline on small hand-written
 * cycles. Each case gives records as name, arrival, service, and expects name (arrival,finish) in
 * completion order, so both the finish times and the order of equal finishes are checked.
 */
#include "sched/srtf.h"

#include "tests/discipline_case.h"

TEST(Srtf, Cases) {
  // In the typical cycle A runs to 3 and B to 4, where C with 4 left displaces B with 5. At 8 E's
  // 2 is least; at 10 B and D both have 5 left and B, the earlier arrival, goes first.
  const Case cases[] = {
      {"typical cycle", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
       "A (0,3), C (4,8), E (8,10), B (2,15), D (6,20)"},
      {"preemptions of the textbook", "P1 0 8, P2 1 4, P3 2 9, P4 3 5",
       "P2 (1,5), P4 (3,10), P1 (0,17), P3 (2,26)"},
      // At 1 both have 3 left: the running one keeps the processor.
      {"newcomer tying with the running process", "A 0 4, B 1 3",
       "A (0,4), B (1,7)"},
      {"newcomer with strictly less takes over", "A 0 4, B 1 2",
       "B (1,3), A (0,6)"},
      // At 3 the preempted A and the later C both have 5 left.
      {"equal remaining, earlier arrival wins", "A 0 6, B 1 2, C 2 5",
       "B (1,3), A (0,8), C (2,13)"},
      {"equal arrivals and times in typed order", "B 0 3, A 0 3",
       "B (0,3), A (0,6)"},
      {"idle gap, then a preemption", "A 0 2, B 5 3, C 6 1",
       "A (0,2), C (6,7), B (5,9)"},
      {"idle gap into two arrivals", "A 0 3, B 10 2, C 10 1",
       "A (0,3), C (10,11), B (10,13)"},
      {"zero service preempts at its arrival", "A 0 5, Z 2 0",
       "Z (2,2), A (0,5)"},
      {"zero service first among equal arrivals", "A 0 3, Z 0 0",
       "Z (0,0), A (0,3)"},
      {"zero services only", "A 0 0, B 0 0, C 5 0",
       "A (0,0), B (0,0), C (5,5)"},
      {"negative arrivals", "A -5 3, B -4 1", "B (-4,-3), A (-5,-1)"},
      {"single late process", "X 5 2", "X (5,7)"},
      {"from the earliest time there is", "A -2147483648 2147483000, B -1000 5",
       "B (-1000,-995), A (-2147483648,-643)"},
      {"finishing near the bound", "A 0 2147483000, B 100 40",
       "B (100,140), A (0,2147483040)"},
  };
  for (const Case& c : cases) expectSection(Discipline::srtf, c);
}
