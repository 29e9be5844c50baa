// The built program, bytes in and bytes out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "sched/disciplines.h"
#include "tests/cycle_runner.h"
#include "tests/dialogue_model.h"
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

// The error lines, as their texts say them.
std::string gbk(TextId id) { return FIXED_TEXTS[id].gbk; }

std::string badCount(const std::string& token) {
  return gbkMessage(COUNT_NOT_AN_INTEGER, {token}) + "\n";
}

std::string badTime(int k, TextId which, const std::string& token) {
  return gbkMessage(which, {std::to_string(k), token}) + "\n";
}

std::string badArrival(int k, const std::string& token) {
  return badTime(k, ARRIVAL_NOT_AN_INTEGER, token);
}

std::string badService(int k, const std::string& token) {
  return badTime(k, SERVICE_NOT_AN_INTEGER, token);
}

std::string countOutOfRange(int64_t n) {
  return gbkMessage(COUNT_OUT_OF_RANGE, {std::to_string(n)}) + "\n";
}

std::string countTooBig(const std::string& token) {
  return gbkMessage(COUNT_OUT_OF_RANGE, {token}) + "\n";
}

std::string tooBig(int k, TextId field, const std::string& token) {
  return gbkMessage(FIELD_OUT_OF_RANGE,
                    {std::to_string(k), gbk(field), token}) +
         "\n";
}

std::string arrivalTooBig(int k, const std::string& token) {
  return tooBig(k, ARRIVAL_FIELD, token);
}

std::string serviceTooBig(int k, const std::string& token) {
  return tooBig(k, SERVICE_FIELD, token);
}

std::string negativeService(int k, const std::string& name, int64_t s) {
  return gbkMessage(NEGATIVE_SERVICE,
                    {std::to_string(k), name, std::to_string(s)}) +
         "\n";
}

std::string nameTooLong(int k) {
  return gbkMessage(NAME_TOO_LONG, {std::to_string(k)}) + "\n";
}

std::string listCutShort(int missing) {
  return gbkMessage(LIST_CUT_SHORT, {std::to_string(missing)}) + "\n";
}

const std::string TIME_BOUND = text(TIME_OUT_OF_RANGE);

struct Case {
  const char* name;
  std::string input;
  std::string out;
  std::string err;
  int status = 0;
};

void expectRun(const Case& c) {
  const ProgramRun run = runProgram(c.input);
  EXPECT_EQ(run.out, c.out) << c.name;
  EXPECT_EQ(run.err, c.err) << c.name;
  EXPECT_EQ(run.exitStatus, c.status) << c.name;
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
      {"end of input inside the list", "2\nA 0 1\nB 3", COUNT + LIST,
       listCutShort(1), 1},
      {"end of input after a name", "1\nX", COUNT + LIST, listCutShort(1), 1},
      {"end of input right after the count", "3", COUNT + LIST, listCutShort(3),
       1},
      {"a count larger than the list", "3\nA 0 1\nB 1 1\n", COUNT + LIST,
       listCutShort(1), 1},
      {"count of zero", "0\n1 X 5 2\n",
       COUNT + COUNT + LIST + X_5_2_REPORT + COUNT, countOutOfRange(0), 1},
      {"the rest of a rejected count's line goes with it", "0 A 0 3\n1 X 5 2\n",
       COUNT + COUNT + LIST + X_5_2_REPORT + COUNT, countOutOfRange(0), 1},
      {"count above 100", "101\n", COUNT + COUNT, countOutOfRange(101), 1},
      {"negative count", "-5\n", COUNT + COUNT, countOutOfRange(-5), 1},
      {"count that is not a number", "abc def\n1 X 5 2\n",
       COUNT + COUNT + LIST + X_5_2_REPORT + COUNT, badCount("abc"), 1},
      {"count past 32 bits", "2147483648 9\n", COUNT + COUNT,
       countTooBig("2147483648"), 1},
      {"a wrong token of 40 bytes is cut to 32",
       "abcdefghij1234567890ABCDEFGHIJ1234567890\n", COUNT + COUNT,
       badCount("abcdefghij1234567890ABCDEFGHIJ12" + gbk(ELLIPSIS)), 1},
      {"arrival of the first process", "3\nX y 2\nB 1 1\nC 2 2\n1 X 5 2\n",
       COUNT + LIST + COUNT + COUNT + COUNT + LIST + X_5_2_REPORT + COUNT,
       badArrival(1, "y") + badCount("B") + badCount("C"), 1},
      {"service of a middle process, the rest of its line dropped",
       "3 A 0 3 B 2 six C 4 4\n1 X 5 2\n",
       COUNT + LIST + COUNT + LIST + X_5_2_REPORT + COUNT, badService(2, "six"),
       1},
      {"arrival of the last process", "3\nA 0 3\nB 2 6\nC x4 4\n",
       COUNT + LIST + COUNT, badArrival(3, "x4"), 1},
      {"service of the last process past 32 bits",
       "2\nA 0 3\nX 5 99999999999\n", COUNT + LIST + COUNT,
       serviceTooBig(2, "99999999999"), 1},
      // The whole token is refused, not only what follows its digits.
      {"digits followed by letters", "1\nX 5 2abc\n", COUNT + LIST + COUNT,
       badService(1, "2abc"), 1},
      {"negative service", "2\nA 0 3\nB 1 -1\n1 X 5 2\n",
       COUNT + LIST + COUNT + LIST + X_5_2_REPORT + COUNT,
       negativeService(2, "B", -1), 1},
      {"the first negative service in the order typed, the line dropped",
       "3\nA 5 -2\nB 0 -1\nC 1 1 9 9\n", COUNT + LIST + COUNT,
       negativeService(1, "A", -2), 1},
      {"a long name in the message is cut",
       "1 " + std::string(40, 'n') + " 0 -3\n", COUNT + LIST + COUNT,
       negativeService(1, std::string(32, 'n') + gbk(ELLIPSIS), -3), 1},
      {"times beyond 32 bits", "2\nA 2147483000 1000\nB 0 1\n",
       COUNT + LIST + COUNT, TIME_BOUND, 1},
      {"one unit beyond the time bound", "1\nX 2147483646 0 1 Y 0 1\n",
       COUNT + LIST + COUNT, TIME_BOUND, 1},
      {"right at the time bound", "1\nX 2147483645 0\n",
       COUNT + LIST + section(Discipline::mlfq, "X (2147483645,2147483645)") +
           section(Discipline::sjf, "X (2147483645,2147483645)") +
           section(Discipline::fcfs, "X (2147483645,2147483645)") +
           section(Discipline::roundRobin, "X (2147483645,2147483646)") +
           section(Discipline::feedbackRoundRobin,
                   "X (2147483645,2147483646)") +
           COUNT,
       ""},
      {"a byte-order mark at the start is skipped",
       "\xef\xbb\xbf"
       "1\nX 5 2\n",
       COUNT + LIST + X_5_2_REPORT + COUNT, ""},
      {"a byte-order mark elsewhere is part of a name",
       "1\n\xef\xbb\xbfX 5 2\n",
       COUNT + LIST + everywhere("\xef\xbb\xbfX (5,7)") + COUNT, ""},
      {"one mistake per line, pasted into a pipe",
       "5\nA 0 3\nB 2 six\nC 4 4\nD 6 5\nE 8 2\n",
       COUNT + LIST + COUNT + COUNT + COUNT + COUNT,
       badService(2, "six") + badCount("C") + badCount("D") + badCount("E"), 1},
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
    EXPECT_EQ(run.err, want.err) << "cut after " << n << " bytes";
    EXPECT_EQ(run.exitStatus, want.status) << "cut after " << n << " bytes";
  }
  // Only complete cycles are reported; the last one needs the final byte of
  // its last service time, whatever follows.
  EXPECT_EQ(
      checkedTranscript(dialogue.substr(0, dialogue.size() - 2)).cycles.size(),
      1u);
  EXPECT_EQ(checkedTranscript(dialogue).cycles.size(), 2u);
}

TEST(Program, NamesOfAnyBytesUpTo64KiB) {
  const std::string longest(65536, 'n');
  const std::string withNul("a\0b\0", 4);
  const Case cases[] = {
      {"a name of 65536 bytes", "1\n" + longest + " 5 2\n",
       COUNT + LIST + everywhere(longest + " (5,7)") + COUNT, ""},
      {"a name of 65537 bytes", "2\nA 0 1 " + longest + "n 5 2\n1 X 5 2\n",
       COUNT + LIST + COUNT + LIST + X_5_2_REPORT + COUNT, nameTooLong(2), 1},
      {"a name of 10 MiB",
       "1\n" + std::string(10 * 1024 * 1024, 'n') + " 5 2\n",
       COUNT + LIST + COUNT, nameTooLong(1), 1},
      {"NUL bytes inside a name", "1\n" + withNul + " 5 2\n",
       COUNT + LIST + everywhere(withNul + " (5,7)") + COUNT, ""},
  };
  for (const Case& c : cases) expectRun(c);
}

TEST(Program, AnEndlessNameTakesBoundedMemory) {
  setenv("ASAN_OPTIONS", "quarantine_size_mb=0", 1);
  std::signal(SIGPIPE, SIG_IGN);
  int feed[2];
  ASSERT_EQ(pipe(feed), 0);
  fcntl(feed[1], F_SETFD, FD_CLOEXEC);
  const std::string outPath = tempPath("out");
  const std::string errPath = tempPath("err");
  const pid_t child =
      startProgram({}, feed[0], open(outPath.c_str(), O_WRONLY | O_CREAT, 0600),
                   open(errPath.c_str(), O_WRONLY | O_CREAT, 0600));
  // Fed in pieces, so that this process need not hold the 100 MiB.
  const std::string nuls(1 << 16, '\0');
  bool fed = write(feed[1], "1\n", 2) == 2;
  for (int i = 0; fed && i < 100 * 16; ++i) {
    fed = write(feed[1], nuls.data(), nuls.size()) ==
          static_cast<ssize_t>(nuls.size());
  }
  close(feed[1]);
  long peakKiB = 0;
  EXPECT_EQ(waitForProgram(child, &peakKiB), 1);
  EXPECT_TRUE(fed);
  EXPECT_EQ(slurp(outPath), COUNT + LIST + COUNT);
  EXPECT_EQ(slurp(errPath), nameTooLong(1));
  EXPECT_LT(peakKiB, 64 * 1024);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
}

TEST(Program, IntegersAtAndPastThe32BitLimits) {
  const Case cases[] = {
      {"count 2147483647", "2147483647\n", COUNT + COUNT,
       countOutOfRange(2147483647), 1},
      {"count -2147483648", "-2147483648\n", COUNT + COUNT,
       countOutOfRange(INT32_MIN), 1},
      {"count 2147483648", "2147483648\n", COUNT + COUNT,
       countTooBig("2147483648"), 1},
      {"count 99999999999", "99999999999\n", COUNT + COUNT,
       countTooBig("99999999999"), 1},
      {"arrival 2147483647", "1 X 2147483647 0\n", COUNT + LIST + COUNT,
       TIME_BOUND, 1},
      {"arrival -2147483648", "1 X -2147483648 5\n",
       COUNT + LIST + everywhere("X (-2147483648,-2147483643)") + COUNT, ""},
      {"arrival 2147483648", "1 X 2147483648 5\n", COUNT + LIST + COUNT,
       arrivalTooBig(1, "2147483648"), 1},
      {"arrival 99999999999", "1 X 99999999999 5\n", COUNT + LIST + COUNT,
       arrivalTooBig(1, "99999999999"), 1},
      {"service 2147483647", "1 X 0 2147483647\n", COUNT + LIST + COUNT,
       TIME_BOUND, 1},
      // The whole 32-bit range in one run: it ends at -1.
      {"service 2147483647 from the earliest time",
       "1 X -2147483648 2147483647\n",
       COUNT + LIST + everywhere("X (-2147483648,-1)") + COUNT, ""},
      {"service -2147483648", "1 X 0 -2147483648\n", COUNT + LIST + COUNT,
       negativeService(1, "X", INT32_MIN), 1},
      {"service 2147483648", "1 X 0 2147483648\n", COUNT + LIST + COUNT,
       serviceTooBig(1, "2147483648"), 1},
      {"service 99999999999", "1 X 0 99999999999\n", COUNT + LIST + COUNT,
       serviceTooBig(1, "99999999999"), 1},
  };
  for (const Case& c : cases) expectRun(c);
}

namespace {

enum class Token { integer, wrong, tooBig };

// A refused token's message, or its form with the plea for half-width
// digits and spaces, for when the token, or the name before it, has a
// full-width one; a line of its own.
std::string refused(TextId plain, bool hint,
                    std::initializer_list<std::string> slots) {
  const struct {
    TextId plain;
    TextId halfWidth;
  } forms[] = {{COUNT_NOT_AN_INTEGER, COUNT_NOT_AN_INTEGER_HALF_WIDTH},
               {ARRIVAL_NOT_AN_INTEGER, ARRIVAL_NOT_AN_INTEGER_HALF_WIDTH},
               {SERVICE_NOT_AN_INTEGER, SERVICE_NOT_AN_INTEGER_HALF_WIDTH},
               {PRIORITY_NOT_AN_INTEGER, PRIORITY_NOT_AN_INTEGER_HALF_WIDTH},
               {FIELD_OUT_OF_RANGE, FIELD_OUT_OF_RANGE_HALF_WIDTH}};
  TextId id = plain;
  for (const auto& f : forms) {
    if (hint && f.plain == plain) id = f.halfWidth;
  }
  return gbkMessage(id, slots) + "\n";
}

}  // namespace

// From a pipe too, what a message shows of the input is one line of text:
// every control byte written out, after the cut.
TEST(Program, ControlBytesInTheInputAreWrittenOut) {
  const Case cases[] = {
      {"ESC in a count", "\x1b[2J\n", COUNT + COUNT, badCount("\\x1B[2J"), 1},
      {"NUL and BEL in an arrival",
       "1\nA \x07" + std::string(1, '\0') + "x 1\n1 X 5 2\n",
       COUNT + LIST + COUNT + LIST + X_5_2_REPORT + COUNT,
       badArrival(1, "\\x07\\x00x"), 1},
      {"DEL in a name with a negative service", "1\nA\x7f 0 -1\n",
       COUNT + LIST + COUNT, negativeService(1, "A\\x7F", -1), 1},
      {"the cut before the escapes",
       "1\nA 0 " + std::string(31, '9') + "\x01\x01\n", COUNT + LIST + COUNT,
       badService(1, std::string(31, '9') + "\\x01" + gbk(ELLIPSIS)), 1},
  };
  for (const Case& c : cases) expectRun(c);
}

// Each token at the count and at each field: the message it gets, the rest
// of its line dropped (the next line is a cycle of its own), status 1.
TEST(Program, TokensAtTheCountAndAtEachField) {
  struct Case {
    const char* name;
    std::string token;
    Token kind;
    bool hint;
  } const cases[] = {
      {"a decimal", "2.5", Token::wrong, false},
      {"a full-width comma after the digits", "3\xef\xbc\x8c", Token::wrong,
       true},
      {"letters after the digits", "12abc", Token::wrong, false},
      {"a letter after a digit", "5A", Token::wrong, false},
      {"a lone minus", "-", Token::wrong, false},
      {"a plus sign", "+7", Token::integer, false},
      {"one past the largest", "2147483648", Token::tooBig, false},
      {"one past the smallest", "-2147483649", Token::tooBig, false},
      {"far too large", "99999999999", Token::tooBig, false},
      {"full-width digits in UTF-8", "\xef\xbc\x91\xef\xbc\x92", Token::wrong,
       true},
      {"full-width digits in GBK", "\xa3\xb1\xa3\xb2", Token::wrong, true},
      {"a full-width space in UTF-8",
       "1\xe3\x80\x80"
       "2",
       Token::wrong, true},
      {"a full-width space in GBK",
       "1\xa1\xa1"
       "2",
       Token::wrong, true},
      {"a full-width minus in GBK",
       "\xa3\xad"
       "1",
       Token::wrong, true},
      {"a long token with a full-width digit past the cut",
       std::string(40, '9') + "\xef\xbc\x99", Token::wrong, true},
  };
  const std::string again = "1 X 5 2\n";
  const std::string recovered = COUNT + LIST + X_5_2_REPORT + COUNT;
  for (const Case& c : cases) {
    const std::string shown = shownInput(c.token);
    {
      SCOPED_TRACE("at the count");
      if (c.kind == Token::integer) {
        // +7 is a count of 7, of which the input has one process.
        const ProgramRun run = runProgram(c.token + " A 0 1\n");
        EXPECT_EQ(run.out, COUNT + LIST) << c.name;
        EXPECT_EQ(run.err, listCutShort(6)) << c.name;
        EXPECT_EQ(run.exitStatus, 1) << c.name;
      } else {
        const ProgramRun run = runProgram(c.token + " A 0 1\n" + again);
        EXPECT_EQ(run.out, COUNT + recovered) << c.name;
        EXPECT_EQ(run.err, c.kind == Token::wrong
                               ? refused(COUNT_NOT_AN_INTEGER, c.hint, {shown})
                               : countTooBig(shown))
            << c.name;
        EXPECT_EQ(run.exitStatus, 1) << c.name;
      }
    }
    // The priority, the fourth field, where a section asks for one.
    const std::vector<std::string> plain;
    const std::vector<std::string> prio = {"-d", "prio"};
    const std::string priorityList = text(LIST_PROMPT_PRIORITY);
    const struct {
      const char* where;
      const std::vector<std::string>& args;
      std::string input;
      TextId message;
      TextId field;
      std::string list;
      std::string report;  // for an integer token
      std::string again;   // a cycle on the next line
      std::string againReport;
    } fields[] = {
        {"at the arrival", plain, "1\nX " + c.token + " 2 9 9\n",
         ARRIVAL_NOT_AN_INTEGER, ARRIVAL_FIELD, LIST, everywhere("X (7,9)"),
         again, X_5_2_REPORT},
        {"at the service", plain, "1\nX 5 " + c.token + " 9 9\n",
         SERVICE_NOT_AN_INTEGER, SERVICE_FIELD, LIST, everywhere("X (5,12)"),
         again, X_5_2_REPORT},
        {"at the priority", prio, "1\nX 5 2 " + c.token + " 9 9\n",
         PRIORITY_NOT_AN_INTEGER, PRIORITY_FIELD, priorityList,
         section(Discipline::priority, "X (5,7)"), "1 X 5 2 0\n",
         section(Discipline::priority, "X (5,7)")},
    };
    for (const auto& f : fields) {
      SCOPED_TRACE(f.where);
      const ProgramRun run = runProgram(f.args, f.input + f.again);
      if (c.kind == Token::integer) {
        // The rest of the line is the next count, 9, and its list.
        EXPECT_EQ(run.out.substr(0, (COUNT + f.list + f.report).size()),
                  COUNT + f.list + f.report)
            << c.name;
        EXPECT_EQ(run.exitStatus, 1) << c.name;  // cut short
        continue;
      }
      EXPECT_EQ(run.out,
                COUNT + f.list + COUNT + f.list + f.againReport + COUNT)
          << c.name;
      EXPECT_EQ(run.err, c.kind == Token::wrong
                             ? refused(f.message, c.hint, {"1", shown})
                             : refused(FIELD_OUT_OF_RANGE, c.hint,
                                       {"1", gbk(f.field), shown}))
          << c.name;
      EXPECT_EQ(run.exitStatus, 1) << c.name;
    }
  }
}

// A name typed with full-width spaces is one name; the field read after it
// is blamed, with the hint.
TEST(Program, AFullWidthSpaceInsideANameGetsTheHint) {
  for (const std::string space : {"\xe3\x80\x80", "\xa1\xa1"}) {
    const ProgramRun run =
        runProgram("1\nA" + space + "0" + space + "3\nB 1 2\n1 X 5 2\n");
    EXPECT_EQ(run.out, COUNT + LIST + COUNT + LIST + X_5_2_REPORT + COUNT);
    EXPECT_EQ(run.err, refused(ARRIVAL_NOT_AN_INTEGER, true, {"1", "B"}));
    EXPECT_EQ(run.exitStatus, 1);
  }
}

// Cut at 32 bytes without splitting a character: GBK pairs counted from the
// left in GBK output, UTF-8 sequences in UTF-8 output.
TEST(Program, TheCutAt32BytesNeverSplitsACharacter) {
  const std::string han = "\xe4\xb8\xad";  // 中, three bytes in UTF-8
  const std::string pair = "\xd6\xd0";     // 中, a pair in GBK
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string token;
    std::string shown;
  } const cases[] = {
      {"GBK: a pair ends at byte 32",
       {},
       "a" + std::string(15, 'b') + pair + pair + pair + pair + pair + pair +
           pair + pair + "x",
       "a" + std::string(15, 'b') + pair + pair + pair + pair + pair + pair +
           pair + pair},
      {"GBK: a pair straddles byte 32",
       {},
       std::string(31, 'a') + pair + "x",
       std::string(31, 'a')},
      {"GBK: UTF-8 bytes read as pairs",
       {},
       std::string(31, 'a') + han,
       std::string(31, 'a')},
      {"UTF-8: a character ends at byte 32",
       {"-e", "utf-8"},
       std::string(29, 'a') + han + "x",
       std::string(29, 'a') + han},
      {"UTF-8: its last byte past 32",
       {"-e", "utf-8"},
       std::string(30, 'a') + han,
       std::string(30, 'a')},
      {"UTF-8: two of its bytes past 32",
       {"-e", "utf-8"},
       std::string(31, 'a') + han,
       std::string(31, 'a')},
  };
  for (const Case& c : cases) {
    const bool utf8 = !c.args.empty();
    const ProgramRun run = runProgram(c.args, c.token + "\n");
    const FixedText& ellipsis = FIXED_TEXTS[ELLIPSIS];
    EXPECT_EQ(
        run.err,
        utf8
            ? utf8Message(COUNT_NOT_AN_INTEGER, {c.shown + ellipsis.utf8}) +
                  "\n"
            : gbkMessage(COUNT_NOT_AN_INTEGER, {c.shown + ellipsis.gbk}) + "\n")
        << c.name;
  }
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

namespace {

// The program's peak on cycles of 100 names of each of these sizes, typed
// through a pipe a name at a time, so that this process need not hold them.
long peakOnNames(const std::vector<std::string>& args,
                 std::initializer_list<size_t> sizes) {
  std::signal(SIGPIPE, SIG_IGN);
  int feed[2];
  if (pipe(feed) != 0) return -1;
  fcntl(feed[1], F_SETFD, FD_CLOEXEC);
  const pid_t child = startProgram(args, feed[0], open("/dev/null", O_WRONLY),
                                   open("/dev/null", O_WRONLY));
  bool fed = true;
  std::string name;
  const auto feedText = [&](const std::string& text) {
    fed = fed && write(feed[1], text.data(), text.size()) ==
                     static_cast<ssize_t>(text.size());
  };
  for (size_t size : sizes) {
    feedText("100\n");
    for (int i = 0; i < 100; ++i) {
      name.assign(size, static_cast<char>('A' + i % 26));
      feedText(name + " 0 10\n");
    }
  }
  close(feed[1]);
  long peakKiB = 0;
  const int status = waitForProgram(child, &peakKiB);
  return fed && status == 0 ? peakKiB : -1;
}

const std::string PRIORITY_LIST = text(LIST_PROMPT_PRIORITY);

std::string badPriority(int k, const std::string& token) {
  return badTime(k, PRIORITY_NOT_AN_INTEGER, token);
}

void expectRun(const std::vector<std::string>& args, const Case& c) {
  const ProgramRun run = runProgram(args, c.input);
  EXPECT_EQ(run.out, c.out) << c.name;
  EXPECT_EQ(run.err, c.err) << c.name;
  EXPECT_EQ(run.exitStatus, c.status) << c.name;
}

}  // namespace

// Each cycle's names longer than the last's, so that storage kept from the
// cycle before cannot take them. 100 names of 64 KiB are 6400 KiB: held once
// a cycle, they leave the program well under 16 MiB.
TEST(Program, TheWidestNamesAreHeldOnceACycle) {
  setenv("ASAN_OPTIONS", "quarantine_size_mb=0", 1);
  // The default sections and, since each keeps a table of its own, those of
  // the disciplines that need no priority.
  const std::vector<std::string> modes[] = {
      {},
      {"-s"},
      {"-t"},
      {"-st"},
      {"-st", "-d", "rrq,srtf,hrrn"},
      // A cycle's document holds every name once per section and once more:
      // about 39 MB here, which leaves in pieces as it is written.
      {"-j"},
      {"-j", "-d", "mlfq,sjf,fcfs,rr,frr,rrq,srtf,hrrn"},
      // The spreadsheet and the lab report go out a line at a time, every
      // block included; a cycle held whole was 74 to 346 MB here.
      {"-f", "csv"},
      {"-f", "csv", "-d", "mlfq,sjf,fcfs,rr,frr,rrq,srtf,hrrn", "-q", "1,2,3"},
      {"-f", "markdown"},
      {"-f", "markdown", "-tx", "-d", "mlfq,sjf,fcfs,rr,frr,rrq,srtf,hrrn",
       "-q", "1,2,3"},
      {"-f", "markdown", "-tx", "-e", "gbk", "-d", "rr,srtf"}};
  for (const std::vector<std::string>& args : modes) {
    std::string mode;
    for (const std::string& a : args) mode += a + " ";
    const long small = peakOnNames(args, {2});
    const long widest = peakOnNames(args, {30721, 65535, 65536});
    ASSERT_GT(small, 0) << mode;
    ASSERT_GT(widest, 0) << mode;
    // Under the sanitizers each large block of the program costs about twice
    // its size (redzones, size classes): twice the bound, which names held
    // twice a cycle would still exceed.
    EXPECT_LT(widest - small, (SANITIZED ? 20 : 10) * 1024)
        << "mode " << mode << ": " << small << " KiB on small names, " << widest
        << " KiB on the widest";
    // The sanitizers' own bookkeeping would count as the program's.
    if (!SANITIZED) {
      EXPECT_LT(widest, 16 * 1024) << "mode " << mode;
    }
  }
}

#ifdef __linux__
// A datagram socket as standard output keeps the bounds of every write, so
// that each message read here is exactly one write of the program.
TEST(Program, EveryLineLeavesInOneWriteWhateverItsLength) {
  std::signal(SIGPIPE, SIG_IGN);
  const std::string longest(65536, 'n');
  for (const char* mode : {"", "-st"}) {
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets), 0);
    const int bufferSize = 1 << 20;
    setsockopt(sockets[1], SOL_SOCKET, SO_SNDBUF, &bufferSize,
               sizeof bufferSize);
    fcntl(sockets[0], F_SETFD, FD_CLOEXEC);
    const std::string inPath = tempPath("in");
    {
      std::FILE* f = std::fopen(inPath.c_str(), "wb");
      const std::string input = "2\n" + longest + " 0 2\nB 1 1\n";
      std::fwrite(input.data(), 1, input.size(), f);
      std::fclose(f);
    }
    std::vector<std::string> args;
    if (*mode != '\0') args.push_back(mode);
    const pid_t child = startProgram(args, open(inPath.c_str(), O_RDONLY),
                                     sockets[1], open("/dev/null", O_WRONLY));
    std::vector<std::string> writes;
    std::vector<char> message(1 << 20);
    for (;;) {
      const ssize_t n = recv(sockets[0], message.data(), message.size(), 0);
      if (n <= 0) break;
      writes.emplace_back(message.data(), static_cast<size_t>(n));
    }
    close(sockets[0]);
    EXPECT_EQ(waitForProgram(child), 0) << mode;
    std::remove(inPath.c_str());
    size_t longLines = 0;
    for (const std::string& w : writes) {
      ASSERT_FALSE(w.empty()) << mode;
      EXPECT_EQ(w.find('\n'), w.size() - 1)
          << "mode " << mode << ": a write of " << w.size()
          << " bytes is not one whole line";
      if (w.size() > longest.size()) ++longLines;
    }
    // At least the long name's result line in each of the five sections;
    // with the blocks its lane too, and the statistics' rows, which are as
    // wide as the widest name.
    EXPECT_GE(longLines, *mode == '\0' ? 5u : 10u) << mode;
  }
}
#endif

// "1 X 5 2": a whole cycle, or one cut short before its priority.
TEST(Program, OnlyPrioritySectionsAskForAPriority) {
  for (Discipline d : EVERY_DISCIPLINE) {
    const std::string name = disciplineName(d);
    const bool asks = DISCIPLINES[static_cast<int32_t>(d)].usesPriority;
    const Case c = asks
                       ? Case{name.c_str(), "1\nX 5 2\n", COUNT + PRIORITY_LIST,
                              listCutShort(1), 1}
                       : Case{name.c_str(), "1\nX 5 2\n",
                              COUNT + LIST + section(d, "X (5,7)") + COUNT, ""};
    expectRun({"-d", name}, c);
  }
}

TEST(Program, TheFourthField) {
  const std::string p40(40, 'p');
  const Case cases[] = {
      {"a priority that is not an integer, the rest of its line dropped",
       "2\nA 0 3 1\nB 2 6 high 1 X 5 2 7\n1 X 5 2 7\n",
       COUNT + PRIORITY_LIST + COUNT + PRIORITY_LIST +
           section(Discipline::priority, "X (5,7)") + COUNT,
       badPriority(2, "high"), 1},
      {"a priority past 32 bits", "1 X 5 2 2147483648\n",
       COUNT + PRIORITY_LIST + COUNT, tooBig(1, PRIORITY_FIELD, "2147483648"),
       1},
      {"a priority of a sign alone", "1 X 5 2 -\n",
       COUNT + PRIORITY_LIST + COUNT, badPriority(1, "-"), 1},
      {"a long priority token is cut", "1 X 5 2 " + p40 + "\n",
       COUNT + PRIORITY_LIST + COUNT,
       badPriority(1, std::string(32, 'p') + gbk(ELLIPSIS)), 1},
      {"the times are checked before the priority", "1 X 5 two zero\n",
       COUNT + PRIORITY_LIST + COUNT, badService(1, "two"), 1},
      {"priorities at the 32-bit limits, the smaller first",
       "2 B 0 1 2147483647 A 0 1 -2147483648\n",
       COUNT + PRIORITY_LIST +
           section(Discipline::priority, "A (0,1), B (0,2)") + COUNT,
       ""},
      {"digits followed by letters", "1 X 5 2 3abc\n",
       COUNT + PRIORITY_LIST + COUNT, badPriority(1, "3abc"), 1},
      {"a full-width digit in the priority", "1 X 5 2 \xa3\xb3\n",
       COUNT + PRIORITY_LIST + COUNT,
       refused(PRIORITY_NOT_AN_INTEGER, true, {"1", "\xa3\xb3"}), 1},
      {"end of input before the priority", "1\nX 5 2", COUNT + PRIORITY_LIST,
       listCutShort(1), 1},
      {"end of input in the next process", "2\nA 0 1 1\nB 0",
       COUNT + PRIORITY_LIST, listCutShort(1), 1},
      {"a negative service is found once the list is read",
       "2\nA 0 3 1\nB 1 -1 zz\n", COUNT + PRIORITY_LIST + COUNT,
       badPriority(2, "zz"), 1},
      {"a negative service, priorities all read", "2\nA 0 3 1\nB 1 -1 2\n",
       COUNT + PRIORITY_LIST + COUNT, negativeService(2, "B", -1), 1},
      {"the time bound does not count priorities",
       "1\nX 2147483645 0 2147483647\n",
       COUNT + PRIORITY_LIST +
           section(Discipline::priority, "X (2147483645,2147483645)") + COUNT,
       ""},
  };
  for (const Case& c : cases) expectRun({"-d", "prio"}, c);
}

// Without a priority discipline, a refused arrival or service of a process
// whose name is a whole number says that it was likely a priority.
TEST(Program, APriorityTypedWithoutItsDisciplineIsHinted) {
  const auto hint = [](const std::string& name) {
    return gbkMessage(NAME_IS_A_NUMBER, {name});
  };
  const auto withHint = [](const std::string& line, const std::string& h) {
    return line.substr(0, line.size() - 1) + h + "\n";
  };
  const std::string fcfsOnly = COUNT + LIST + COUNT;
  struct HintCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
  } const cases[] = {
      {"the issue's example",
       {"-d", "fcfs"},
       "2\nP1 0 7 3 P2 2 4 1\n",
       fcfsOnly,
       withHint(badArrival(2, "P2"), hint("3"))},
      {"a signed name, at the service",
       {"-d", "fcfs"},
       "1\n-12 0 x\n",
       fcfsOnly,
       withHint(badService(1, "x"), hint("-12"))},
      {"out of range",
       {"-d", "fcfs"},
       "1\n+7 99999999999 1\n",
       fcfsOnly,
       withHint(arrivalTooBig(1, "99999999999"), hint("+7"))},
      {"a long number cut as a token",
       {"-d", "fcfs"},
       "1\n" + std::string(40, '9') + " x 1\n",
       fcfsOnly,
       withHint(badArrival(1, "x"),
                hint(std::string(32, '9') + gbk(ELLIPSIS)))},
      {"a name that is no number",
       {"-d", "fcfs"},
       "1\nP3 x 1\n",
       fcfsOnly,
       badArrival(1, "x")},
      {"a sign alone is no number",
       {"-d", "fcfs"},
       "1\n- x 1\n",
       fcfsOnly,
       badArrival(1, "x")},
      {"digits and a letter",
       {"-d", "fcfs"},
       "1\n3a x 1\n",
       fcfsOnly,
       badArrival(1, "x")},
      {"full-width digits are no number here",
       {"-d", "fcfs"},
       "1\n\xa3\xb3 x 1\n",
       fcfsOnly,
       refused(ARRIVAL_NOT_AN_INTEGER, true, {"1", "x"})},
      {"with a priority discipline, none",
       {"-d", "prio"},
       "1\n3 x 1 1\n",
       COUNT + PRIORITY_LIST + COUNT,
       badArrival(1, "x")},
  };
  for (const HintCase& c : cases) {
    const ProgramRun run = runProgram(c.args, c.input);
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
  }
}

// Every cut of a dialogue with priorities, against the dialogue model; the
// sections are whatever the simulations print for the cycle alone.
TEST(Program, PriorityInputCutOffAfterEveryByte) {
  ExplainOptions options{false, false};
  options.sections.count = 2;
  options.sections.rows[0] = static_cast<int32_t>(Discipline::fcfs);
  options.sections.rows[1] =
      static_cast<int32_t>(Discipline::preemptivePriority);
  const std::string dialogue =
      "3\nA 0 4 3\nB 1 2 1\nC 2 3 -2\n2 X 5 2 0 Y 5 0 x\n1 Z 0 1 +9\n";
  for (size_t n = 0; n <= dialogue.size(); ++n) {
    const std::string input = dialogue.substr(0, n);
    const Transcript want = expectedTranscript(
        input,
        [&options](const std::vector<TypedProcess>& ps) {
          return runProductionCycle(ps, options);
        },
        true);
    const ProgramRun run = runProgram({"-d", "fcfs,pprio"}, input);
    EXPECT_EQ(run.out, want.out) << "cut after " << n << " bytes";
    EXPECT_EQ(run.err, want.err) << "cut after " << n << " bytes";
    EXPECT_EQ(run.exitStatus, want.status) << "cut after " << n << " bytes";
  }
  const Transcript whole = expectedTranscript(
      dialogue, [](const std::vector<TypedProcess>&) { return ""; }, true);
  ASSERT_EQ(whole.cycles.size(), 2u);
  EXPECT_EQ(whole.cycles[0][2].priority, -2);
  EXPECT_EQ(whole.cycles[1][0].priority, 9);
}

namespace {

// The most the program holds at once on these operands, every one of which
// opens its standard input ("/dev/stdin" spelled long), where the input ends
// at once: the peak of the program's own image, which the launcher reports.
long peakOnOperands(const std::vector<std::string>& operands) {
  std::signal(SIGPIPE, SIG_IGN);
  int feed[2];
  if (pipe(feed) != 0) return -1;
  fcntl(feed[1], F_SETFD, FD_CLOEXEC);
  const pid_t child =
      startProgram(operands, feed[0], open("/dev/null", O_WRONLY), -1);
  close(feed[1]);
  long peakKiB = 0;
  return waitForProgram(child, &peakKiB) == 0 ? peakKiB : -1;
}

}  // namespace

// 9,000 operands of 510 bytes are 4.4 MiB of argv, more than the default
// stack limit lets a program be given: the limit is raised for the child.
TEST(Program, OperandsAreHeldOnceBeyondArgv) {
#ifndef __linux__
  GTEST_SKIP() << "an argv of megabytes is Linux's, a quarter of the stack";
#endif
  rlimit stack{};
  getrlimit(RLIMIT_STACK, &stack);
  const rlimit before = stack;
  stack.rlim_cur = std::min<rlim_t>(stack.rlim_max, rlim_t{64} << 20);
  setrlimit(RLIMIT_STACK, &stack);
  std::string path = "/dev/stdin";
  path.insert(4, std::string(510 - path.size(), '/'));  // "/dev////.../stdin"
  const std::vector<std::string> many(9000, path);
  const long one = peakOnOperands({path});
  const long all = peakOnOperands(many);
  setrlimit(RLIMIT_STACK, &before);
  ASSERT_GT(one, 0);
  ASSERT_GT(all, 0) << "the stack limit may be too low for this argv";
  const long argvKiB =
      static_cast<long>(many.size() * (path.size() + 1)) / 1024;
  RecordProperty("peak_KiB", std::to_string(all));
  std::printf(
      "peak with one operand %ld KiB, with 9,000 %ld KiB (argv %ld KiB)\n", one,
      all, argvKiB);
  // Beyond the argv itself, a view of each operand is all the program adds
  // (twice that under the sanitizers' allocator, which pads every block); a
  // copy of each would add 5 MiB.
  EXPECT_LE(all - one - argvKiB, SANITIZED ? 2048 : 1024);
  if (!SANITIZED) {
    EXPECT_LE(all - argvKiB, 16 * 1024);
  }
}
