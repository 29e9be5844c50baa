#include "core/line_writers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/console_guard.h"

TEST(LineWriters, ResultLines) {
  struct Case {
    const char* name;
    std::string recordName;
    int32_t arrival;
    int32_t finish;
    std::string line;
  } cases[] = {
      {"plain", "P1", 0, 3, "P1 (0,3)\n"},
      {"negative arrival", "Q", -2, 1, "Q (-2,1)\n"},
      {"extremes", "X", INT32_MIN, INT32_MAX, "X (-2147483648,2147483647)\n"},
      {"GBK name", "\xbd\xf8\xb3\xcc", 4, 15, "\xbd\xf8\xb3\xcc (4,15)\n"},
      {"NUL inside a name", std::string("a\0b", 3), 1, 2,
       std::string("a\0b (1,2)\n", 10)},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    const ConsoleGuard restore;
    setConsole(out, err, false, false);
    ProcessRecord record;
    record.name = c.recordName;
    record.arrival = c.arrival;
    record.finish = c.finish;
    printResultLine(record);
    EXPECT_EQ(out.str(), c.line) << c.name;
  }
}

TEST(LineWriters, EachStreamGetsItsOwnEncoding) {
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleGuard restore;
  setConsole(out, err, true, false);
  printHeader(SJF_HEADER);
  printError(NEGATIVE_SERVICE);
  EXPECT_EQ(out.str(), std::string(FIXED_TEXTS[SJF_HEADER].utf8) + "\n");
  EXPECT_EQ(err.str(), std::string(FIXED_TEXTS[NEGATIVE_SERVICE].gbk) + "\n");
}
