#include "sched/round_robin.h"

#include "tests/discipline_case.h"
#include "tests/parameters_guard.h"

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
      // B joins after A has run alone for 1500000000 units, with more than
      // 647483648 units of its own: what B owes and has left passes 32 bits.
      {"units owed past 32 bits",
       "A -2147483648 1501000000, B -647483648 700000000",
       "A (-2147483648,-645483648), B (-647483648,53516352)"},
  };
  for (const Case& c : cases) expectSection(Discipline::roundRobin, c);
}

TEST(RoundRobin, CasesWithAQuantum) {
  struct QuantumCase {
    int32_t quantum;
    Case c;
  } cases[] = {
      {2,
       {"typical cycle, slices of two", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "E (8,10), A (0,11), C (4,15), B (2,19), D (6,20)"}},
      {100,
       {"a slice beyond every service is first come, first served",
        "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,3), B (2,9), C (4,13), D (6,18), E (8,20)"}},
      {5,
       {"zero service still takes its unit", "A 0 0, B 0 3",
        "A (0,1), B (0,4)"}},
      {2,
       {"zero service arriving mid-sweep", "A 0 2, Z 1 0, B 1 1",
        "A (0,2), Z (1,3), B (1,4)"}},
      // After A the clock jumps to 5; B's first slice takes it to 8, past
      // C's arrival, so C is served in that sweep.
      {3,
       {"idle gap, then an arrival reached in the sweep", "A 0 2, B 5 7, C 6 1",
        "A (0,2), C (6,9), B (5,13)"}},
      {2,
       {"equal arrivals in table order", "A 0 3, B 0 3, C 0 1",
        "C (0,5), A (0,6), B (0,7)"}},
      {4, {"negative arrivals", "A -10 5, B -3 2", "A (-10,-5), B (-3,-1)"}},
      {2147483647,
       {"largest slice", "A 0 2000000000, B 1 100000000",
        "A (0,2000000000), B (1,2100000000)"}},
      // 999999 sweeps of 2000 units, then A's last 1000 and B's last 999.
      {1000,
       {"many sweeps of long slices", "A 0 1000000000, B 0 999999999",
        "A (0,1999999000), B (0,1999999999)"}},
      // A's slice that ends at 500000001 is the first to pass B's arrival.
      {3,
       {"arrival during a long run", "A 0 1000000000, B 500000000 1",
        "B (500000000,500000002), A (0,1000000001)"}},
      // At the time bound: latest arrival + services + count = 2^31 - 1.
      {1000,
       {"times at the bound", "A 0 2147483000, B 600 45",
        "B (600,1045), A (0,2147483045)"}},
      {2147483647,
       {"times at the bound, largest slice", "A 0 2147483000, B 600 45",
        "A (0,2147483000), B (600,2147483045)"}},
  };
  for (const QuantumCase& q : cases) {
    SchedParameters parameters;
    parameters.quantum = q.quantum;
    const ParametersGuard use(parameters);
    expectSection(Discipline::roundRobin, q.c);
  }
}
