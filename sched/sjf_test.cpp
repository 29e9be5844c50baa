#include "sched/sjf.h"

#include <string>
#include <vector>

#include "core/process_record.h"
#include "tests/discipline_case.h"
#include "tests/rng.h"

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
      // Many ready records on the same service: the choice among them is the
      // table order, whatever else is ready or arrives later.
      {"a shorter job among many equal ones",
       "Z 0 3, B 1 2, C 1 2, D 1 2, E 1 2, F 1 1, G 1 2",
       "Z (0,3), F (1,4), B (1,6), C (1,8), D (1,10), E (1,12), G (1,14)"},
      {"a later shorter arrival between equal waiting jobs",
       "A 0 10, B 2 3, C 5 3, D 5 3, E 12 1",
       "A (0,10), B (2,13), E (12,14), C (5,17), D (5,20)"},
      {"equal jobs typed against arrival order", "A 0 4, D 3 2, C 2 2, B 1 2",
       "A (0,4), B (1,6), C (2,8), D (3,10)"},
      {"an idle jump onto equal arrivals", "A 0 1, E 5 2, B 5 2, C 5 2, D 5 1",
       "A (0,1), D (5,6), E (5,8), B (5,10), C (5,12)"},
  };
  for (const Case& c : cases) expectSection(Discipline::sjf, c);
}

// Full cycles of 100 records that arrive in a few crowds with only a few
// service times among them, so that most choices are among ties, against the
// literal model's scan of the table.
TEST(Sjf, HundredRecordsOfFewServicesMatchTheLiteralModel) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    Rng rng{seed};
    const int32_t crowds = rng.in(1, 5);
    const int32_t services = rng.in(1, 3);
    std::vector<TypedProcess> ps;
    for (int32_t i = 0; i < MAX_PROCESSES; ++i) {
      ps.push_back({"P" + std::to_string(i), 40 * rng.in(0, crowds - 1),
                    rng.in(0, services)});
    }
    EXPECT_EQ(runProduction(Discipline::sjf, ps),
              referenceSection(Discipline::sjf, ps))
        << "seed " << seed;
  }
}
