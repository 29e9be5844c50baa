#include "sched/standard_round_robin.h"

#include <string>

#include "sched/disciplines.h"
#include "tests/discipline_case.h"
#include "tests/parameters_guard.h"

namespace {

struct QuantumCase {
  int32_t quantum;
  Case c;
};

// The quantum is a parameter of the whole run; each case sets its own.
void expectWithQuantum(const QuantumCase& qc) {
  SchedParameters parameters;
  parameters.quantum = qc.quantum;
  const ParametersGuard use(parameters);
  expectSection(Discipline::standardRoundRobin, qc.c);
}

}  // namespace

TEST(StandardRoundRobin, Cases) {
  const QuantumCase cases[] = {
      {1,
       {"typical cycle, q = 1", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,4), E (8,15), C (4,17), B (2,18), D (6,20)"}},
      {2,
       {"typical cycle, q = 2", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,5), C (4,13), E (8,15), B (2,17), D (6,20)"}},
      {4,
       {"typical cycle, q = 4", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,3), C (4,11), B (2,17), E (8,19), D (6,20)"}},
      {100,
       {"q larger than every service", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,3), B (2,9), C (4,13), D (6,18), E (8,20)"}},
      {2147483647,
       {"the largest q", "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2",
        "A (0,3), B (2,9), C (4,13), D (6,18), E (8,20)"}},
      {1,
       {"a newcomer joins before the preempted process", "A 0 2, B 1 1",
        "B (1,2), A (0,3)"}},
      {3,
       {"arrival during a slice joins before the preempted process",
        "A 0 5, B 1 2", "B (1,5), A (0,7)"}},
      {1,
       {"equal arrivals in typed order", "B 0 2, A 0 2", "B (0,3), A (0,4)"}},
      {1, {"idle gap", "A 0 1, B 5 2", "A (0,1), B (5,7)"}},
      {3, {"idle gap, q = 3", "A 0 2, B 10 4", "A (0,2), B (10,14)"}},
      {1,
       {"zero services take no time", "A 0 0, B 0 2, C 1 0",
        "A (0,0), C (1,1), B (0,2)"}},
      {1,
       {"zero service in the middle of the queue", "A 0 3, Z 0 0, B 0 2",
        "Z (0,1), B (0,4), A (0,5)"}},
      {1,
       {"zero service after an idle gap", "A 0 1, Z 3 0", "A (0,1), Z (3,3)"}},
      {2, {"negative arrivals", "A -10 3, B -9 2", "B (-9,-6), A (-10,-5)"}},
      {1, {"single late process", "X 5 2", "X (5,7)"}},
      // C arrives at 50; the slice [48, 51) is the first to end by then.
      {3,
       {"arrival in the middle of two long runs", "A 0 100, B 0 100, C 50 1",
        "C (50,55), A (0,200), B (0,201)"}},
      {1,
       {"two huge jobs", "A 0 1000000000, B 0 1000000000",
        "A (0,1999999999), B (0,2000000000)"}},
      // A's slices end at multiples of 7: 1000006 is the first at or after
      // 1000000 and after 1000006 itself, the next is 1000013.
      {7,
       {"arrival before the end of a long lone run",
        "A 0 1000000000, B 1000000 3",
        "B (1000000,1000009), A (0,1000000003)"}},
      {7,
       {"arrival at the end of a slice of a long lone run",
        "A 0 1000000000, B 1000006 3",
        "B (1000006,1000009), A (0,1000000003)"}},
      {7,
       {"arrival just after the end of a slice of a long lone run",
        "A 0 1000000000, B 1000007 3",
        "B (1000007,1000016), A (0,1000000003)"}},
      {1000000,
       {"huge q and huge jobs", "A 0 1500000000, B 0 500000000",
        "B (0,1000000000), A (0,2000000000)"}},
      {2147483647,
       {"the largest q and huge jobs", "A 0 1000000000, B 5 1000000000",
        "A (0,1000000000), B (5,2000000000)"}},
      {1,
       {"long idle gap", "A 0 10, B 1999999900 10",
        "A (0,10), B (1999999900,1999999910)"}},
  };
  for (const QuantumCase& qc : cases) expectWithQuantum(qc);
}

// A hundred processes of equal length share the processor up to the time
// bound; they finish in the last round in table order.
TEST(StandardRoundRobin, AHundredLongProcessesUpToTheBound) {
  struct {
    int32_t quantum;
    int64_t lastRoundStart;
    int64_t lastSlice;
  } const quanta[] = {{1, 2147483400, 1}, {1000000, 2100000000, 474835}};
  for (const auto& q : quanta) {
    std::string input;
    std::string expected;
    for (int32_t i = 0; i < 100; ++i) {
      const std::string name = "P" + std::to_string(i);
      input += (i ? ", " : "") + name + " 0 21474835";
      expected += (i ? ", " : "") + name + " (0," +
                  std::to_string(q.lastRoundStart + (i + 1) * q.lastSlice) +
                  ")";
    }
    const std::string name = "q = " + std::to_string(q.quantum);
    expectWithQuantum(
        {q.quantum, {name.c_str(), input.c_str(), expected.c_str()}});
  }
}

// The feedback queue marks the input table's records as it admits them; a
// section that runs after it must still start from fresh records.
TEST(TextbookDisciplines, RunAlikeAfterTheFeedbackQueue) {
  const std::vector<TypedProcess> ps =
      processes("A 0 4 3, B 1 2 1, C 2 3 2, D 9 1 0, E 9 0 1");
  ExplainOptions options{false, false};
  options.sections = {6, {0, 5, 6, 7, 8, 9}};
  std::string alone = runProduction(Discipline::mlfq, ps);
  for (int32_t row = 5; row < 10; ++row) {
    alone += runProduction(static_cast<Discipline>(row), ps);
  }
  EXPECT_EQ(runProductionCycle(ps, options), alone);
}
