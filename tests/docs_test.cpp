// The two guides, README.md and README.zh-CN.md, kept in step: every option
// and every message of the program appears in both, the messages with the
// same placeholders.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "sched/disciplines.h"

namespace {

std::string fileText(const std::string& name) {
  std::ifstream in(std::string(SCHED_SOURCE_DIR) + "/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A piece of a message: a fixed text, or a placeholder as the guides write
// it.
struct Piece {
  Piece(TextId id) : text(FIXED_TEXTS[id].utf8) {}
  Piece(const char* placeholder) : text(placeholder) {}
  std::string text;
};

std::string message(std::initializer_list<Piece> pieces) {
  std::string text;
  for (const Piece& p : pieces) text += p.text;
  return text;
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
                                            "`--`"};
  std::string names;
  for (const DisciplineEntry& d : DISCIPLINES) {
    if (!names.empty()) names += FIXED_TEXTS[LIST_SEPARATOR].utf8;
    names += d.name;
  }
  const std::vector<std::string> messages = {
      message({COUNT_NOT_AN_INTEGER, "TOKEN", TOKEN_RETRY}),
      message({COUNT_NOT_AN_INTEGER, "TOKEN", TOKEN_RETRY_HALF_WIDTH}),
      message({COUNT_OUT_OF_RANGE, "N", RETRY}),
      message({PROCESS_NOT_AN_INTEGER, "K", ARRIVAL_NOT_AN_INTEGER, "TOKEN",
               TOKEN_RETRY}),
      message({PROCESS_NOT_AN_INTEGER, "K", SERVICE_NOT_AN_INTEGER, "TOKEN",
               TOKEN_RETRY}),
      message({PROCESS_NOT_AN_INTEGER, "K", PRIORITY_NOT_AN_INTEGER, "TOKEN",
               TOKEN_RETRY}),
      message({PROCESS_NOT_AN_INTEGER, "K", OF_PROCESS, "FIELD",
               FIELD_OUT_OF_RANGE, "TOKEN", TOKEN_RETRY}),
      message({PROCESS_NOT_AN_INTEGER, "K", ARRIVAL_NOT_AN_INTEGER, "TOKEN",
               TOKEN_RETRY, NAME_IS_A_NUMBER, "NAME", NAME_IS_A_NUMBER_TAIL}),
      message({CONTINUE_FROM, "K", CONTINUE_LIST}),
      message({CONTINUE_FROM, "K", CONTINUE_LIST_PRIORITY}),
      message({NEGATIVE_SERVICE, "K", NEGATIVE_SERVICE_NAME, "NAME",
               NEGATIVE_SERVICE_VALUE, "S", RETRY}),
      message({NAME_TOO_LONG, "K", NAME_TOO_LONG_TAIL}),
      message({TIME_OUT_OF_RANGE}),
      message({LIST_CUT_SHORT, "N", LIST_CUT_SHORT_TAIL}),
      message({INPUT_FILE_UNREADABLE, "FILE", INPUT_FILE_REASON, "REASON"}),
      message({READ_FAILED}),
      message({WRITE_FAILED}),
      message({UNKNOWN_ARGUMENT, "ARGUMENT", UNKNOWN_ARGUMENT_TAIL}),
      message(
          {UNKNOWN_DISCIPLINE, "NAME", AVAILABLE, names.c_str(), FULL_STOP}),
      message({DUPLICATE_DISCIPLINE, "NAME", FULL_STOP}),
      message({BAD_QUANTUM, "VALUE", VALUE_TAIL}),
      message({BAD_LEVELS, "VALUE", VALUE_TAIL}),
      message({OPTION_NEEDS_VALUE, "OPTION", OPTION_NEEDS_VALUE_TAIL}),
      message({UNKNOWN_ENCODING, "VALUE", UNKNOWN_ENCODING_TAIL}),
      message({UNKNOWN_ORDER, "VALUE", UNKNOWN_ORDER_TAIL}),
      message({UNKNOWN_FORMAT, "VALUE", UNKNOWN_FORMAT_TAIL}),
  };
  for (const char* guide : {"README.md", "README.zh-CN.md"}) {
    const std::string text = fileText(guide);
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
  const std::string help = FIXED_TEXTS[HELP].utf8;
  const std::string lastLine = help.substr(help.rfind('\n') + 1);
  EXPECT_NE(lastLine.find("man sched-compare"), std::string::npos) << lastLine;
  EXPECT_NE(lastLine.find("man ./doc/zh_CN/sched-compare.1"), std::string::npos)
      << lastLine;
  // Each links to the other near its top.
  EXPECT_NE(fileText("README.md").substr(0, 200).find("(README.zh-CN.md)"),
            std::string::npos);
  EXPECT_NE(fileText("README.zh-CN.md").substr(0, 200).find("(README.md)"),
            std::string::npos);
}
