#include "sched/feedback_round_robin.h"

#include "tests/discipline_case.h"
#include "tests/parameters_guard.h"

TEST(FeedbackRoundRobin, Cases) {
  const Case cases[] = {
      {"typical cycle", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
       "A (0,3), C (4,15), E (8,16), B (2,18), D (6,20)"},
      {"empty-queue jump passes an arrival at the clock",
       "P1 0 1, P2 1 1, P3 5 1", "P1 (0,1), P3 (5,6), P2 (1,7)"},
      {"idle jumps", "A 0 2, B 5 3, C 6 1", "A (0,2), C (6,8), B (5,9)"},
      {"equal arrivals join in table order", "C 0 4, A 3 2, B 3 1",
       "C (0,4), B (3,6), A (3,7)"},
      {"single late process", "X 5 2", "X (5,7)"},
      // The queue runs empty as the last record arrives: nothing later to
      // jump to, so it is admitted at the clock.
      {"queue empties as the last record arrives", "A 0 1, B 1 1",
       "A (0,1), B (1,2)"},
      {"zero service takes one slice", "A 0 0, B 0 2", "A (0,1), B (0,3)"},
      {"one huge job", "X 0 2000000000", "X (0,2000000000)"},
      {"two huge jobs", "A 0 1000000000, B 0 1000000000",
       "A (0,1999999999), B (0,2000000000)"},
      {"arrival after a long run", "A 0 1000000000, B 500000000 1",
       "B (500000000,500000002), A (0,1000000001)"},
      {"long idle gap", "A 0 10, B 1999999900 10",
       "A (0,10), B (1999999900,1999999910)"},
      // A's last slice follows its run of plain slices at once, without an
      // admission test, which would have found nothing before it: B and C,
      // due as it ends, join an empty queue in table order.
      {"arrivals as the slice that ends a run finishes the front",
       "A 0 5, B 5 1, C 5 1", "A (0,5), B (5,6), C (5,7)"},
  };
  for (const Case& c : cases) expectSection(Discipline::feedbackRoundRobin, c);
}

TEST(FeedbackRoundRobin, QueueIsEmptyAfterEveryCycle) {
  runProduction(Discipline::feedbackRoundRobin,
                processes("A 0 7, B 3 9, C 3 1, D 40 2"));
  EXPECT_TRUE(frrQueue.empty());
}

TEST(FeedbackRoundRobin, CasesWithAQuantum) {
  struct QuantumCase {
    int32_t quantum;
    Case c;
  } cases[] = {
      {2,
       {"typical cycle, slices of two", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,3), B (2,11), C (4,15), E (8,17), D (6,20)"}},
      // The queue runs empty when A ends at 3, so the clock jumps to C's
      // arrival and B, waiting since 2, joins behind C.
      {100,
       {"a slice beyond every service", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,3), C (4,8), B (2,14), D (6,19), E (8,21)"}},
      {3,
       {"zero service still takes its unit", "A 0 0, B 0 4",
        "A (0,1), B (0,5)"}},
      // A is queued again at 3 before the admissions at 3 put B and C
      // behind it.
      {3,
       {"arrivals at the end of a slice join behind the preempted",
        "A 0 7, B 3 1, C 3 1", "B (3,7), C (3,8), A (0,9)"}},
      {2,
       {"empty-queue jump passes an arrival at the clock",
        "P1 0 2, P2 2 1, P3 5 1", "P1 (0,2), P3 (5,6), P2 (2,7)"}},
      {4,
       {"negative arrivals and an idle jump", "A -10 5, B -3 2",
        "A (-10,-5), B (-3,-1)"}},
      {2147483647,
       {"largest slice", "A 0 2000000000, B 1 100000000",
        "A (0,2000000000), B (1,2100000000)"}},
      {1000,
       {"many rounds of long slices", "A 0 1000000000, B 0 999999999",
        "A (0,1999999000), B (0,1999999999)"}},
      // B is admitted at 500000001, behind A, queued again just before.
      {3,
       {"arrival during a long run", "A 0 1000000000, B 500000000 1",
        "B (500000000,500000005), A (0,1000000001)"}},
      {1000,
       {"times at the bound", "A 0 2147483000, B 600 45",
        "B (600,2045), A (0,2147483045)"}},
      {2147483647,
       {"times at the bound, largest slice", "A 0 2147483000, B 600 45",
        "A (0,2147483000), B (600,2147483045)"}},
  };
  for (const QuantumCase& q : cases) {
    SchedParameters parameters;
    parameters.quantum = q.quantum;
    const ParametersGuard use(parameters);
    expectSection(Discipline::feedbackRoundRobin, q.c);
  }
}
