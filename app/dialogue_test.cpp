/*
 * Feeds whole input texts to runDialogue through string streams and checks the report and error
 * texts it writes. The mixed test compares both in full with expectedTranscript, whose callback
 * runs the cycles through runProductionCycle. The others look for one section or for how the
 * output begins.
 */
#include "app/dialogue.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/fixed_texts.h"
#include "tests/console_guard.h"
#include "tests/cycle_runner.h"
#include "tests/dialogue_model.h"
#include "tests/report_check.h"

namespace {

struct Dialogue {
  std::string out;
  std::string err;
};

Dialogue converse(const std::string& input, bool utf8 = false) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  // Declared after the streams, so it is destroyed before them, once the returned strings are
  // built.
  const ConsoleGuard restore;
  runDialogue(in, out, err, utf8, utf8);
  return {out.str(), err.str()};
}

}  // namespace

TEST(Dialogue, EqualArrivalsKeepTheTypedOrderForAnyCount) {
  std::vector<TypedProcess> ps;
  for (int i = 0; i < 40; ++i)
    ps.push_back({"P" + std::to_string(39 - i), 3, 1});
  std::string fcfs;
  // All arrive at 3 and run for 1, so the i-th typed ends at 4 + i: P39 at 4, P0 at 43.
  for (int i = 0; i < 40; ++i) {
    fcfs += (i ? ", P" : "P") + std::to_string(39 - i) + " (3," +
            std::to_string(4 + i) + ")";
  }
  const std::string out = converse(typedCycle(ps)).out;
  EXPECT_NE(out.find(section(Discipline::fcfs, fcfs)), std::string::npos);
}

TEST(Dialogue, MatchesTheTranscriptOfMixedInput) {
  const std::string input =
      "3 A 0 3 B 2 6 C 4 4\n0\nx\n2 A 1 -1 B 0 0\n1 Q -2 3\n"
      "2 A 2147483000 1000 B 0 1\n2 P1 0 7 3 P2 2 4 1\n1 -5 9999999999 1\n"
      "1 +5x 1 x\n2 Z 9 9";
  const Transcript want =
      expectedTranscript(input, [](const std::vector<TypedProcess>& ps) {
        return runProductionCycle(ps);
      });
  const Dialogue got = converse(input);
  EXPECT_EQ(got.out, want.out);
  EXPECT_EQ(got.err, want.err);
  EXPECT_EQ(want.cycles.size(), 2u);
}

TEST(Dialogue, Utf8ConsoleGetsUtf8TextsAndNamesUnchanged) {
  const Dialogue got = converse("1 \xbd\xf8 5 2\n-1\n", true);
  // rfind at position 0 can match only at the start, so the later sections go unchecked. Arrival 5
  // plus service 2 gives the 7.
  EXPECT_EQ(
      got.out.rfind(std::string(FIXED_TEXTS[COUNT_PROMPT].utf8) + "\n" +
                        FIXED_TEXTS[LIST_PROMPT].utf8 + "\n" +
                        FIXED_TEXTS[MLFQ_HEADER].utf8 + "\n\xbd\xf8 (5,7)\n",
                    0),
      0u);
  EXPECT_EQ(got.err, utf8Message(COUNT_OUT_OF_RANGE, {"-1"}) + "\n");
}
