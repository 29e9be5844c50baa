// The built program, bytes in and bytes out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/fixed_texts.h"
#include "tests/cycle_runner.h"
#include "tests/program_runner.h"
#include "tests/report_check.h"

namespace {

std::string text(TextId id) { return std::string(FIXED_TEXTS[id].gbk) + "\n"; }

const std::string COUNT = text(COUNT_PROMPT);
const std::string LIST = text(LIST_PROMPT);

const std::string TYPICAL_REPORT =
    section(Discipline::mlfq,
            "A (0,3), E (8,15), B (2,18), C (4,19), D (6,21)") +
    section(Discipline::sjf, "A (0,3), B (2,9), E (8,11), C (4,15), D (6,20)") +
    section(Discipline::fcfs,
            "A (0,3), B (2,9), C (4,13), D (6,18), E (8,20)") +
    section(Discipline::roundRobin,
            "A (0,4), E (8,15), C (4,17), B (2,19), D (6,20)") +
    section(Discipline::feedbackRoundRobin,
            "A (0,3), C (4,15), E (8,16), B (2,18), D (6,20)");

// The five sections of a one-process cycle, where every discipline agrees.
std::string everywhere(const std::string& line) {
  std::string report;
  for (Discipline d : ALL_DISCIPLINES) report += section(d, line);
  return report;
}

const std::string X_5_2_REPORT = everywhere("X (5,7)");

struct Case {
  const char* name;
  std::string input;
  std::string out;
  std::string err;
};

void expectRun(const Case& c) {
  const ProgramRun run = runProgram(c.input);
  EXPECT_EQ(run.out, c.out) << c.name;
  EXPECT_EQ(run.err, c.err) << c.name;
  EXPECT_EQ(run.exitStatus, 0) << c.name;
}

}  // namespace

TEST(Program, Cycles) {
  const std::string gbkName = "\xbd\xf8\xb3\xcc";  // a Chinese name in GBK
  const Case cases[] = {
      {"typical cycle, one process per line",
       "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n",
       COUNT + LIST + TYPICAL_REPORT + COUNT, ""},
      {"typical cycle, all on one line", "5 A 0 3 B 2 6 C 4 4 D 6 5 E 8 2",
       COUNT + LIST + TYPICAL_REPORT + COUNT, ""},
      {"two cycles, the second unaffected by the first",
       "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n1\nX 5 2\n",
       COUNT + LIST + TYPICAL_REPORT + COUNT + LIST + X_5_2_REPORT + COUNT, ""},
      {"GBK name passed through", "1\n" + gbkName + " 5 2\n",
       COUNT + LIST + everywhere(gbkName + " (5,7)") + COUNT, ""},
      {"windows line endings", "1\r\nX 5 2\r\n",
       COUNT + LIST + X_5_2_REPORT + COUNT, ""},
  };
  for (const Case& c : cases) expectRun(c);
}

TEST(Program, Limits) {
  const Case cases[] = {
      {"end of input at the count", "", COUNT, ""},
      {"end of input inside the list", "2\nA 0 1\nB 3", COUNT + LIST, ""},
      {"end of input after a name", "1\nX", COUNT + LIST, ""},
      {"count of zero", "0\n1 X 5 2\n",
       COUNT + COUNT + LIST + X_5_2_REPORT + COUNT, text(COUNT_OUT_OF_RANGE)},
      {"count above 100", "101\n", COUNT + COUNT, text(COUNT_OUT_OF_RANGE)},
      {"negative count", "-5\n", COUNT + COUNT, text(COUNT_OUT_OF_RANGE)},
      {"count that is not a number", "abc def\n1 X 5 2\n",
       COUNT + COUNT + LIST + X_5_2_REPORT + COUNT, text(NOT_AN_INTEGER)},
      {"count past 32 bits", "2147483648 9\n", COUNT + COUNT,
       text(NOT_AN_INTEGER)},
      {"arrival that is not a number", "1\nX y 2\n1 X 5 2\n",
       COUNT + LIST + COUNT + LIST + X_5_2_REPORT + COUNT,
       text(NOT_AN_INTEGER)},
      {"service past 32 bits", "1\nX 5 99999999999\n", COUNT + LIST + COUNT,
       text(NOT_AN_INTEGER)},
      // 2abc reads 2 and leaves abc for the next count, which it is not.
      {"digits followed by letters", "1\nX 5 2abc\n",
       COUNT + LIST + X_5_2_REPORT + COUNT + COUNT, text(NOT_AN_INTEGER)},
      {"negative service", "2\nA 0 3\nB 1 -1\n1 X 5 2\n",
       COUNT + LIST + COUNT + LIST + X_5_2_REPORT + COUNT,
       text(NEGATIVE_SERVICE)},
      {"times beyond 32 bits", "2\nA 2147483000 1000\nB 0 1\n",
       COUNT + LIST + COUNT, text(TIME_OUT_OF_RANGE)},
      {"one unit beyond the time bound", "1\nX 2147483646 0\n",
       COUNT + LIST + COUNT, text(TIME_OUT_OF_RANGE)},
      {"right at the time bound", "1\nX 2147483645 0\n",
       COUNT + LIST + section(Discipline::mlfq, "X (2147483645,2147483645)") +
           section(Discipline::sjf, "X (2147483645,2147483645)") +
           section(Discipline::fcfs, "X (2147483645,2147483645)") +
           section(Discipline::roundRobin, "X (2147483645,2147483646)") +
           section(Discipline::feedbackRoundRobin,
                   "X (2147483645,2147483646)") +
           COUNT,
       ""},
  };
  for (const Case& c : cases) expectRun(c);
}

namespace {

// What the program must print for `input`, every report checked against the
// report invariants and computed for its cycle alone.
Transcript checkedTranscript(const std::string& input) {
  std::string failure;
  Transcript t = expectedTranscript(
      input, [&failure](const std::vector<TypedProcess>& ps) {
        return checkedFreshReport(ps, failure);
      });
  EXPECT_EQ(failure, "");
  return t;
}

}  // namespace

TEST(Program, InputCutOffAfterEveryByte) {
  const std::string dialogue =
      "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n2 X 5 2 Y 5 0\n";
  for (size_t n = 0; n <= dialogue.size(); ++n) {
    const std::string input = dialogue.substr(0, n);
    const Transcript want = checkedTranscript(input);
    const ProgramRun run = runProgram(input);
    EXPECT_EQ(run.out, want.out) << "cut after " << n << " bytes";
    EXPECT_EQ(run.err, "") << "cut after " << n << " bytes";
    EXPECT_EQ(run.exitStatus, 0) << "cut after " << n << " bytes";
  }
  // Only complete cycles are reported; the last one needs the final byte of
  // its last service time, whatever follows.
  EXPECT_EQ(
      checkedTranscript(dialogue.substr(0, dialogue.size() - 2)).cycles.size(),
      1u);
  EXPECT_EQ(checkedTranscript(dialogue).cycles.size(), 2u);
}

TEST(Program, NamesOfAnyLengthAndBytes) {
  const std::string huge(10 * 1024 * 1024, 'n');
  const std::string withNul("a\0b\0", 4);
  const Case cases[] = {
      {"10 MiB name", "1\n" + huge + " 5 2\n",
       COUNT + LIST + everywhere(huge + " (5,7)") + COUNT, ""},
      {"NUL bytes inside a name", "1\n" + withNul + " 5 2\n",
       COUNT + LIST + everywhere(withNul + " (5,7)") + COUNT, ""},
  };
  for (const Case& c : cases) expectRun(c);
}

TEST(Program, IntegersAtAndPastThe32BitLimits) {
  const Case cases[] = {
      {"count 2147483647", "2147483647\n", COUNT + COUNT,
       text(COUNT_OUT_OF_RANGE)},
      {"count -2147483648", "-2147483648\n", COUNT + COUNT,
       text(COUNT_OUT_OF_RANGE)},
      {"count 2147483648", "2147483648\n", COUNT + COUNT, text(NOT_AN_INTEGER)},
      {"count 99999999999", "99999999999\n", COUNT + COUNT,
       text(NOT_AN_INTEGER)},
      {"arrival 2147483647", "1 X 2147483647 0\n", COUNT + LIST + COUNT,
       text(TIME_OUT_OF_RANGE)},
      {"arrival -2147483648", "1 X -2147483648 5\n",
       COUNT + LIST + everywhere("X (-2147483648,-2147483643)") + COUNT, ""},
      {"arrival 2147483648", "1 X 2147483648 5\n", COUNT + LIST + COUNT,
       text(NOT_AN_INTEGER)},
      {"arrival 99999999999", "1 X 99999999999 5\n", COUNT + LIST + COUNT,
       text(NOT_AN_INTEGER)},
      {"service 2147483647", "1 X 0 2147483647\n", COUNT + LIST + COUNT,
       text(TIME_OUT_OF_RANGE)},
      // The whole 32-bit range in one run: it ends at -1.
      {"service 2147483647 from the earliest time",
       "1 X -2147483648 2147483647\n",
       COUNT + LIST + everywhere("X (-2147483648,-1)") + COUNT, ""},
      {"service -2147483648", "1 X 0 -2147483648\n", COUNT + LIST + COUNT,
       text(NEGATIVE_SERVICE)},
      {"service 2147483648", "1 X 0 2147483648\n", COUNT + LIST + COUNT,
       text(NOT_AN_INTEGER)},
      {"service 99999999999", "1 X 0 99999999999\n", COUNT + LIST + COUNT,
       text(NOT_AN_INTEGER)},
  };
  for (const Case& c : cases) expectRun(c);
}

TEST(Program, LongStreamRunsInConstantMemory) {
  const std::string cycle = "3\nA 0 3\nB 2 6\nC 4 4\n";
  std::string shortStream;
  for (int i = 0; i < 1000; ++i) shortStream += cycle;
  std::string longStream;
  for (int i = 0; i < 100; ++i) longStream += shortStream;
  // Memory that AddressSanitizer holds back after a free would look like
  // growth; the program's own use is what counts here.
  setenv("ASAN_OPTIONS", "quarantine_size_mb=0", 1);
  const ProgramRun shortRun = runProgram(shortStream, false);
  const ProgramRun longRun = runProgram(longStream, false);
  EXPECT_EQ(longRun.exitStatus, 0);
  // 100 times the cycles, and no more memory than the short run needs plus
  // a little slack for the allocator.
  EXPECT_LE(longRun.maxRssKiB, shortRun.maxRssKiB + 1024)
      << "short run " << shortRun.maxRssKiB << " KiB, long run "
      << longRun.maxRssKiB << " KiB";
}
