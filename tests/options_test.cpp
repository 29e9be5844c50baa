// The built program's command line: the option blocks for the typical cycle,
// byte for byte, worked out by hand from each discipline's rules; help,
// version, encodings and the arguments it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "tests/cycle_runner.h"
#include "tests/program_runner.h"

namespace {

const std::string TYPICAL = "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n";

// Runs each unit by hand. MLFQ: A 0-1 (level 1), 1-3 (level 2, done); the
// idle unit takes the clock to 4; B 4-5, C 5-6, D 6-7 (level 1), B 7-9
// (level 2), E 9-10 (level 1), C 10-12, D 12-14, E 14-15 (level 2, done),
// B 15-18, C 18-19, D 19-21 (level 3, done). SJF: A, B, E, C, D back to back
// from 0. FCFS: A, B, C, D, E. Traditional round robin, sweep by sweep:
// A0 | A1 B2 | A3 B4 C5 D6 | B7 C8 D9 E10 | B11 C12 D13 E14 | B15 C16 D17 |
// B18 D19. Feedback round robin: A0 A1 A2 B3 B4 C5 B6 C7 D8 B9 C10 E11 D12
// B13 C14 E15 D16 B17 D18 D19.
const char* const TYPICAL_UTF8_ST =
    "请输入进程的个数：\n"
    "请输入进程名以及进程的到达时间和服务时间：\n"
    "多级反馈队列：\n"
    "A (0,3)\nE (8,15)\nB (2,18)\nC (4,19)\nD (6,21)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成   周转  带权周转  等待  响应\n"
    "A        0     3     0     3      3      1.00     0     0\n"
    "E        8     2     9    15      7      3.50     5     1\n"
    "B        2     6     4    18     16      2.67    10     2\n"
    "C        4     4     5    19     15      3.75    11     1\n"
    "D        6     5     6    21     15      3.00    10     0\n"
    "平均                          11.20      2.78  7.20  0.80\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|###                  | A\n"
    "|        .#....#      | E\n"
    "|  ..#..##......###   | B\n"
    "|    .#....##......#  | C\n"
    "|      #.....##.....##| D\n"
    "0                    21\n"
    "短作业优先：\n"
    "A (0,3)\nB (2,9)\nE (8,11)\nC (4,15)\nD (6,20)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成  周转  带权周转  等待  响应\n"
    "A        0     3     0     3     3      1.00     0     0\n"
    "B        2     6     3     9     7      1.17     1     1\n"
    "E        8     2     9    11     3      1.50     1     1\n"
    "C        4     4    11    15    11      2.75     7     7\n"
    "D        6     5    15    20    14      2.80     9     9\n"
    "平均                          7.60      1.84  3.60  3.60\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|###                 | A\n"
    "|  .######           | B\n"
    "|        .##         | E\n"
    "|    .......####     | C\n"
    "|      .........#####| D\n"
    "0                   20\n"
    "先来先服务：\n"
    "A (0,3)\nB (2,9)\nC (4,13)\nD (6,18)\nE (8,20)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成  周转  带权周转  等待  响应\n"
    "A        0     3     0     3     3      1.00     0     0\n"
    "B        2     6     3     9     7      1.17     1     1\n"
    "C        4     4     9    13     9      2.25     5     5\n"
    "D        6     5    13    18    12      2.40     7     7\n"
    "E        8     2    18    20    12      6.00    10    10\n"
    "平均                          8.60      2.56  4.60  4.60\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|###                 | A\n"
    "|  .######           | B\n"
    "|    .....####       | C\n"
    "|      .......#####  | D\n"
    "|        ..........##| E\n"
    "0                   20\n"
    "传统的时间片轮转：\n"
    "A (0,4)\nE (8,15)\nC (4,17)\nB (2,19)\nD (6,20)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成   周转  带权周转  等待  响应\n"
    "A        0     3     0     4      4      1.33     1     0\n"
    "E        8     2    10    15      7      3.50     5     2\n"
    "C        4     4     5    17     13      3.25     9     1\n"
    "B        2     6     2    19     17      2.83    11     0\n"
    "D        6     5     6    20     14      2.80     9     0\n"
    "平均                          11.00      2.74  7.00  0.60\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|##.#                | A\n"
    "|        ..#...#     | E\n"
    "|    .#..#...#...#   | C\n"
    "|  #.#..#...#...#..# | B\n"
    "|      #..#...#...#.#| D\n"
    "0                   20\n"
    "基于反馈的时间片轮转：\n"
    "A (0,3)\nC (4,15)\nE (8,16)\nB (2,18)\nD (6,20)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成   周转  带权周转  等待  响应\n"
    "A        0     3     0     3      3      1.00     0     0\n"
    "C        4     4     5    15     11      2.75     7     1\n"
    "E        8     2    11    16      8      4.00     6     3\n"
    "B        2     6     3    18     16      2.67    10     1\n"
    "D        6     5     8    20     14      2.80     9     2\n"
    "平均                          10.40      2.64  6.40  1.40\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|###                 | A\n"
    "|    .#.#..#...#     | C\n"
    "|        ...#...#    | E\n"
    "|  .##.#..#...#...#  | B\n"
    "|      ..#...#...#.##| D\n"
    "0                   20\n"
    "比较：\n"
    "调度算法              平均周转   平均带权周转   平均等待   平均响应\n"
    "多级反馈队列             11.20           2.78       7.20       0.80\n"
    "短作业优先                7.60*          1.84*      3.60*      3.60\n"
    "先来先服务                8.60           2.56       4.60       4.60\n"
    "传统的时间片轮转         11.00           2.74       7.00       0.60*\n"
    "基于反馈的时间片轮转     10.40           2.64       6.40       1.40\n"
    "请输入进程的个数：\n";

std::string gbk(TextId id) { return FIXED_TEXTS[id].gbk; }

// The version is the project's, in CMakeLists.txt.
const std::string VERSION_LINE =
    std::string("sched-compare ") + SCHED_COMPARE_VERSION + "\n";

std::string refused(const std::string& argument) {
  return gbk(UNKNOWN_ARGUMENT) + argument + gbk(UNKNOWN_ARGUMENT_TAIL) + "\n";
}

std::string unreadable(const std::string& file, const std::string& reason) {
  return gbk(INPUT_FILE_UNREADABLE) + file + gbk(INPUT_FILE_REASON) + reason +
         "\n";
}

// Whether the bytes are well-formed UTF-8.
bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80         ? 1
                     : (c >> 5) == 6  ? 2
                     : (c >> 4) == 14 ? 3
                     : (c >> 3) == 30 ? 4
                                      : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

TEST(Options, TheTypicalCycleWithStatisticsAndTimeline) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-st", "-e", "utf-8"},
        {"--timeline", "--stats", "--encoding=UTF8"},
        {"-tse", "utf-8", "--"},
        {"--sta", "--time", "--enc", "utf-8"}}) {
    const ProgramRun run = runProgram(args, TYPICAL);
    EXPECT_EQ(run.out, TYPICAL_UTF8_ST) << args[0];
    EXPECT_EQ(run.err, "") << args[0];
    EXPECT_EQ(run.exitStatus, 0) << args[0];
  }
}

TEST(Options, WithoutOptionsNothingChanges) {
  const ProgramRun plain = runProgram(TYPICAL);
  const ProgramRun ended = runProgram({"--"}, TYPICAL);
  EXPECT_EQ(ended.out, plain.out);
  EXPECT_EQ(plain.out, gbk(COUNT_PROMPT) + "\n" + gbk(LIST_PROMPT) + "\n" +
                           runProductionCycle(
                               processes("A 0 3, B 2 6, C 4 4, D 6 5, E 8 2")) +
                           gbk(COUNT_PROMPT) + "\n");
}

TEST(Options, CommandLines) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  } const cases[] = {
      {"version", {"--version"}, VERSION_LINE, "", 0},
      {"version, short", {"-V"}, VERSION_LINE, "", 0},
      {"help", {"-h"}, gbk(HELP) + "\n", "", 0},
      {"help in UTF-8",
       {"--help", "-e", "utf8"},
       std::string(FIXED_TEXTS[HELP].utf8) + "\n",
       "",
       0},
      {"unknown short option", {"-x"}, "", refused("-x"), 2},
      {"unknown inside a group", {"-sx"}, "", refused("-sx"), 2},
      {"unknown long option", {"--colour"}, "", refused("--colour"), 2},
      {"a unique prefix of a long option",
       {"--s"},
       gbk(COUNT_PROMPT) + "\n",
       "",
       0},
      {"a value for an option without one",
       {"--stats=yes"},
       "",
       refused("--stats=yes"),
       2},
      {"bad encoding",
       {"--encoding=latin1"},
       "",
       refused("--encoding=latin1"),
       2},
      {"bad encoding, apart", {"-e", "latin1"}, "", refused("-e latin1"), 2},
      {"encoding without a value", {"-e"}, "", refused("-e"), 2},
      {"long encoding without a value",
       {"--encoding"},
       "",
       refused("--encoding"),
       2},
      // Operands are files to read, after the first prompt like any input.
      {"an operand",
       {"/nonexistent/input.txt"},
       gbk(COUNT_PROMPT) + "\n",
       unreadable("/nonexistent/input.txt", "No such file or directory"),
       1},
      {"an operand after --",
       {"--", "-s"},
       gbk(COUNT_PROMPT) + "\n",
       unreadable("-s", "No such file or directory"),
       1},
      {"a lone dash is standard input", {"-"}, gbk(COUNT_PROMPT) + "\n", "", 0},
      {"refused before help", {"-h", "-q"}, "", refused("-q"), 2},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, "");
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, c.status) << c.name;
  }
}

TEST(Options, EncodingChosenByHand) {
  // UTF-8 names piped with -e utf-8: UTF-8 throughout, messages too.
  const ProgramRun utf8 =
      runProgram({"-st", "--encoding", "utf-8"},
                 "2\n甲 0 3\n乙 1 2\n0\n2\n甲 0 3\n乙 1 x\n");
  EXPECT_TRUE(validUtf8(utf8.out)) << utf8.out;
  EXPECT_TRUE(validUtf8(utf8.err)) << utf8.err;
  EXPECT_NE(utf8.out.find("乙 (1,5)\n"), std::string::npos) << utf8.out;
  EXPECT_NE(utf8.err.find("进程个数必须是1到100之间的整数，读到的是0"),
            std::string::npos)
      << utf8.err;
  // -e gbk in a pipe is what the pipe gets anyway.
  const ProgramRun gbkRun = runProgram({"-e", "GBK"}, TYPICAL);
  EXPECT_EQ(gbkRun.out, runProgram(TYPICAL).out);
}

namespace {

// The lines of `out` from the first line that is `header` up to the next
// line that ends in a full-width colon (a section header or a prompt).
std::string blockAfter(const std::string& out, const std::string& header) {
  const size_t start = out.find(header + "\n");
  if (start == std::string::npos) return "";
  size_t end = start + header.size() + 1;
  for (size_t next; (next = out.find('\n', end)) != std::string::npos;
       end = next + 1) {
    const std::string line = out.substr(end, next - end);
    const bool colon =
        line.size() >= 3 && (line.compare(line.size() - 3, 3, "：") == 0 ||
                             line.compare(line.size() - 2, 2, "\xa3\xba") == 0);
    if (colon) break;
  }
  return out.substr(start, end - start);
}

}  // namespace

// The two tables of -s, worked by hand: widths in display columns of the
// output's encoding, names of mixed widths, a zero service, figures wider
// than their headings.
TEST(Options, StatisticsAndComparisonTablesAlign) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string statistics;  // of the first section
    std::string comparison;
  } const cases[] = {
      {"Chinese and ASCII names in UTF-8",
       {"-s", "-e", "utf-8"},
       "3\n甲乙 0 2\nB 1 1\n进程C 1 10\n",
       "统计：\n"
       "进程   到达  服务  开始  完成  周转  带权周转  等待  响应\n"
       "B         1     1     1     2     1      1.00     0     0\n"
       "甲乙      0     2     0     4     4      2.00     2     0\n"
       "进程C     1    10     2    13    12      1.20     2     1\n"
       "平均                           5.67      1.40  1.33  0.33\n",
       "比较：\n"
       "调度算法              平均周转   平均带权周转   平均等待   平均响应\n"
       "多级反馈队列              5.67           1.40*      1.33       0.33*\n"
       "短作业优先                5.33*          1.40*      1.00*      1.00\n"
       "先来先服务                5.33*          1.40*      1.00*      1.00\n"
       "传统的时间片轮转          5.67           1.40*      1.33       0.33*\n"
       "基于反馈的时间片轮转      5.33*          1.40*      1.00*      1.00\n"},
      {"the same bytes of café in UTF-8 output: four columns",
       {"-s", "-e", "utf-8"},
       "2\ncaf\xc3\xa9 0 2\n甲乙 1 1\n",
       "统计：\n"
       "进程  到达  服务  开始  完成  周转  带权周转  等待  响应\n"
       "甲乙     1     1     1     2     1      1.00     0     0\n"
       "café     0     2     0     3     3      1.50     1     0\n"
       "平均                          2.00      1.25  0.50  0.00\n",
       ""},
      {"and in GBK output, where they are a pair: five",
       {"-s"},
       "2\ncaf\xc3\xa9 0 2\n\xbc\xd7\xd2\xd2 1 1\n",
       "\xcd\xb3\xbc\xc6\xa3\xba\n\xbd\xf8\xb3\xcc   \xb5\xbd\xb4\xef  \xb7"
       "\xfe\xce\xf1  \xbf\xaa\xca\xbc  \xcd\xea\xb3\xc9  \xd6\xdc\xd7\xaa  "
       "\xb4\xf8\xc8\xa8\xd6\xdc\xd7\xaa  \xb5\xc8\xb4\xfd  \xcf\xec\xd3\xa6\n"
       "\xbc\xd7\xd2\xd2      1     1     1     2     1      1.00     0     0\n"
       "caf\xc3\xa9     0     2     0     3     3      1.50     1     0\n"
       "\xc6\xbd\xbe\xf9                           2.00      1.25  0.50  "
       "0.00\n",
       ""},
      {"a zero service has no ratio, and a column of dashes no mark",
       {"-s", "-e", "utf-8"},
       "1\nZ 5 0\n",
       "统计：\n"
       "进程  到达  服务  开始  完成  周转  带权周转  等待  响应\n"
       "Z        5     0     5     5     0         -     0     0\n"
       "平均                          0.00         -  0.00  0.00\n",
       "比较：\n"
       "调度算法              平均周转   平均带权周转   平均等待   平均响应\n"
       "多级反馈队列              0.00*             -       0.00*      0.00*\n"
       "短作业优先                0.00*             -       0.00*      0.00*\n"
       "先来先服务                0.00*             -       0.00*      0.00*\n"
       "传统的时间片轮转          1.00              -       0.00*      0.00*\n"
       "基于反馈的时间片轮转      1.00              -       0.00*      "
       "0.00*\n"},
      {"figures wider than their headings",
       {"-s", "-e", "utf-8"},
       "2\nL 1000000 123456\nS 1000001 1\n",
       "统计：\n"
       "进程     到达    服务     开始     完成      周转  带权周转  等待  "
       "响应\n"
       "S     1000001       1  1000001  1000002         1      1.00     0     "
       "0\n"
       "L     1000000  123456  1000000  1123457    123457      1.00     1     "
       "0\n"
       "平均                                     61729.00      1.00  0.50  "
       "0.00\n",
       "比较：\n"
       "调度算法               平均周转   平均带权周转   平均等待   平均响应\n"
       "多级反馈队列           61729.00*          1.00*      0.50*      0.00*\n"
       "短作业优先            123456.00       61728.50   61727.50   61727.50\n"
       "先来先服务            123456.00       61728.50   61727.50   61727.50\n"
       "传统的时间片轮转       61729.00*          1.00*      0.50*      0.00*\n"
       "基于反馈的时间片轮转   61729.50           1.50       1.00       "
       "0.50\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, c.input);
    const bool utf8 = c.args.size() > 1;
    const FixedText& stats = FIXED_TEXTS[STATISTICS_HEADER];
    const FixedText& comparison = FIXED_TEXTS[COMPARISON_HEADER];
    EXPECT_EQ(blockAfter(run.out, utf8 ? stats.utf8 : stats.gbk), c.statistics)
        << c.name;
    if (!c.comparison.empty()) {
      EXPECT_EQ(blockAfter(run.out, utf8 ? comparison.utf8 : comparison.gbk),
                c.comparison)
          << c.name;
    }
    EXPECT_EQ(run.exitStatus, 0) << c.name;
  }
}
