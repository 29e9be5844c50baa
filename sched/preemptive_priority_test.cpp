/*
 * Checks preemptive priority through expectSection: each case pairs typed processes with the
 * expected name (arrival, finish) list in completion order.
 */
#include "sched/preemptive_priority.h"

#include "tests/discipline_case.h"

// The fourth field of each process is its priority.
TEST(PreemptivePriority, Cases) {
  // In the nested case A runs 0 to 1, B 1 to 2, C 2 to 3, then B resumes until 5 and A until 9. A
  // zero service still competes by priority: Z, arrived at 1, finishes at 3 behind A or at 1 ahead
  // of it. The extreme priorities differ by more than 32 bits hold, so keys must be compared, not
  // subtracted.
  const Case cases[] = {
      {"preemption of the textbook", "A 0 4 3, B 1 2 1, C 2 3 2",
       "B (1,3), C (2,6), A (0,9)"},
      {"a preemption within a preemption", "A 0 5 3, B 1 3 2, C 2 1 1",
       "C (2,3), B (1,5), A (0,9)"},
      {"newcomer tying with the running process", "A 0 3 2, B 1 2 2",
       "A (0,3), B (1,5)"},
      // At 2 the preempted A and the later C have the same number.
      {"equal priorities, earlier arrival wins", "A 0 4 2, B 1 1 1, C 1 2 2",
       "B (1,2), A (0,5), C (1,7)"},
      {"equal arrivals and priorities in typed order", "Y 0 2 1, X 0 1 1",
       "Y (0,2), X (0,3)"},
      {"priority, not length, decides", "A 0 1 2, B 0 9 1",
       "B (0,9), A (0,10)"},
      {"idle gap", "A 0 1 1, B 3 2 1", "A (0,1), B (3,5)"},
      {"zero service waits for its turn", "A 0 3 1, Z 1 0 5",
       "A (0,3), Z (1,3)"},
      {"urgent zero service preempts", "A 0 3 5, Z 1 0 1", "Z (1,1), A (0,3)"},
      {"negative priority", "A 0 3 0, B 1 1 -5", "B (1,2), A (0,4)"},
      {"the extreme priorities", "A 0 3 2147483647, B 1 1 -2147483648",
       "B (1,2), A (0,4)"},
      {"negative arrivals", "A -5 3 2, B -4 1 1", "B (-4,-3), A (-5,-1)"},
      {"finishing near the bound", "A 0 2147483000 5, B 100 40 1",
       "B (100,140), A (0,2147483040)"},
  };
  for (const Case& c : cases) expectSection(Discipline::preemptivePriority, c);
}
