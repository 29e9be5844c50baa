// Exercises from a seed in the built program: the worked examples and the
// answer key's table byte for byte, the seed and the cycle's number in the
// JSON documents, a problem fed back giving the same report, and every value
// and combination the generator refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "tests/program_runner.h"

namespace {

std::string utf8(TextId id) { return FIXED_TEXTS[id].utf8; }

// The report without the lines that only the read dialogue prints (its
// prompts) or only a drawn one (the problem's title and table): the title
// and then every line up to the first section's header.
std::string withoutProblemOrPrompts(const std::string& out) {
  std::string kept;
  bool inTable = false;
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size() - 1;
    const std::string line = out.substr(at, end + 1 - at);
    at = end + 1;
    if (line == utf8(COUNT_PROMPT) + "\n" || line == utf8(LIST_PROMPT) + "\n" ||
        line == utf8(LIST_PROMPT_PRIORITY) + "\n") {
      continue;
    }
    const std::string title = utf8(SEEDED_PROBLEM_HEADER);
    if (line.rfind(title.substr(0, title.find("%0")), 0) == 0) {
      inTable = true;
      continue;
    }
    // A section's header is the first line of the table's end.
    if (inTable && line.find(utf8(HEADING_NAME)) != 0 &&
        (line.empty() || line[0] < 'A' || line[0] > 'Z' ||
         line.find(' ') == std::string::npos ||
         line.find('(') != std::string::npos)) {
      inTable = false;
    }
    if (inTable) continue;
    kept += line;
  }
  return kept;
}

}  // namespace

TEST(Practice, WorkedExamplesByteForByte) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-r", "2026", "--problem"}, "5\nA 0 2\nB 1 7\nC 3 2\nD 4 1\nE 6 5\n"},
      {{"-r", "1", "-n", "4", "-d", "prio", "--problem"},
       "4\nA 0 6 5\nB 0 6 2\nC 0 1 3\nD 1 6 4\n"},
      {{"--random=1", "--processes=4", "--disciplines=prio", "--problem"},
       "4\nA 0 6 5\nB 0 6 2\nC 0 1 3\nD 1 6 4\n"},
      // Priorities are drawn only for a priority discipline.
      {{"-r1", "-n4", "--max-priority=9", "--problem"},
       "4\nA 0 6\nB 1 6\nC 7 2\nD 8 1\n"},
      {{"-r", "2026", "-d", "fcfs", "-e", "utf8"},
       "题目（种子 2026，第1题）：\n"
       "进程  到达  服务\n"
       "A        0     2\n"
       "B        1     7\n"
       "C        3     2\n"
       "D        4     1\n"
       "E        6     5\n"
       "先来先服务：\n"
       "A (0,2)\nB (1,9)\nC (3,11)\nD (4,12)\nE (6,17)\n"},
      {{"-r", "1", "-n", "4", "-d", "prio", "-e", "utf8"},
       "题目（种子 1，第1题）：\n"
       "进程  到达  服务  优先级\n"
       "A        0     6       5\n"
       "B        0     6       2\n"
       "C        0     1       3\n"
       "D        1     6       4\n"
       "非抢占式优先级：\n"
       "B (0,6)\nC (0,7)\nD (1,13)\nA (0,19)\n"},
      {{"-r", "18446744073709551615", "-n", "1", "--cycles=2", "-d", "sjf",
        "-e", "gbk"},
       std::string("\xcc\xe2\xc4\xbf\xa3\xa8\xd6\xd6\xd7\xd3 "
                   "18446744073709551615\xa3\xac\xb5\xda"
                   "1\xcc\xe2\xa3\xa9\xa3\xba\n") +
           FIXED_TEXTS[HEADING_NAME].gbk + "  " +
           FIXED_TEXTS[HEADING_ARRIVAL].gbk + "  " +
           FIXED_TEXTS[HEADING_SERVICE].gbk + "\nA        0     7\n" +
           FIXED_TEXTS[SJF_HEADER].gbk + "\nA (0,7)\n" +
           "\xcc\xe2\xc4\xbf\xa3\xa8\xd6\xd6\xd7\xd3 "
           "18446744073709551615\xa3\xac\xb5\xda"
           "2\xcc\xe2\xa3\xa9\xa3\xba\n" +
           FIXED_TEXTS[HEADING_NAME].gbk + "  " +
           FIXED_TEXTS[HEADING_ARRIVAL].gbk + "  " +
           FIXED_TEXTS[HEADING_SERVICE].gbk + "\nA        0    10\n" +
           FIXED_TEXTS[SJF_HEADER].gbk + "\nA (0,10)\n"},
  };
  for (const Case& c : cases) {
    std::string args;
    for (const std::string& a : c.args) args += a + " ";
    SCOPED_TRACE(args);
    const ProgramRun run = runProgram(c.args, "never read\n");
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

TEST(Practice, JsonDocumentsBeginWithTheSeedAndTheCycle) {
  const ProgramRun run =
      runProgram({"-j", "-r", "7", "--cycles=3", "-n", "2", "-d", "fcfs"}, "");
  ASSERT_EQ(run.exitStatus, 0);
  size_t at = 0;
  for (int k = 1; k <= 3; ++k) {
    const std::string start =
        "{\"seed\":7,\"index\":" + std::to_string(k) + ",\"processes\":[";
    EXPECT_EQ(run.out.compare(at, start.size(), start), 0) << run.out;
    at = run.out.find('\n', at) + 1;
  }
  EXPECT_EQ(at, run.out.size());
}

TEST(Practice, AProblemFedBackGivesTheSameReport) {
  const std::vector<std::vector<std::string>> settings = {
      {"-r", "2026"},
      {"-r", "0", "--cycles=4", "-n", "100", "-s", "-t"},
      {"-r", "18446744073709551615", "-n", "27", "--max-arrival=0", "-st", "-d",
       "prio,pprio,rrq,hrrn", "--max-priority=2147483647"},
      {"-r", "99", "--max-arrival=2147483547", "--max-service=1", "-n", "50",
       "-s"},
      {"-r", "5", "--max-service=21474835", "-n", "100", "--max-arrival=47",
       "-s", "-d", "mlfq,srtf,frr", "-Q", "3,5", "-q", "4"},
  };
  for (const std::vector<std::string>& drawn : settings) {
    std::string shown;
    for (const std::string& a : drawn) shown += a + " ";
    SCOPED_TRACE(shown);
    std::vector<std::string> problemArgs = drawn;
    problemArgs.push_back("--problem");
    const ProgramRun problem = runProgram(problemArgs, "");
    ASSERT_EQ(problem.exitStatus, 0);
    std::vector<std::string> readArgs = {"-e", "utf8"};
    for (size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i] == "-r" || drawn[i] == "-n") {
        ++i;
      } else if (drawn[i].rfind("--max-", 0) != 0 &&
                 drawn[i].rfind("--cycles", 0) != 0) {
        readArgs.push_back(drawn[i]);
      }
    }
    std::vector<std::string> reportArgs = drawn;
    reportArgs.insert(reportArgs.begin(), {"-e", "utf8"});
    const ProgramRun report = runProgram(reportArgs, "");
    const ProgramRun read = runProgram(readArgs, problem.out);
    ASSERT_EQ(report.exitStatus, 0);
    ASSERT_EQ(read.exitStatus, 0);
    EXPECT_EQ(withoutProblemOrPrompts(report.out),
              withoutProblemOrPrompts(read.out));
    EXPECT_NE(report.out, read.out);
  }
}

TEST(Practice, RefusedValuesAndCombinations) {
  const std::string maximum = "2147483647";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-n", "0"}, "进程个数必须是1到100之间的整数，读到的是“0”。"},
      {{"-n101"}, "进程个数必须是1到100之间的整数，读到的是“101”。"},
      {{"--processes="}, "进程个数必须是1到100之间的整数，读到的是“”。"},
      {{"--max-arrival=-1"},
       "最晚到达时间必须是0到2147483647之间的整数，读到的是“-1”。"},
      {{"--max-arrival", "2147483648"},
       "最晚到达时间必须是0到2147483647之间的整数，读到的是“2147483648”。"},
      {{"--max-service=0"},
       "最长服务时间必须是1到2147483647之间的整数，读到的是“0”。"},
      {{"--max-service=+3"},
       "最长服务时间必须是1到2147483647之间的整数，读到的是“+3”。"},
      {{"--max-priority=0"},
       "最大优先级必须是1到2147483647之间的整数，读到的是“0”。"},
      {{"--cycles=0"}, "题数必须是1到1000000之间的整数，读到的是“0”。"},
      {{"--cycles=1000001"},
       "题数必须是1到1000000之间的整数，读到的是“1000001”。"},
      {{"-r", "18446744073709551616"},
       "种子必须是0到18446744073709551615之间的整数，读到的是“"
       "18446744073709551616”。"},
      {{"-r", "-1"},
       "种子必须是0到18446744073709551615之间的整数，读到的是“-1”。"},
      {{"--random=1x"},
       "种子必须是0到18446744073709551615之间的整数，读到的是“1x”。"},
      {{"-r", "1", "--max-service=" + maximum},
       "生成的题目可能超出时间范围：最晚到达时间加上进程个数乘以（最长服务时间"
       "加1），不能超过2147483647。"},
      {{"-r", "1", "-n", "100", "--max-service=21474835", "--max-arrival=48"},
       "生成的题目可能超出时间范围：最晚到达时间加上进程个数乘以（最长服务时间"
       "加1），不能超过2147483647。"},
      {{"-r", "1", "input.txt"}, "给出 -r 时不读输入，不能同时给出输入文件。"},
      {{"-r", "1", "-"}, "给出 -r 时不读输入，不能同时给出输入文件。"},
      {{"-r"}, "选项-r需要一个值。"},
      {{"--pro"}, "无法识别的参数：--pro。sched-compare --help 显示用法。"},
      {{"--problem=1"},
       "无法识别的参数：--problem=1。sched-compare --help 显示用法。"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-e", "utf8"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const ProgramRun run = runProgram(args, "1\nA 0 1\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err + "\n");
    EXPECT_EQ(run.exitStatus, 2);
  }
}
