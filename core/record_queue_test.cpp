#include "core/record_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
  while (steps < bound && !q.empty() && q.front().remaining - quantum > 0) {
    q.front().remaining -= quantum;
    q.push(q.front());
    q.pop();
    ++steps;
  }
  return steps;
}

}  // namespace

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
  requeueFront(lower, lower);
  EXPECT_EQ(contents(lower), "R0:1 L0:3 ");
}
