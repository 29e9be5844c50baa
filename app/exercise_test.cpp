// The generator against its worked examples and against the rule written
// again in tests/exercise_model, over the extreme seeds and random ones,
// every count and the maxima at their bounds.
#include "app/exercise.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/line_writers.h"
#include "tests/console_guard.h"
#include "tests/exercise_model.h"
#include "tests/rng.h"

namespace {

// The problem text of the settings as the generator draws and prints it.
std::string generatedText(const ExerciseOptions& exercise, bool withPriority) {
  // Comes before setConsole, which points the line writers at streams local to this function.
  const ConsoleGuard restore;
  std::ostringstream out;
  std::ostringstream err;
  setConsole(out, err, true, true);
  // One state runs through all the cycles, so the second list continues the stream where the first
  // stopped.
  uint64_t state = exercise.seed;
  for (int32_t k = 0; k < exercise.cycles; ++k) {
    drawCycle(state, exercise, withPriority);
    printProblem(withPriority);
  }
  return out.str();
}

std::string modelText(const ExerciseOptions& e, bool withPriority) {
  // A top priority of 0 stands for lists without priorities; no case below uses 0 as a real
  // maximum.
  return modelProblemText({e.seed, e.processes, e.maxArrival, e.maxService,
                           withPriority ? e.maxPriority : 0, e.cycles});
}

}  // namespace

// Settings not assigned here keep their defaults, so changing the default count or maxima changes
// the expected texts. In the second example A, B and C all arrive at 0 and keep the order they
// were drawn in.
TEST(Exercise, WorkedExamples) {
  ExerciseOptions first;
  first.seed = 2026;
  EXPECT_EQ(generatedText(first, false),
            "5\nA 0 2\nB 1 7\nC 3 2\nD 4 1\nE 6 5\n");
  ExerciseOptions second;
  second.seed = 1;
  second.processes = 4;
  EXPECT_EQ(generatedText(second, true),
            "4\nA 0 6 5\nB 0 6 2\nC 0 1 3\nD 1 6 4\n");
}

TEST(Exercise, SplitMix64FirstDraws) {
  // The first draws from state 0, as the generator's published reference
  // values give them.
  uint64_t state = 0;
  EXPECT_EQ(nextDraw(state), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(nextDraw(state), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(nextDraw(state), 0x06C45D188009454Full);
}

TEST(Exercise, DrawsTheWholeRangeOfSixtyFourBits) {
  // hi - lo + 1 that does not fit 32 bits, and a range of one value.
  uint64_t state = UINT64_MAX;
  for (int i = 0; i < 1000; ++i) {
    const int64_t v = drawBetween(state, 0, INT32_MAX);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, INT32_MAX);
    // The one-value range also takes a draw, so the wide range above sees every second value of
    // the stream.
    ASSERT_EQ(drawBetween(state, 7, 7), 7);
  }
}

TEST(Exercise, AgreesWithTheRuleOverSeedsCountsAndBounds) {
  struct Case {
    int32_t maxArrival;
    int32_t maxService;
    int32_t maxPriority;
  } cases[] = {
      {10, 10, 5},  // the defaults
      {0, 1, 1},    // every maximum at its least
      {0, 2147483647 / 101 - 1, 2147483647},
      {2147483647 - 101, 1, 2},
      {1000000, 1000, 3},
  };
  Rng rng{29};
  uint64_t seeds[] = {0, 1, UINT64_MAX, UINT64_MAX - 1, 0x8000000000000000ull,
                      0, 0, 0};
  // Fills the three places left at 0, indices 5 to 7. The trace below names the seed, so a failing
  // case can be repeated.
  for (size_t i = 5; i < std::size(seeds); ++i) seeds[i] = rng.next();
  for (const Case& c : cases) {
    for (uint64_t seed : seeds) {
      // Counts from 1 to 100 cross the change of naming between 26 and 27 processes.
      for (int32_t n = 1; n <= 100; ++n) {
        ExerciseOptions e;
        e.seed = seed;
        e.processes = n;
        e.maxArrival = c.maxArrival;
        e.maxService = c.maxService;
        e.maxPriority = c.maxPriority;
        // Gives 1 to 3 cycles (n = 1 gives 2, n = 2 gives 3, n = 3 gives 1), so the state carried
        // between cycles is compared too.
        e.cycles = n % 3 + 1;
        // Cuts short only the case with arrivals up to 2147483546: each process adds 2, so n = 50
        // reaches 2147483646 and n = 51 passes the bound.
        if (exerciseTooLong(e)) continue;
        for (bool withPriority : {false, true}) {
          SCOPED_TRACE("seed " + std::to_string(seed) + ", n " +
                       std::to_string(n) + ", A " +
                       std::to_string(c.maxArrival) + ", S " +
                       std::to_string(c.maxService) +
                       (withPriority ? ", P " + std::to_string(c.maxPriority)
                                     : std::string()));
          ASSERT_EQ(generatedText(e, withPriority), modelText(e, withPriority));
        }
      }
    }
  }
}

// The bound itself is still allowed: with 100 processes, arrival 47 gives exactly 2147483647 and
// 48 is one too many. In the last row the service plus 1 alone passes it.
TEST(Exercise, TimeBound) {
  struct Case {
    int32_t processes;
    int32_t maxArrival;
    int32_t maxService;
    bool tooLong;
  } cases[] = {
      {1, 2147483647 - 2, 1, false},  // A + 1 * 2 = 2^31 - 1
      {1, 2147483647 - 1, 1, true},
      {100, 0, 21474835, false},  // 100 * 21474836 = 2147483600
      {100, 47, 21474835, false},
      {100, 48, 21474835, true},
      {1, 0, 2147483647, true},
  };
  for (const Case& c : cases) {
    ExerciseOptions e;
    e.processes = c.processes;
    e.maxArrival = c.maxArrival;
    e.maxService = c.maxService;
    EXPECT_EQ(exerciseTooLong(e), c.tooLong)
        << c.processes << " " << c.maxArrival << " " << c.maxService;
  }
}

// The count, not the index, picks the style: index 0 is A among 26 but P1 among 27.
TEST(Exercise, Names) {
  EXPECT_EQ(exerciseName(0, 26), "A");
  EXPECT_EQ(exerciseName(25, 26), "Z");
  EXPECT_EQ(exerciseName(0, 27), "P1");
  EXPECT_EQ(exerciseName(99, 100), "P100");
}
