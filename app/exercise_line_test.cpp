// The exercise line: the arguments written from the options, read back to
// the same exercise; the line found before the first answer or not at all,
// read or refused; and the command line's own exercise options held
// against it.
#include "app/exercise_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explain/marking.h"

namespace {

// Parses `args` as a command line with the program's name in front. Views of operands in the
// result would point into `args`, so it must outlive them.
Options parsed(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"sched-compare"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  // One less than the size, since the closing null is not an argument.
  return parseOptions(static_cast<int>(argv.size()) - 1, argv.data());
}

// Splits at single spaces, which is how exerciseArguments joins its words; two spaces in a row
// would give an empty word.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    // The minimum turns npos into the text's length for the last word. For "-r 0" the ends are 2
    // and 4, and `at` then becomes 5, which stops the loop.
    const size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace

// Each case is written from parsed options, then parsed and written once more. The second case
// names the defaults for -n, --max-arrival and -Q and expects them to vanish; the fourth uses the
// largest 64-bit seed and expects "all" to be spelled out name by name.
TEST(ExerciseLine, ArgumentsInTheirOrderOnlyWhereNotDefaultsAndReadBack) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"-r", "314", "--cycles=3", "-d", "rrq,srtf", "-q", "2"},
       "-r 314 --cycles=3 -d rrq,srtf -q 2"},
      // Given in another order, spelled otherwise, defaults given.
      {{"-q2", "-dRRQ,srtf", "--cyc=3", "--random=314", "-n", "5",
        "--max-arrival=10", "-Q", "1,2,3,4"},
       "-r 314 --cycles=3 -d rrq,srtf -q 2"},
      {{"-r", "0"}, "-r 0"},
      {{"-r", "18446744073709551615", "-n", "100", "--max-arrival=0",
        "--max-service=7", "--max-priority=9", "--cycles=1000000", "-d",
        "all", "-q", "3,1", "-Q", "2,4"},
       "-r 18446744073709551615 -n 100 --max-arrival=0 --max-service=7 "
       "--max-priority=9 --cycles=1000000 -d "
       "mlfq,sjf,fcfs,rr,frr,rrq,srtf,hrrn,prio,pprio -q 3,1 -Q 2,4"},
      // The default disciplines in another order are not the default.
      {{"-r", "1", "-d", "sjf,mlfq,fcfs,rr,frr"},
       "-r 1 -d sjf,mlfq,fcfs,rr,frr"},
      {{"-r", "1", "-d", "mlfq,sjf,fcfs,rr,frr", "-q", "1"}, "-r 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const Options o = parsed(c.args);
    // Stops the whole test here, as options from a refused command line would make the comparisons
    // below meaningless.
    ASSERT_EQ(o.refusal, Refusal::none);
    const std::string args = exerciseArguments(o);
    EXPECT_EQ(args, c.expected);
    // Written again from what it reads, the line is the same.
    EXPECT_EQ(exerciseArguments(parsed(wordsOf(args))), args);
  }
}

// Covers where the line may stand and what makes it unreadable. Line numbers count comments and
// blank lines, hence 3 in the second case. In the quoting case the words become "-d and rrq" with
// their quote marks still on, so neither is read as an option. Of two lines the first decides,
// even when only the second could be read.
TEST(ExerciseLine, FoundBeforeTheFirstAnswerReadOrRefused) {
  using Found = StatedExercise::Found;
  struct Case {
    const char* name;
    std::string text;
    Found found;
    int64_t line;
    std::string args;  // of the exercise read
  } cases[] = {
      {"first", "练习：sched-compare -r 314 -d rrq\n第1题\n", Found::readable, 1,
       "-r 314 -d rrq"},
      {"after comments and blanks, itself a comment",
       "# 学号 1\n\n  #  练习：sched-compare\t-r 7  -n 4 \n", Found::readable,
       3, "-r 7 -n 4"},
      {"in GBK", "\xc1\xb7\xcf\xb0\xa3\xbasched-compare -r 2\n",
       Found::readable, 1, "-r 2"},
      {"after the byte-order mark",
       "\xEF\xBB\xBF练习：sched-compare -r 2\r\n", Found::readable, 1, "-r 2"},
      {"none", "第1题\nrrq\nA 3\n", Found::none, 0, ""},
      {"after the first answer", "rrq\n练习：sched-compare -r 2\n", Found::none,
       0, ""},
      {"after a cycle's marker", "第1题\n练习：sched-compare -r 2\n",
       Found::none, 0, ""},
      {"no seed", "练习：sched-compare -d rrq\n", Found::unreadable, 1, ""},
      {"a refused value", "练习：sched-compare -r x\n", Found::unreadable, 1,
       ""},
      {"more than the exercise", "练习：sched-compare -r 1 -s\n",
       Found::unreadable, 1, ""},
      {"an operand", "练习：sched-compare -r 1 in.txt\n", Found::unreadable, 1,
       ""},
      {"another program", "练习：sched -r 1\n", Found::unreadable, 1, ""},
      {"nothing stated", "练习：\n", Found::unreadable, 1, ""},
      {"quoting is not read", "练习：sched-compare -r 1 \"-d rrq\"\n",
       Found::unreadable, 1, ""},
      {"the first of two", "练习：sched-compare -r x\n练习：sched-compare -r 1\n",
       Found::unreadable, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Named rather than passed as a temporary, because stated.text is a view that may lead into
    // it.
    const AnswerSheet sheet = answerSheetOf(c.text);
    const StatedExercise stated = statedExercise(sheet);
    EXPECT_EQ(stated.found, c.found);
    EXPECT_EQ(stated.line, c.line);
    // The options mean something only for a readable line; the other cases leave `args` empty.
    if (c.found == Found::readable) {
      EXPECT_EQ(exerciseArguments(stated.options), c.args);
    }
  }
}

// The stated line leaves out -n, the maxima and -Q, so these stand at their defaults:
// --max-priority=5 agrees and --max-priority=4 does not. Disciplines must match in order as well,
// which is why "SRTF , rrq" fails while "rrq, SRTF" passes. A command line that gives no exercise
// option agrees with any statement.
TEST(ExerciseLine, TheCommandLineAgreesWhereItGivesTheSameValues) {
  const Options stated = parsed(wordsOf("-r 314 --cycles=3 -d rrq,srtf -q 2"));
  struct Case {
    std::vector<std::string> args;
    bool agrees;
  } cases[] = {
      {{}, true},
      {{"-s", "-j", "-e", "gbk", "--quiet"}, true},
      {{"-r", "314"}, true},
      {{"-r", "314", "--cycles=3", "-d", "SRTF , rrq"}, false},
      {{"-d", "rrq, SRTF", "-q", "2", "-n", "5", "-Q", "1,2,3,4"}, true},
      {{"-r", "315"}, false},
      {{"--cycles=2"}, false},
      {{"-n", "6"}, false},
      {{"--max-arrival=11"}, false},
      {{"--max-service=9"}, false},
      {{"--max-priority=5"}, true},
      {{"--max-priority=4"}, false},
      {{"-d", "rrq"}, false},
      {{"-q", "2,3"}, false},
      {{"-Q", "2"}, false},
  };
  for (const Case& c : cases) {
    // The arguments joined together serve as the label of a failing case, since these cases carry
    // no name.
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Options o = parsed(c.args);
    ASSERT_EQ(o.refusal, Refusal::none);
    EXPECT_EQ(agreesWith(o, stated), c.agrees);
    // Taking over is tried only after agreement, the order in which the two functions are meant to
    // be used.
    if (c.agrees) {
      // A copy, so that `o` still holds the values from before for the last check.
      Options taken = o;
      takeStatedExercise(taken, stated);
      // Comparing the written arguments covers seed, sizes, cycles, disciplines, quanta and levels
      // at once.
      EXPECT_EQ(exerciseArguments(taken), exerciseArguments(stated));
      // An option outside the exercise has to come through the takeover unchanged.
      EXPECT_EQ(taken.statistics, o.statistics);
    }
  }
}
