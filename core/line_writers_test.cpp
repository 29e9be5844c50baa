#include "core/line_writers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/line_sink.h"
#include "tests/console_guard.h"
#include "tests/dialogue_model.h"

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
      {"at and below powers of ten", "T", 1000000000, 999999999,
       "T (1000000000,999999999)\n"},
      {"one digit and two", "U", 9, 10, "U (9,10)\n"},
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

// The result line's numbers go through their own digit writer, and large
// arrivals are kept by slot: checked against the standard library's around
// every power of ten, where the count of digits changes, at values whose
// later digits are all zero or all nine, where a digit must come out exact,
// and at spread values of every size.
TEST(LineWriters, ResultLineNumbersOfEverySize) {
  std::vector<int64_t> values;
  for (int64_t power = 1; power <= 1000000000; power *= 10) {
    for (int64_t lead = 1; lead <= 99; ++lead) {
      for (int64_t v : {lead * power, lead * power - 1, lead * power + 1,
                        lead * power + power / 10}) {
        values.push_back(v);
      }
    }
  }
  uint32_t spread = 12345;
  for (int i = 0; i < 20000; ++i) {
    spread = spread * 1664525u + 1013904223u;  // a fixed sequence
    values.push_back(spread >> (i % 32));
  }
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleGuard restore;
  setConsole(out, err, false, false);
  ProcessRecord record;
  record.name = "N";
  // Each value twice, as each discipline writes a record's arrival, by
  // slots that come round again. The first wrong line is told.
  int32_t slot = 0;
  for (const int64_t v : values) {
    if (v > INT32_MAX) continue;
    record.arrival = static_cast<int32_t>(v);
    record.finish = static_cast<int32_t>(-v);
    record.slot = slot++ % 300;
    const std::string want =
        "N (" + std::to_string(v) + "," + std::to_string(-v) + ")\n";
    for (int twice = 0; twice < 2; ++twice) {
      out.str("");
      printResultLine(record);
      if (out.str() != want) {
        ADD_FAILURE() << out.str() << " written for " << want;
        return;
      }
    }
  }
}

// Short names are moved whole from their storage: every length up to past
// the longest of those, each byte different, growing and then shrinking in
// the same storage.
TEST(LineWriters, ResultLineNamesOfEveryShortLength) {
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleGuard restore;
  setConsole(out, err, false, false);
  std::string expected;
  ProcessRecord record;
  for (size_t step = 0; step <= 80; ++step) {
    const size_t length = step <= 40 ? step : 80 - step;
    std::string name;
    for (size_t i = 0; i < length; ++i)
      name.push_back(static_cast<char>('A' + i));
    record.name = name;
    record.arrival = static_cast<int32_t>(length);
    printResultLine(record);
    expected += name + " (" + std::to_string(length) + ",0)\n";
  }
  EXPECT_EQ(out.str(), expected);
}

TEST(LineWriters, EachStreamGetsItsOwnEncoding) {
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleGuard restore;
  setConsole(out, err, true, false);
  printHeader(SJF_HEADER);
  printError({TIME_OUT_OF_RANGE});
  EXPECT_EQ(out.str(), std::string(FIXED_TEXTS[SJF_HEADER].utf8) + "\n");
  EXPECT_EQ(err.str(), std::string(FIXED_TEXTS[TIME_OUT_OF_RANGE].gbk) + "\n");
}

TEST(LineWriters, ErrorLinesFromTextsInputAndNumbers) {
  const std::string bytes32(32, 'x');
  const std::string x31(31, 'x');
  const std::string utf8Cut = FIXED_TEXTS[ELLIPSIS].utf8;
  const std::string gbkCut = FIXED_TEXTS[ELLIPSIS].gbk;
  struct Case {
    const char* name;
    std::string input;
    int64_t number;
    std::string shown;
    bool utf8 = true;
  } cases[] = {
      {"short input as it is", "six", -7, "six"},
      {"32 bytes whole", bytes32, 0, bytes32},
      {"33 bytes cut to 32 and an ellipsis", bytes32 + "y",
       int64_t{INT32_MIN} - 1, bytes32 + utf8Cut},
      {"NUL escaped, GBK bytes pass through", std::string("\xbd\xf8\0", 3), 42,
       "\xbd\xf8\\x00"},
      {"ESC, DEL and the line ends escaped", "a\x1b[2J\x7f\r\n", 1,
       "a\\x1B[2J\\x7F\\x0D\\x0A"},
      {"a byte above DEL is no control byte", "\x80\xff", 1, "\x80\xff"},
      {"32 control bytes: 128 shown, no ellipsis", std::string(32, '\t'), 1,
       [] {
         std::string tabs;
         for (int i = 0; i < 32; ++i) tabs += "\\x09";
         return tabs;
       }()},
      {"the cut comes before the escapes", bytes32 + "\x1b", 1,
       bytes32 + utf8Cut},
      {"UTF-8: a character across the cut goes whole", x31 + "\xe4\xb8\xad", 1,
       x31 + utf8Cut},
      {"GBK: a pair across the cut goes whole", x31 + "\xd6\xd0", 1,
       x31 + gbkCut, false},
      {"GBK: pairs counted from the left", "\x01" + x31 + "\xd6\xd0", 1,
       "\\x01" + x31 + gbkCut, false},
      {"the widest negative number", "x", INT64_MIN, "x"},
      {"the widest number", "x", INT64_MAX, "x"},
      {"powers of ten", "x", 10000000000000000LL, "x"},
      {"zero", "x", 0, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    std::ostringstream err;
    const ConsoleGuard restore;
    setConsole(out, err, !c.utf8, c.utf8);
    printErrorMessage(SERVICE_NOT_AN_INTEGER, {c.number, shown(c.input)});
    const std::string number = std::to_string(c.number);
    EXPECT_EQ(err.str(),
              (c.utf8 ? utf8Message(SERVICE_NOT_AN_INTEGER, {number, c.shown})
                      : gbkMessage(SERVICE_NOT_AN_INTEGER, {number, c.shown})) +
                  "\n");
    EXPECT_EQ(shownInputText(c.input, c.utf8), c.shown);
    EXPECT_EQ(out.str(), "");
  }
}

namespace {

// One screen that both the stream and the console's own writer reach, the
// writer's texts marked, so that the order of the two shows.
std::string screen;

struct ScreenBuffer : std::streambuf {
  int overflow(int c) override {
    screen.push_back(static_cast<char>(c));
    return c;
  }
};

bool wideWriter(std::string_view utf8) {
  screen += "[" + std::string(utf8) + "]";
  return true;
}

bool failingWriter(std::string_view) { return false; }

}  // namespace

TEST(LineWriters, AConsolesOwnWriterTakesTheFixedTextsInUtf8) {
  ScreenBuffer buffer;
  std::ostream console(&buffer);
  const ConsoleGuard restore;
  setConsole(console, console, false, false);
  setConsoleTextWriters(wideWriter, wideWriter);
  screen.clear();
  printHeader(FCFS_HEADER);
  ProcessRecord r;
  r.name = "\xbd\xf8";  // typed bytes stay bytes
  r.arrival = 1;
  r.finish = 2;
  printResultLine(r);
  printErrorMessage(NAME_TOO_LONG, {3});
  printLine({SJF_TITLE, " 1.00*"});
  // A slot at either end, a run of parts in a slot, and a slot given no part.
  const LinePart name[] = {r.name};
  printErrorMessage(INPUT_FILE_UNREADABLE, {"f", partsRun(name, name + 1)});
  const LinePart run[] = {"a", LIST_SEPARATOR, "b"};
  printErrorMessage(UNKNOWN_DISCIPLINE, {"x", partsRun(run, run + 3)});
  printErrorMessage(OPTION_NEEDS_VALUE, {});
  EXPECT_EQ(screen,
            "[先来先服务：]\n\xbd\xf8 (1,2)\n"
            "[进程名过长：第]3[个进程的名字超过65536字节，请重新输入。]\n"
            "[短作业优先] 1.00*\n"
            "[无法读取输入文件“]f[”：]\xbd\xf8\n"
            "[无法识别的调度算法：]x[。可用的有：]a[、]b[。]\n"
            "[选项][需要一个值。]\n");
  setConsoleTextWriters(failingWriter, nullptr);
  EXPECT_THROW(printHeader(COUNT_PROMPT), StreamFailure);
  setConsoleTextWriters(nullptr, nullptr);
}

// Each number of a line is plain decimal: every power of ten, one below and
// one above, of both signs and widths, as std::to_string writes them.
TEST(LineWriters, NumbersAroundEveryPowerOfTen) {
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleGuard restore;
  setConsole(out, err, false, false);
  std::string want;
  // 10^0 to 10^18, the widest power of ten in 64 bits.
  for (int64_t power = 1, digits = 1; digits <= 19; ++digits) {
    if (digits > 1) power *= 10;
    for (int64_t n : {power - 1, power, power + 1, -power}) {
      printLine({n});
      want += std::to_string(n) + "\n";
      if (n >= INT32_MIN && n <= INT32_MAX) {
        ProcessRecord r;
        r.name = "R";
        r.arrival = static_cast<int32_t>(n);
        r.finish = static_cast<int32_t>(-n);
        printResultLine(r);
        want += "R (" + std::to_string(n) + "," + std::to_string(-n) + ")\n";
      }
    }
  }
  EXPECT_EQ(out.str(), want);
}

// The digits of a number are counted from the bits it takes, where a count
// is easily one off: every power of two and of ten, one below and one above,
// of both signs, and the widest of each sign, as std::to_string writes them.
TEST(LineWriters, WriteNumberAroundEveryPowerOfTwoAndTen) {
  std::vector<int64_t> values = {0, INT64_MIN, INT64_MAX};
  for (int bit = 0; bit < 63; ++bit) values.push_back(int64_t{1} << bit);
  for (int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
    values.push_back(power);
  }
  values.push_back(1000000000000000000);
  for (size_t i = 3, count = values.size(); i < count; ++i) {
    const int64_t v = values[i];
    values.insert(values.end(), {v - 1, v + 1, -v, -(v - 1), -(v + 1)});
  }
  for (int64_t v : values) {
    char digits[MOST_NUMBER_BYTES] = {};
    const char* end = writeNumber(digits, v);
    EXPECT_EQ(std::string(digits, static_cast<size_t>(end - digits)),
              std::to_string(v))
        << v;
  }
}

namespace {

// What reached the report's sink and the error stream, in the order it came:
// each of the sink's calls as one entry, and each flushed error line.
std::vector<std::string> arrived;

struct RecordingSink : LineSink {
  size_t failAt = SIZE_MAX;  // the call that fails, counting from 0
  size_t calls = 0;
  bool writeLine(std::string_view line) override {
    if (calls++ == failAt) return false;
    arrived.emplace_back("out " + std::string(line));
    return true;
  }
};

struct RecordingErrors : std::streambuf {
  std::string pending;
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending.append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    arrived.emplace_back("err " + pending);
    pending.clear();
    return 0;
  }
};

ProcessRecord numbered(int32_t i) {
  ProcessRecord r;
  r.name = "P" + std::to_string(i);
  r.arrival = i;
  r.finish = 2 * i;
  return r;
}

std::string numberedLine(int32_t i) {
  return "out P" + std::to_string(i) + " (" + std::to_string(i) + "," +
         std::to_string(2 * i) + ")\n";
}

}  // namespace

// Lines held in a batch reach the sink in order, one call each, before any
// error line and all of them by the close, however many there are; a
// failure part way stops them and leaves nothing held for later lines.
TEST(LineWriters, ABatchKeepsTheOrderAndOneCallALine) {
  const ConsoleGuard restore;
  RecordingErrors errors;
  std::ostream err(&errors);
  {
    RecordingSink sink;
    std::ostream out(&sink);
    setConsole(out, err, false, false);
    arrived.clear();
    openReportBatch();
    printResultLine(numbered(0));
    printErrorMessage(NAME_TOO_LONG, {3});
    printHeader(FCFS_HEADER);
    // Far more than one run of lines.
    for (int32_t i = 1; i <= 5000; ++i) printResultLine(numbered(i));
    std::memcpy(reportLineRoom(10), "table row\n", 10);
    printLineInRoom(10);
    closeReportBatch();
    std::vector<std::string> expected = {
        numberedLine(0),
        "err \xbd\xf8\xb3\xcc\xc3\xfb\xb9\xfd\xb3\xa4\xa3\xba\xb5\xda"
        "3\xb8\xf6\xbd\xf8\xb3\xcc\xb5\xc4\xc3\xfb\xd7\xd6\xb3\xac\xb9\xfd"
        "65536\xd7\xd6\xbd\xda\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xca\xe4"
        "\xc8\xeb\xa1\xa3\n",  // 进程名过长：第3个进程的名字超过65536字节，请重新输入。
        "out " + std::string(FIXED_TEXTS[FCFS_HEADER].gbk) + "\n"};
    for (int32_t i = 1; i <= 5000; ++i) expected.push_back(numberedLine(i));
    expected.push_back("out table row\n");
    EXPECT_EQ(arrived, expected);
  }
  for (const size_t failAt : {size_t{0}, size_t{700}, size_t{2999}}) {
    RecordingSink failing;
    failing.failAt = failAt;
    std::ostream out(&failing);
    setConsole(out, err, false, false);
    arrived.clear();
    openReportBatch();
    EXPECT_THROW(
        {
          for (int32_t i = 0; i < 3000; ++i) printResultLine(numbered(i));
          closeReportBatch();
        },
        StreamFailure)
        << "failing at " << failAt;
    EXPECT_EQ(arrived.size(), failAt) << "failing at " << failAt;
    RecordingSink next;
    std::ostream nextOut(&next);
    setConsole(nextOut, err, false, false);
    arrived.clear();
    printResultLine(numbered(7));
    EXPECT_EQ(arrived, std::vector<std::string>{numberedLine(7)})
        << "after failing at " << failAt;
  }
}

// A scope's streams are the writers' only while it lives: after it, by its
// end or by a failure thrown through it, lines go where they went before,
// never to its streams, which are gone by then.
TEST(LineWriters, AConsoleScopePutsBackWhatWasBefore) {
  for (const bool throwing : {false, true}) {
    SCOPED_TRACE(throwing ? "left by a throw" : "left at its end");
    std::ostringstream out;
    std::ostringstream err;
    const ConsoleGuard restore;
    setConsole(out, err, true, false);
    setConsoleTextWriters(nullptr, wideWriter);
    try {
      std::ostringstream inner;
      const ConsoleScope scope(inner, inner, false, true);
      printHeader(FCFS_HEADER);
      EXPECT_EQ(inner.str(), std::string(FIXED_TEXTS[FCFS_HEADER].gbk) + "\n");
      if (throwing) throw StreamFailure{WRITE_FAILED};
    } catch (const StreamFailure&) {
    }
    printHeader(FCFS_HEADER);
    EXPECT_EQ(out.str(), std::string(FIXED_TEXTS[FCFS_HEADER].utf8) + "\n");
    const ConsoleSetting now = currentConsole();
    EXPECT_EQ(now.out, &out);
    EXPECT_EQ(now.err, &err);
    EXPECT_TRUE(now.utf8Out);
    EXPECT_FALSE(now.utf8Err);
    EXPECT_EQ(now.textErr, &wideWriter);
    setConsoleTextWriters(nullptr, nullptr);
  }
}
