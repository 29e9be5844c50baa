/*
 * Checks the closed-form round-robin runs against a plain loop that takes one step at a time. Two
 * queues are built from the same numbers; one goes through the closed form, the other through
 * stepOneByOne, and both the step count and the queue left behind have to agree. Queues are
 * compared as text, so a failure shows order and remaining times at once. One test also switches
 * on the global run log and reads the logged trains back by slot.
 */
#include "core/record_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/run_log.h"

namespace {

// Names are the prefix plus the starting position, so contents still tells records apart when
// their remaining times are equal.
RecordQueue queueOf(const std::vector<int32_t>& remaining,
                    const std::string& prefix = "R") {
  RecordQueue q;
  for (size_t i = 0; i < remaining.size(); ++i) {
    ProcessRecord r;
    r.name = prefix + std::to_string(i);
    r.remaining = remaining[i];
    q.push(r);
  }
  return q;
}

// The queue front to back, as "name:remaining" items.
std::string contents(RecordQueue q) {
  std::string text;
  for (; !q.empty(); q.pop()) {
    text += q.front().name + ":" + std::to_string(q.front().remaining) + " ";
  }
  return text;
}

// Round-robin steps one at a time, up to the bound or the first step that
// would leave its record with nothing: the definition the closed form keeps.
int64_t stepOneByOne(RecordQueue& q, int32_t quantum, int64_t bound) {
  int64_t steps = 0;
  // Strictly above 0: a record with 4 left and a quantum of 4 stops the run untouched. With times
  // of at least 0 and a positive quantum the subtraction cannot overflow.
  while (steps < bound && !q.empty() && q.front().remaining - quantum > 0) {
    q.front().remaining -= quantum;
    // Added at the back before the front goes, so a lone record follows itself: 10 with quantum 4
    // becomes 6, then 2, and stops after two steps.
    q.push(q.front());
    q.pop();
    ++steps;
  }
  return steps;
}

}  // namespace

// In {100, 9, 100} with quantum 4, two whole rounds leave 92, 1, 92; the first record steps once
// more to 88, then the 1 ends the run after 7 steps.
TEST(RecordQueue, ClosedFormRunMatchesSteppingOneByOne) {
  struct Case {
    const char* name;
    std::vector<int32_t> remaining;
    int32_t quantum;
    int64_t bound;
  } cases[] = {
      {"empty queue", {}, 4, 100},
      {"bound zero", {100}, 4, 0},
      {"lone record finishes within the bound", {10}, 4, 100},
      {"front finishes in the next step", {3, 100}, 4, 100},
      {"front needs exactly one quantum", {4, 100}, 4, 100},
      {"whole rounds that end on a multiple", {8, 8}, 4, 100},
      {"a later record ends the run", {100, 9, 100}, 4, 1000},
      {"equal last rounds: the earlier position ends it", {12, 11, 9}, 4, 100},
      {"bound shorter than a round", {50, 50, 50, 50}, 4, 2},
      {"bound in the middle of a later round", {50, 50, 50}, 4, 10},
      {"nothing left waits for its turn", {5, 0, 9}, 1, 100},
      {"unit slices over whole rounds", {7, 3, 5}, 1, 100},
      {"no record finishes before the bound", {1000, 2000, 3000}, 1, 1234},
      {"largest quantum: every record ends in its first step",
       {5, 2000000000},
       2147483647,
       100},
      {"whole rounds of a quantum near the remaining times",
       {2147483647, 2147483646, 2147483647},
       1000000000,
       INT64_MAX},
      {"equal last rounds of a long quantum", {2500, 3000, 2001}, 1000, 100},
      {"records near the limit, small slices",
       {2147483647, 2147483600},
       7,
       1000001},
  };
  for (const Case& c : cases) {
    RecordQueue closed = queueOf(c.remaining);
    RecordQueue stepped = queueOf(c.remaining);
    const int64_t plain = runPlainStepsUpTo(closed, c.quantum, c.bound, 0);
    EXPECT_EQ(plain, stepOneByOne(stepped, c.quantum, c.bound)) << c.name;
    EXPECT_EQ(contents(closed), contents(stepped)) << c.name;
  }
}

TEST(RecordQueue, RequeueFrontMovesTheFrontToTheBack) {
  RecordQueue upper = queueOf({1, 2});
  RecordQueue lower = queueOf({3}, "L");
  requeueFront(upper, lower);
  EXPECT_EQ(contents(upper), "R1:2 ");
  EXPECT_EQ(contents(lower), "L0:3 R0:1 ");
  // With the same queue on both sides the call has to act as a rotation.
  requeueFront(lower, lower);
  EXPECT_EQ(contents(lower), "R0:1 L0:3 ");
}

TEST(RecordQueue, PlainStepsAreLoggedAsTrainsOfWholeSlices) {
  RecordQueue q = queueOf({100, 100});
  int32_t slot = 0;
  // The log files runs by slot, so each record needs its own before anything is logged.
  for (ProcessRecord& r : q) r.slot = slot++;
  runLogOn = true;
  startRunLog();
  // Five steps of 3 from 10: the first record runs at 10, 16 and 22, the
  // second at 13 and 19.
  EXPECT_EQ(runPlainStepsUpTo(q, 3, 5, 10), 5);
  // The flag is global and a failed ASSERT leaves the test at once, so it is cleared before the
  // first one. Reading the log does not need it.
  runLogOn = false;
  ASSERT_EQ(runsOf(0).size(), 1u);
  ASSERT_EQ(runsOf(1).size(), 1u);
  const RunTrain first = runsOf(0)[0];
  const RunTrain second = runsOf(1)[0];
  // The period is two records times 3 units; the odd fifth step gives the first record its third
  // run.
  EXPECT_EQ((std::vector<int64_t>{first.start, first.period, first.length,
                                  first.count}),
            (std::vector<int64_t>{10, 6, 3, 3}));
  EXPECT_EQ((std::vector<int64_t>{second.start, second.period, second.length,
                                  second.count}),
            (std::vector<int64_t>{13, 6, 3, 2}));
  EXPECT_EQ(contents(q), "R1:94 R0:91 ");
}

TEST(RecordQueue, KeptRunsWithArrivalsMatchSteppingOneByOne) {
  // Each turn runs up to its bound, then a record joins the back (`joining`
  // at least 0), or the front, which the run stopped short for, finishes
  // (-1), or nothing happens (-2): what the disciplines do between runs.
  struct Turn {
    int64_t bound;
    int32_t joining;
  };
  // In the first case ten steps leave 80 and 80, and a record of 5 joins. Five more steps bring it
  // to 1 at the front, where it finishes ahead of both older ones.
  struct Case {
    const char* name;
    std::vector<int32_t> remaining;
    int32_t quantum;
    std::vector<Turn> turns;
  } cases[] = {
      {"an arrival that finishes before the kept first",
       {100, 100},
       4,
       {{10, 5}, {1000, -1}, {1000, -2}}},
      {"runs that end at arrivals, then finishes",
       {30, 50, 70},
       4,
       {{5, 200}, {7, 9}, {100, -1}, {100, -1}, {1000, -2}}},
      {"an arrival in the kept first's last round",
       {9, 100},
       4,
       {{2, 1}, {100, -1}, {100, -2}}},
      {"the kept count reached exactly",
       {13, 40},
       4,
       {{3, 50}, {3, -2}, {1, -1}, {100, -2}}},
      {"unit slices", {7, 3, 5}, 1, {{2, 4}, {3, 6}, {100, -1}, {100, -2}}},
      {"a lone record and an arrival",
       {50},
       3,
       {{4, 20}, {100, -1}, {100, -2}}},
  };
  for (const Case& c : cases) {
    RecordQueue closed = queueOf(c.remaining);
    RecordQueue stepped = queueOf(c.remaining);
    int32_t joined = 0;
    for (const Turn& t : c.turns) {
      EXPECT_EQ(runKeptPlainStepsUpTo(closed, c.quantum, t.bound, 0),
                stepOneByOne(stepped, c.quantum, t.bound))
          << c.name;
      // Later turns build on these queues, so a mismatch ends the test here.
      ASSERT_EQ(contents(closed), contents(stepped)) << c.name;
      if (t.joining >= 0) {
        ProcessRecord r;
        r.name = "J" + std::to_string(joined++);
        r.remaining = t.joining;
        closed.push(r);
        stepped.push(r);
      } else if (t.joining == -1 && !stepped.empty()) {
        // Checking one queue for emptiness is enough, since their contents were just found equal.
        closed.pop();
        stepped.pop();
      }
    }
  }
}
