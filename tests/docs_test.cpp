// The two guides, README.md and README.zh-CN.md, kept in step: every option
// and every message of the program appears in both, the messages with the
// same placeholders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "sched/disciplines.h"
#include "tests/dialogue_model.h"
#include "tests/source_tree.h"

namespace {

// A message with its slots filled by the placeholders the guides write.
std::string message(TextId id, std::initializer_list<std::string> slots) {
  return utf8Message(id, slots);
}

}  // namespace

TEST(Guides, EveryOptionAndEveryMessageIsInBoth) {
  const std::vector<std::string> options = {"`-d LIST`",
                                            "`--disciplines=LIST`",
                                            "`-q LIST`",
                                            "`--quantum=LIST`",
                                            "`-Q LIST`",
                                            "`--quanta=LIST`",
                                            "`-s`",
                                            "`--stats`",
                                            "`-t`",
                                            "`--timeline`",
                                            "`-x`",
                                            "`--trace`",
                                            "`-e ENC`",
                                            "`--encoding=ENC`",
                                            "`-h`",
                                            "`--help`",
                                            "`-V`",
                                            "`--version`",
                                            "`-j`",
                                            "`--json`",
                                            "`--order=ORDER`",
                                            "`-f FORMAT`",
                                            "`--format=FORMAT`",
                                            "`--quiet`",
                                            "`-`",
                                            "`--`",
                                            "`-r SEED`",
                                            "`--random=SEED`",
                                            "`-n N`",
                                            "`--processes=N`",
                                            "`--max-arrival=A`",
                                            "`--max-service=S`",
                                            "`--max-priority=P`",
                                            "`--cycles=K`",
                                            "`--problem`",
                                            "`--check=FILE`",
                                            "`--worksheet`",
                                            "`--grade FILE...`"};
  std::string names;
  for (const DisciplineEntry& d : DISCIPLINES) {
    if (!names.empty()) names += FIXED_TEXTS[LIST_SEPARATOR].utf8;
    names += d.name;
  }
  const std::vector<std::string> messages = {
      message(COUNT_NOT_AN_INTEGER, {"TOKEN"}),
      message(COUNT_NOT_AN_INTEGER_HALF_WIDTH, {"TOKEN"}),
      message(COUNT_OUT_OF_RANGE, {"N"}),
      message(ARRIVAL_NOT_AN_INTEGER, {"K", "TOKEN"}),
      message(SERVICE_NOT_AN_INTEGER, {"K", "TOKEN"}),
      message(PRIORITY_NOT_AN_INTEGER, {"K", "TOKEN"}),
      message(FIELD_OUT_OF_RANGE, {"K", "FIELD", "TOKEN"}),
      message(ARRIVAL_NOT_AN_INTEGER, {"K", "TOKEN"}) +
          message(NAME_IS_A_NUMBER, {"NAME"}),
      message(CONTINUE_LIST, {"K"}),
      message(CONTINUE_LIST_PRIORITY, {"K"}),
      message(NEGATIVE_SERVICE, {"K", "NAME", "S"}),
      message(NAME_TOO_LONG, {"K"}),
      message(TIME_OUT_OF_RANGE, {}),
      message(LIST_CUT_SHORT, {"N"}),
      message(LINE_TOO_LONG, {}),
      message(INPUT_FILE_UNREADABLE, {"FILE", "REASON"}),
      message(READ_FAILED, {}),
      message(WRITE_FAILED, {}),
      message(UNKNOWN_ARGUMENT, {"ARGUMENT"}),
      message(UNKNOWN_DISCIPLINE, {"NAME", names}),
      message(DUPLICATE_DISCIPLINE, {"NAME"}),
      message(BAD_QUANTUM, {"VALUE"}),
      message(BAD_LEVELS, {"VALUE"}),
      message(OPTION_NEEDS_VALUE, {"OPTION"}),
      message(UNKNOWN_ENCODING, {"VALUE"}),
      message(UNKNOWN_ORDER, {"VALUE"}),
      message(UNKNOWN_FORMAT, {"VALUE"}),
      message(BAD_SEED, {"VALUE"}),
      message(BAD_PROCESSES, {"VALUE"}),
      message(BAD_MAX_ARRIVAL, {"VALUE"}),
      message(BAD_MAX_SERVICE, {"VALUE"}),
      message(BAD_MAX_PRIORITY, {"VALUE"}),
      message(BAD_CYCLES, {"VALUE"}),
      message(EXERCISE_TOO_LONG, {}),
      message(RANDOM_WITH_FILE, {}),
      message(PROBLEM_WITH_CHECK, {}),
      message(SEEDED_PROBLEM_HEADER, {"SEED", "K"}),
      message(MARK_CYCLE, {"K"}),
      message(MARK_ALL_RIGHT, {"TITLE", "R", "T"}),
      message(MARK_SOME_RIGHT, {"TITLE", "R", "T"}),
      message(MARK_UNANSWERED, {"TITLE"}),
      message(MARK_FINISH, {"NAME", "F", "X"}),
      message(MARK_TURNAROUND, {"NAME", "T", "X"}),
      message(MARK_WEIGHTED, {"NAME", "W", "X"}),
      message(MARK_WAITING, {"NAME", "T", "X"}),
      message(MARK_RESPONSE, {"NAME", "T", "X"}),
      message(MARK_MEAN_TURNAROUND, {"T", "X"}),
      message(MARK_MEAN_WEIGHTED, {"W", "X"}),
      message(MARK_MEAN_WAITING, {"T", "X"}),
      message(MARK_MEAN_RESPONSE, {"T", "X"}),
      message(MARK_MISSING, {"NAME"}),
      message(MARK_FROM_HERE, {"LINE"}),
      message(MARK_TOTAL, {"R", "T"}),
      message(ANSWER_UNREADABLE, {"L", "TEXT"}),
      message(ANSWER_NO_SECTION, {"L", "TITLE"}),
      message(ANSWER_AMBIGUOUS, {"L", "TITLE"}),
      message(ANSWER_NO_PROCESS, {"L", "NAME"}),
      message(ANSWER_DUPLICATE, {"L", "NAME"}),
      message(ANSWER_LINE_TOO_LONG, {"L"}),
      message(ANSWER_NO_CYCLE, {"L", "N", "K"}),
      message(ANSWER_FILE_UNREADABLE, {"FILE", "REASON"}),
      message(ANSWER_FILE_DEVICE, {"FILE"}),
      message(EXERCISE_LINE, {"sched-compare ARGS"}),
      message(EXERCISE_LINE_UNREADABLE, {"L", "TEXT"}),
      message(EXERCISE_LINE_CONFLICT, {}),
      message(WORKSHEET_TASK, {"TITLES"}),
      message(GRADE_LINE, {"FILE", "R", "T"}),
      message(GRADE_LINE_PROBLEMS, {"FILE", "R", "T"}),
      utf8Message(GRADE_CSV_HEADER, {}),
  };
  for (const char* guide : {"README.md", "README.zh-CN.md"}) {
    const std::string text = sourceFileText(guide);
    ASSERT_FALSE(text.empty()) << guide;
    for (const std::string& option : options) {
      EXPECT_NE(text.find(option), std::string::npos)
          << guide << ": " << option;
    }
    for (const std::string& m : messages) {
      EXPECT_NE(text.find(m), std::string::npos) << guide << ": " << m;
    }
  }
  // The usage text ends by naming both manual pages, the second one before
  // installing.
  const std::string help = FIXED_TEXTS[HELP].utf8;  // its last line is prose
  const std::string lastLine = help.substr(help.rfind('\n') + 1);
  EXPECT_NE(lastLine.find("man sched-compare"), std::string::npos) << lastLine;
  EXPECT_NE(lastLine.find("man ./doc/zh_CN/sched-compare.1"), std::string::npos)
      << lastLine;
  // Each links to the other near its top.
  EXPECT_NE(
      sourceFileText("README.md").substr(0, 200).find("(README.zh-CN.md)"),
      std::string::npos);
  EXPECT_NE(
      sourceFileText("README.zh-CN.md").substr(0, 200).find("(README.md)"),
      std::string::npos);
}
