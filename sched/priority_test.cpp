/*
 * Checks non-preemptive priority through expectSection, above all that a choice is made only when
 * a run ends and among everything arrived by then.
 */
#include "sched/priority.h"

#include "tests/discipline_case.h"

// The fourth field of each process is its priority.
TEST(Priority, Cases) {
  // Table order, not typed order, breaks ties between different arrivals: C is typed before B but
  // arrives later, so at 3 B runs first. With priority -2147483648, C's heap key is -2^63 plus its
  // index 2, which still fits 64 bits; even so C waits for B to finish at -4.
  const Case cases[] = {
      {"equal arrivals of the textbook",
       "P1 0 10 3, P2 0 1 1, P3 0 2 4, P4 0 1 5, P5 0 5 2",
       "P2 (0,1), P5 (0,6), P1 (0,16), P3 (0,18), P4 (0,19)"},
      {"no preemption", "A 0 4 3, B 1 2 1, C 2 3 2",
       "A (0,4), B (1,6), C (2,9)"},
      {"the first arrival is not served first by right", "A 0 5 2, B 0 1 1",
       "B (0,1), A (0,6)"},
      {"equal priorities, earlier arrival wins", "A 0 3 1, C 2 2 1, B 1 2 1",
       "A (0,3), B (1,5), C (2,7)"},
      {"equal arrivals and priorities in typed order", "Y 0 2 1, X 0 1 1",
       "Y (0,2), X (0,3)"},
      {"idle gap into two arrivals", "A 0 3 1, B 10 2 5, C 10 1 4",
       "A (0,3), C (10,11), B (10,13)"},
      {"negative arrivals and priorities",
       "A -5 2 0, B -5 1 -1, C -4 1 -2147483648",
       "B (-5,-4), C (-4,-3), A (-5,-1)"},
      {"the least urgent there is", "A 0 2 2147483647, B 0 1 2147483646",
       "B (0,1), A (0,3)"},
      {"zero service in its turn", "A 0 2 1, Z 0 0 2", "A (0,2), Z (0,2)"},
      {"urgent zero service", "A 0 2 2, Z 0 0 1", "Z (0,0), A (0,2)"},
      {"single late process", "X 5 2 7", "X (5,7)"},
      {"finishing near the bound", "A 0 2147483000 1, B 0 40 2",
       "A (0,2147483000), B (0,2147483040)"},
  };
  for (const Case& c : cases) expectSection(Discipline::priority, c);
}
