/*
 * Checks the highest response ratio discipline against hand-worked schedules. Each case goes
 * through expectSection, which pairs an input text of name, arrival and service with the expected
 * records, in completion order, as name (arrival, finish).
 */
#include "sched/hrrn.h"

#include "tests/discipline_case.h"

TEST(Hrrn, Cases) {
  // Waiting counts relative to length: in "waiting raises a long job", at 10 B has (9 + 4) / 4 =
  // 3.25 and C (1 + 1) / 1 = 2, so the longer B runs first. A zero service has no finite ratio and
  // is expected ahead of the rest. In the widest case C has waited 2147483647 by -1, so waiting
  // plus service is 2147483648, one more than int32_t holds.
  const Case cases[] = {
      // At 9: C 9/4, D 8/5, E 3/2; at 13: D 12/5, E 7/2.
      {"typical cycle", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
       "A (0,3), B (2,9), C (4,13), E (8,15), D (6,20)"},
      // At 7 both have 5/2.
      {"equal ratios, earlier arrival wins", "A 0 7, C 1 4, B 4 2",
       "A (0,7), C (1,11), B (4,13)"},
      {"equal arrivals and ratios in typed order", "A 0 2, Z 1 3, Y 1 3",
       "A (0,2), Z (1,5), Y (1,8)"},
      // Both have ratio 1 at 10, whatever their lengths.
      {"idle gap into two arrivals", "A 0 3, B 10 2, C 10 1",
       "A (0,3), B (10,12), C (10,13)"},
      {"idle gaps", "A 0 2, B 5 3, C 6 1", "A (0,2), B (5,8), C (6,9)"},
      {"waiting raises a long job", "A 0 10, B 1 4, C 9 1",
       "A (0,10), B (1,14), C (9,15)"},
      {"zero service first, even when just arrived", "A 0 5, B 1 3, Z 5 0",
       "A (0,5), Z (5,5), B (1,8)"},
      {"zero service first among equal arrivals", "A 0 3, Z 0 0",
       "Z (0,0), A (0,3)"},
      {"zero services in table order", "A 0 1, Z2 0 0, Z1 0 0",
       "Z2 (0,0), Z1 (0,0), A (0,1)"},
      {"negative arrivals", "A -5 3, B -4 1, C -4 2",
       "A (-5,-2), B (-4,-1), C (-4,1)"},
      // At 3, X's ratio is 2 + 1/(10^9 + 1) and Y's 2 + 1/10^9: closer than
      // any floating-point ratio can tell.
      {"ratios that only exact arithmetic tells apart",
       "A -1000000000 1000000003, X -999999999 1000000001, "
       "Y -999999998 1000000000",
       "A (-1000000000,3), Y (-999999998,1000000003), "
       "X (-999999999,2000000004)"},
      {"the widest waits there are",
       "A -2147483648 2147483647, B -2147483648 2147483640, "
       "C -2147483648 1",
       "A (-2147483648,-1), C (-2147483648,0), B (-2147483648,2147483640)"},
  };
  for (const Case& c : cases) expectSection(Discipline::hrrn, c);
}
