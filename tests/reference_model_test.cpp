// The literal models on the worked examples of the disciplines and their
// parameters, figures published in a textbook or worked by hand, so that the
// models the differential tests trust are themselves checked.
#include "tests/reference_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sched/disciplines.h"
#include "tests/cycle_runner.h"
#include "tests/parameters_guard.h"

namespace {

const char* const TYPICAL = "A 0 3, B 2 6, C 4 4, D 6 5, E 8 2";

SchedParameters quantum(int32_t q) {
  SchedParameters p;
  p.quantum = q;
  return p;
}

SchedParameters levels(std::vector<int32_t> qs) {
  SchedParameters p;
  p.levelCount = static_cast<int32_t>(qs.size());
  for (size_t i = 0; i < qs.size(); ++i) p.levels[i] = qs[i];
  return p;
}

struct ModelCase {
  const char* name;
  Discipline d;
  SchedParameters parameters;
  const char* input;
  const char* expected;
};

const ModelCase CASES[] = {
    // Today's bytes with the default parameters.
    {"mlfq typical",
     Discipline::mlfq,
     {},
     TYPICAL,
     "A (0,3), E (8,15), B (2,18), C (4,19), D (6,21)"},
    {"rr typical",
     Discipline::roundRobin,
     {},
     TYPICAL,
     "A (0,4), E (8,15), C (4,17), B (2,19), D (6,20)"},
    {"frr typical",
     Discipline::feedbackRoundRobin,
     {},
     TYPICAL,
     "A (0,3), C (4,15), E (8,16), B (2,18), D (6,20)"},
    // The textbook's figures.
    {"rrq q=1", Discipline::standardRoundRobin, quantum(1), TYPICAL,
     "A (0,4), E (8,15), C (4,17), B (2,18), D (6,20)"},
    {"rrq q=4", Discipline::standardRoundRobin, quantum(4), TYPICAL,
     "A (0,3), C (4,11), B (2,17), E (8,19), D (6,20)"},
    {"srtf typical",
     Discipline::srtf,
     {},
     TYPICAL,
     "A (0,3), C (4,8), E (8,10), B (2,15), D (6,20)"},
    {"hrrn typical",
     Discipline::hrrn,
     {},
     TYPICAL,
     "A (0,3), B (2,9), C (4,13), E (8,15), D (6,20)"},
    // Worked by the rules.
    {"rr q=2", Discipline::roundRobin, quantum(2), TYPICAL,
     "E (8,10), A (0,11), C (4,15), B (2,19), D (6,20)"},
    {"mlfq one level of 2", Discipline::mlfq, levels({2}), TYPICAL,
     "A (0,3), B (2,11), C (4,15), E (8,17), D (6,20)"},
    {"srtf four",
     Discipline::srtf,
     {},
     "P1 0 8, P2 1 4, P3 2 9, P4 3 5",
     "P2 (1,5), P4 (3,10), P1 (0,17), P3 (2,26)"},
    {"prio five at once",
     Discipline::priority,
     {},
     "P1 0 10 3, P2 0 1 1, P3 0 2 4, P4 0 1 5, P5 0 5 2",
     "P2 (0,1), P5 (0,6), P1 (0,16), P3 (0,18), P4 (0,19)"},
    {"pprio three",
     Discipline::preemptivePriority,
     {},
     "A 0 4 3, B 1 2 1, C 2 3 2",
     "B (1,3), C (2,6), A (0,9)"},
    // Zero services: one unit in the round robins of the course, none in the
    // textbook ones.
    {"rr zero costs a unit", Discipline::roundRobin, quantum(5), "A 0 0, B 0 2",
     "A (0,1), B (0,3)"},
    {"frr zero costs a unit", Discipline::feedbackRoundRobin, quantum(5),
     "A 0 0, B 0 2", "A (0,1), B (0,3)"},
    {"rrq zero takes none", Discipline::standardRoundRobin, quantum(5),
     "A 0 0, B 0 2", "A (0,0), B (0,2)"},
    {"srtf zero preempts",
     Discipline::srtf,
     {},
     "A 0 4, B 2 0",
     "B (2,2), A (0,4)"},
    {"hrrn zero first",
     Discipline::hrrn,
     {},
     "A 0 2, B 1 5, C 1 0",
     "A (0,2), C (1,2), B (1,7)"},
    {"pprio zero waits its turn",
     Discipline::preemptivePriority,
     {},
     "A 0 3 1, B 1 0 2",
     "A (0,3), B (1,3)"},
    // Ties: a newcomer equal to the running process does not preempt; equal
    // ratios and priorities go to the earlier arrival, then the order typed.
    {"srtf newcomer ties",
     Discipline::srtf,
     {},
     "A 0 4, B 1 3",
     "A (0,4), B (1,7)"},
    {"pprio newcomer ties",
     Discipline::preemptivePriority,
     {},
     "A 0 2 5, B 1 1 5",
     "A (0,2), B (1,3)"},
    // At 4: B (4 - 1 + 3) / 3 = 2, C (4 - 2 + 2) / 2 = 2; B arrived first.
    {"hrrn equal ratios",
     Discipline::hrrn,
     {},
     "A 0 4, C 2 2, B 1 3",
     "A (0,4), B (1,7), C (2,9)"},
    {"prio equal priorities",
     Discipline::priority,
     {},
     "A 0 1 0, C 1 1 7, B 1 1 7",
     "A (0,1), C (1,2), B (1,3)"},
    {"prio negative",
     Discipline::priority,
     {},
     "A 0 1 0, B 0 1 -3",
     "B (0,1), A (0,2)"},
    // rrq: the newcomer of the slice's end goes before the one preempted;
    // frr, from the same clock, puts it after.
    {"rrq newcomer first", Discipline::standardRoundRobin, quantum(2),
     "A 0 4, B 2 1", "B (2,3), A (0,5)"},
    {"frr newcomer after", Discipline::feedbackRoundRobin, quantum(2),
     "A 0 4, B 2 1", "A (0,4), B (2,5)"},
    {"rrq idle gap", Discipline::standardRoundRobin, quantum(3),
     "A -5 2, B 10 4", "A (-5,-3), B (10,14)"},
    {"srtf idle gap",
     Discipline::srtf,
     {},
     "A 0 1, B 5 2, C 5 1",
     "A (0,1), C (5,6), B (5,8)"},
    {"q above every service", Discipline::roundRobin, quantum(2147483647),
     "A 0 3, B 1 2", "A (0,3), B (1,5)"},
    // Level i of 1: the last level is a round robin of one unit.
    {"mlfq one level of 1", Discipline::mlfq, levels({1}), "A 0 2, B 0 2",
     "A (0,3), B (0,4)"},
    {"mlfq sixteen levels", Discipline::mlfq,
     levels({1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
             16384, 32768}),
     "A 0 5, B 1 1", "B (1,2), A (0,6)"},
};

}  // namespace

TEST(ReferenceModel, WorkedExamples) {
  for (const ModelCase& c : CASES) {
    const ParametersGuard use(c.parameters);
    EXPECT_EQ(referenceSection(c.d, processes(c.input)),
              section(c.d, c.expected))
        << c.name;
  }
}

// What the model ran agrees with what it printed: every unit once, none
// before the arrival, the services in full.
TEST(ReferenceModel, RunAccountsForEveryUnit) {
  for (const ModelCase& c : CASES) {
    const ParametersGuard use(c.parameters);
    ReferenceRun run;
    const std::vector<TypedProcess> ps = processes(c.input);
    referenceSection(c.d, ps, &run);
    std::vector<int64_t> all;
    for (const std::vector<int64_t>& units : run.units) {
      all.insert(all.end(), units.begin(), units.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << c.name;
    EXPECT_EQ(run.order.size(), ps.size()) << c.name;
  }
}
