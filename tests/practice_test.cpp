// Exercises from a seed and answers checked, in the built program: the
// worked examples and the answer key's table byte for byte, the seed and the
// cycle's number in the JSON documents, a problem fed back giving the same
// report, every value and combination the generator refuses; a table of
// answer files with their markings, messages and statuses, and the line the
// marking points at against the trace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/fixed_texts.h"
#include "sched/disciplines.h"
#include "tests/program_runner.h"
#include "tests/rng.h"

namespace {

std::string utf8(TextId id) { return FIXED_TEXTS[id].utf8; }

// The report without the lines that only the read dialogue prints (its
// prompts) or only a drawn one (the problem's title and table): the title
// and then every line up to the first section's header.
std::string withoutProblemOrPrompts(const std::string& out) {
  // Walks the text line by line, each kept with its line feed so that the kept lines join back
  // byte for byte. inTable carries the one piece of state: it is set by a drawn problem's title
  // and cleared by the first line that can't be a row of its table, so several cycles in one
  // output are each stripped in turn.
  std::string kept;
  bool inTable = false;
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find('\n', at);
    // A last line without a line feed ends at the last byte, so that at becomes out.size() below
    // and the loop stops.
    if (end == std::string::npos) end = out.size() - 1;
    const std::string line = out.substr(at, end + 1 - at);
    at = end + 1;
    if (line == utf8(COUNT_PROMPT) + "\n" || line == utf8(LIST_PROMPT) + "\n" ||
        line == utf8(LIST_PROMPT_PRIORITY) + "\n") {
      continue;
    }
    // The title's text varies with the seed, so only the part before its first placeholder "%0" is
    // compared; rfind with position 0 is a test for a prefix.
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
  // Result pairs are arrival and finish, in the order of finishing. For seed 2026 under first
  // come, first served the services 2, 7, 2, 1 and 5 run end to end from 0, giving finishes 2, 9,
  // 11, 12 and 17. In the priority row a smaller number goes first: B (2) ends at 6, C (3) at 7, D
  // (4) at 13, A (5) at 19. Without -n five processes are drawn.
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
    // The input isn't a problem at all, so a run that took its problem from there could not print
    // these bytes with an empty error stream.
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
  // Each cycle is one document on one line, and at moves to the start of the next. Were a line
  // feed absent, find would give npos and npos + 1 wraps to 0, so the next comparison, or the
  // final one with the size, would fail.
  for (int k = 1; k <= 3; ++k) {
    const std::string start =
        "{\"seed\":7,\"index\":" + std::to_string(k) + ",\"processes\":[";
    EXPECT_EQ(run.out.compare(at, start.size(), start), 0) << run.out;
    at = run.out.find('\n', at) + 1;
  }
  // Reaching the exact end shows that there are three lines and nothing after the last line feed.
  EXPECT_EQ(at, run.out.size());
}

TEST(Practice, AProblemFedBackGivesTheSameReport) {
  // The settings reach the edges of what the generator takes. The sum it limits is the latest
  // arrival plus the number of processes times (longest service + 1): 2147483547 + 50 * 2 and 47 +
  // 100 * 21474836 both give exactly 2147483647, the largest allowed.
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
    // The reading run gets the same disciplines and report options but none that shape the
    // drawing. UTF-8 is asked of both runs because withoutProblemOrPrompts looks for the UTF-8
    // texts.
    std::vector<std::string> readArgs = {"-e", "utf8"};
    for (size_t i = 0; i < drawn.size(); ++i) {
      // -r and -n are written apart from their values in the settings, so the value is skipped
      // along with them. The --max- options and --cycles must be written with "=", as one
      // argument; a separate value would be left behind in readArgs and taken for something else.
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
    // The sections must agree byte for byte once each run's own lines are gone.
    EXPECT_EQ(withoutProblemOrPrompts(report.out),
              withoutProblemOrPrompts(read.out));
    // The whole outputs must differ, one with the problem's title and table and the other without,
    // or the comparison above would say nothing about the lines it removes.
    EXPECT_NE(report.out, read.out);
  }
}

TEST(Practice, RefusedValuesAndCombinations) {
  const std::string maximum = "2147483647";
  // Limits are tried one step outside: 0 and 101 processes, 2147483648, and 18446744073709551616,
  // which is 2 to the 64th. Signs, an empty value and trailing letters are refused as well, and
  // the message quotes the value as typed. The two rows about the sum have values that pass one by
  // one but not together: 48 + 100 * 21474836 is 2147483648, one more than the limit that the
  // round-trip test above reaches.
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
    // The input is a valid problem, so the refusal can come only from the arguments. Nothing may
    // reach standard output before it, and status 2 sets a bad command line apart from the
    // statuses 1 and 3 of the marking.
    const ProgramRun run = runProgram(args, "1\nA 0 1\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err + "\n");
    EXPECT_EQ(run.exitStatus, 2);
  }
}

namespace {

// The expected figures below come from this problem. First come, first served finishes at 3, 9,
// 13, 18 and 20; the turnarounds 3, 7, 9, 12 and 12 have the mean 8.60, and divided by the
// services they have the mean 2.56.
const std::string TYPICAL = "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n";

// The answers as a file of this run, and the marking of them.
ProgramRun checked(std::vector<std::string> args, const std::string& answers,
                   const std::string& input) {
  // The answers are written in binary and by their size, so bytes that are no text, a NUL among
  // them, arrive in the file unchanged. The file is removed only after runProgram has returned,
  // when the program's output and status are already in hand.
  const std::string file = tempPath("answers");
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(answers.data(), 1, answers.size(), f);
  std::fclose(f);
  args.push_back("--check=" + file);
  ProgramRun run = runProgram(args, input);
  std::remove(file.c_str());
  return run;
}

std::string gbkOf(const std::string& utf8Text) {
  // The few characters the cases below write in GBK.
  const std::pair<const char*, const char*> pairs[] = {
      {"先来先服务", "\xcf\xc8\xc0\xb4\xcf\xc8\xb7\xfe\xce\xf1"},
      {"：", "\xa3\xba"},
      {"练习", "\xc1\xb7\xcf\xb0"},
      {"平均", "\xc6\xbd\xbe\xf9"},
      {"甲", "\xbc\xd7"},
      {"第", "\xb5\xda"},
      {"题", "\xcc\xe2"},
  };
  std::string text = utf8Text;
  // Only the listed texts are changed and everything else stays as it is, so a new case with
  // another Chinese character needs its own pair or it would mix the two encodings. The search can
  // start again from the beginning after each replacement, since the GBK bytes put in never
  // contain the UTF-8 text looked for.
  for (const auto& p : pairs) {
    for (size_t at; (at = text.find(p.first)) != std::string::npos;) {
      text.replace(at, std::strlen(p.first), p.second);
    }
  }
  return text;
}

}  // namespace

TEST(Practice, AnswersMarked) {
  const std::string fcfsRight =
      "先来先服务：\nA (0,3)\nB (2,9)\nC (4,13)\nD (6,18)\nE (8,20)\n";
  // A status of 0 means all is right, 3 that something is wrong or not answered, 1 that a line of
  // the answer file drew a message, even when every mark is right, and 2 that the options clash. A
  // process counts as right only if every figure given for it is right. Means are marked but stay
  // out of the count, so "对 2/2" can stand above a wrong mean and still end in status 3.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string answers;
    std::string input;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      // t* = 17, the line in effect at 16.
      {"the worked example",
       {"-d", "fcfs,rrq,hrrn"},
       fcfsRight + "rrq\nA 4\nB 17\nC 17\nD 19\nE 15\n",
       TYPICAL,
       "第1题\n先来先服务：全对（5/5）\n标准时间片轮转：对 3/5\n"
       "  B 应在 18 完成，答的是 17\n  D 应在 20 完成，答的是 19\n"
       "  从这里对照：时刻 16：就绪队列 C B D；C 运行 1，完成\n"
       "高响应比优先：没有作答\n总计：对 8/15\n",
       "",
       3},
      {"all right, every form, # and blank lines, a mean",
       {"-d", "fcfs,sjf"},
       "# 第一题\n\nfcfs\nA 3 3 1\nB 9 7 1.166\nC (4,13)\nD 18\n"
       "  E 20 12 6\n平均 8.6 2.5633\n\nsjf:\nA 3\nB 9\nE 11\nC 15\nD 20\n",
       TYPICAL,
       "第1题\n先来先服务：全对（5/5）\n短作业优先：全对（5/5）\n总计：对 "
       "10/10\n",
       "",
       0},
      {"each kind of wrong, rounded half up",
       {"-d", "fcfs"},
       "先来先服务\nA 3 3 1.005\nB 9 6 1.17\nC 13 9 2.244\nD 17\nE 20 12 6\n"
       "平均 8.6 2.555\n",
       TYPICAL,
       "第1题\n先来先服务：对 1/5\n"
       "  A 的带权周转应为 1.00，答的是 1.005\n"
       "  B 的周转应为 7，答的是 6\n"
       "  C 的带权周转应为 2.25，答的是 2.244\n"
       "  D 应在 18 完成，答的是 17\n"
       "  从这里对照：时刻 13：就绪队列 D E；D 运行 5，完成\n"
       "总计：对 1/5\n",
       "",
       3},
      // t* = 20, inside the rounds up to 32.
      {"the line in effect a line of rounds",
       {"-d", "rr"},
       "rr\nA 20\nB 34\nC 35\nD 36\n",
       "4\nA 0 9\nB 0 9\nC 0 9\nD 0 9\n",
       "第1题\n传统的时间片轮转：对 3/4\n  A 应在 33 完成，答的是 20\n"
       "  从这里对照：时刻 0 至 32：就绪队列 A B C D；依次各运行 1，共 8 轮\n"
       "总计：对 3/4\n",
       "",
       3},
      {"a missing process and a wrong mean only",
       {"-d", "fcfs"},
       "fcfs\nA 3\nB 9\nC 13\nE 20\n平均 8 2.56\n",
       TYPICAL,
       "第1题\n先来先服务：对 4/5\n  平均周转应为 8.60，答的是 8\n"
       "  D 没有作答\n总计：对 4/5\n",
       "",
       3},
      {"a zero service's dash",
       {"-d", "fcfs", "-e", "utf8"},
       "fcfs\nZ 0 0 -\nY 2 2 1\n平均 1 -\n",
       "2\nZ 0 0\nY 0 2\n",
       "第1题\n先来先服务：对 2/2\n  平均带权周转应为 1.00，答的是 -\n总计：对 "
       "2/2\n",
       "",
       3},
      {"duplicated, unknown name, unknown section, unreadable lines",
       {"-d", "fcfs"},
       "A 3\nfcfs\nA 3\nA 4\nQ 5\nB x\nB 9 7\nsrtf\nC 13\n",
       TYPICAL,
       "第1题\n先来先服务：对 1/5\n  B 没有作答\n  C 没有作答\n"
       "  D 没有作答\n  E 没有作答\n总计：对 1/5\n",
       "答案文件第1行无法识别：“A 3”\n"
       "答案文件第4行：进程“A”已经答过。\n"
       "答案文件第5行：题目中没有进程“Q”。\n"
       "答案文件第6行无法识别：“B x”\n"
       "答案文件第7行无法识别：“B 9 7”\n"
       "答案文件第8行：这次运行没有“srtf”这一节。\n",
       1},
      {"a long unreadable line cut as a token is",
       {"-d", "fcfs"},
       "fcfs\nA 3 " + std::string(40, 'x') + " 1\n",
       "1\nA 0 3\n",
       "第1题\n先来先服务：对 0/1\n  A 没有作答\n总计：对 0/1\n",
       "答案文件第2行无法识别：“A 3 " + std::string(28, 'x') + "…”\n",
       1},
      {"a bare name of several sections",
       {"-d", "rrq", "-q", "1,2"},
       "rrq\nA 4\n标准时间片轮转（q=2）\nA 5\n",
       TYPICAL,
       "第1题\n标准时间片轮转（q=1）：没有作答\n"
       "标准时间片轮转（q=2）：对 1/5\n  C 没有作答\n  E 没有作答\n"
       "  B 没有作答\n  D 没有作答\n总计：对 1/10\n",
       "答案文件第1行：“rrq”可以指不止一节，请写出带参数的标题。\n",
       1},
      {"GBK answers to UTF-8 names and titles",
       {"-d", "fcfs", "-e", "utf8"},
       gbkOf("先来先服务：\n甲 3\n平均 3 1\n"),
       "1\n甲 0 3\n",
       "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n",
       "",
       0},
      {"UTF-8 answers to a GBK name",
       {"-d", "fcfs", "-e", "utf8"},
       "先来先服务 ：\n甲 3\n",
       gbkOf("1\n甲 0 3\n"),
       "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n",
       "",
       0},
      {"waiting and response answered, right",
       {"-d", "rrq"},
       "rrq\nA 4 4 1.33 1 0\nE 15 7 3.5 5 2\nC 17 13 3.25 9 1\n"
       "B 18 16 2.67 10 0\nD 20 14 2.8 9 1\n平均 10.8 2.71 6.8 0.8\n",
       TYPICAL,
       "第1题\n标准时间片轮转：全对（5/5）\n总计：对 5/5\n",
       "",
       0},
      {"waiting and response answered, wrong and swapped",
       {"-d", "fcfs,rrq"},
       "fcfs\nA 3 3 1 0 0\nB 9 7 1.17 2 2\nC 13 9 2.25 5 5\n"
       "D 18 12 2.4 7 7\nE 20 12 6 10 10\n平均 8.6 2.56 4.00 4.6\n"
       "rrq\nB 18 16 2.67 0 10\n平均 10.8 2.71 0.80 6.80\n",
       TYPICAL,
       "第1题\n先来先服务：对 4/5\n"
       "  B 的等待应为 1，答的是 2\n  B 的响应应为 1，答的是 2\n"
       "  平均等待应为 4.60，答的是 4.00\n"
       "标准时间片轮转：对 0/5\n"
       "  B 的等待应为 10，答的是 0\n  B 的响应应为 0，答的是 10\n"
       "  平均等待应为 6.80，答的是 0.80\n  平均响应应为 0.80，答的是 6.80\n"
       "  A 没有作答\n  E 没有作答\n  C 没有作答\n  D 没有作答\n"
       "总计：对 4/10\n",
       "",
       3},
      {"five or six figures that are not all numbers, or a line of three",
       {"-d", "fcfs"},
       "fcfs\nA 3 3 1 0 x\nB 9 7 1.17 1.5 1\n平均 8.6 2.56 4.6 -\n"
       "平均 8.6 2.56 4.6\nC 13 9 2.25 5 5 5\n",
       TYPICAL,
       "第1题\n先来先服务：对 0/5\n  A 没有作答\n  B 没有作答\n"
       "  C 没有作答\n  D 没有作答\n  E 没有作答\n总计：对 0/5\n",
       "答案文件第2行无法识别：“A 3 3 1 0 x”\n"
       "答案文件第3行无法识别：“B 9 7 1.17 1.5 1”\n"
       "答案文件第4行无法识别：“平均 8.6 2.56 4.6 -”\n"
       "答案文件第5行无法识别：“平均 8.6 2.56 4.6”\n"
       "答案文件第6行无法识别：“C 13 9 2.25 5 5 5”\n",
       1},
      {"junk under a refused title is said too",
       {"-d", "fcfs"},
       "srtf\nA 3\nA 3 x\nfcfs\nA 3\n",
       "1\nA 0 3\n",
       "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n",
       "答案文件第1行：这次运行没有“srtf”这一节。\n"
       "答案文件第3行无法识别：“A 3 x”\n",
       1},
      {"answers for cycles past the last, and junk there",
       {"-d", "fcfs"},
       "fcfs\nA 1\n第3题\nfcfs\nA 3 x\nA 3\n第2题\n# none\n",
       "1\nA 0 1\n",
       "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n",
       "答案文件第3行：这次运行只有1题，没有第3题。\n"
       "答案文件第5行无法识别：“A 3 x”\n"
       "答案文件第7行：第3题应在第2题之后。\n",
       1},
      {"a drawn exercise of two cycles answered for three",
       {"-d", "fcfs", "-r", "1", "--cycles=2"},
       "fcfs\nA 6\n第3题\nfcfs\nA 1\n",
       "",
       "第1题\n先来先服务：对 1/5\n  B 没有作答\n  C 没有作答\n"
       "  D 没有作答\n  E 没有作答\n总计：对 1/5\n"
       "第2题\n先来先服务：没有作答\n总计：对 0/5\n",
       "答案文件第3行：这次运行只有2题，没有第3题。\n",
       1},
      {"no cycle at all: junk, then answers",
       {"-d", "fcfs"},
       std::string("PK\x03\x04 \x14 \x00\n\x89PNG\nA 1\n", 18),
       "",
       "",
       "答案文件第1行无法识别：“PK\\x03\\x04 \\x14 \\x00”\n"
       "答案文件第2行：这次运行只有0题，没有第1题。\n",
       1},
      {"lines that state an exercise after the answers, in either encoding",
       {"-d", "fcfs"},
       "# 作业\nfcfs\n练习：sched-compare -d fcfs\nA 1\n" +
           gbkOf("练习：sched-compare") + "\n  练习： x y\n",
       "1\nA 0 1\n",
       "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n",
       "",
       0},
      {"--problem with --check",
       {"-r", "1", "--problem"},
       "fcfs\nA 1\n",
       "",
       "",
       "--problem 和 --check 不能一起用。\n",
       2},
      {"several cycles, one not answered",
       {"-d", "fcfs"},
       gbkOf("第1题\nfcfs\nA 1\n第2题\nfcfs\nA 2\n"),
       "1\nA 0 1\n1\nA 0 2\n1\nA 0 3\n",
       "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n"
       "第2题\n先来先服务：全对（1/1）\n总计：对 1/1\n"
       "第3题\n先来先服务：没有作答\n总计：对 0/1\n",
       "",
       3},
      // The file is read as the run goes: a cycle before an earlier one, or
      // twice, cannot be marked, and its lines are read for their form only.
      {"a cycle before an earlier one",
       {"-d", "fcfs"},
       "第2题\nfcfs\nA 2\n第1题\nfcfs\nA 9\nA x y\n第3题\nfcfs\nA 3\n",
       "1\nA 0 1\n1\nA 0 2\n1\nA 0 3\n",
       "第1题\n先来先服务：没有作答\n总计：对 0/1\n"
       "第2题\n先来先服务：全对（1/1）\n总计：对 1/1\n"
       "第3题\n先来先服务：全对（1/1）\n总计：对 1/1\n",
       "答案文件第4行：第2题应在第1题之后。\n"
       "答案文件第7行无法识别：“A x y”\n",
       1},
      {"a cycle twice, in GBK, its second answers not taken",
       {"-d", "fcfs"},
       gbkOf("第1题\nfcfs\nA 1\n第1题\nfcfs\nA 5\n第2题\nfcfs\nA 2\n"),
       "1\nA 0 1\n1\nA 0 2\n",
       "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n"
       "第2题\n先来先服务：全对（1/1）\n总计：对 1/1\n",
       "答案文件第4行：第1题应在第1题之后。\n",
       1},
      {"answers before 第1题 are its own; past the run, out of order",
       {"-d", "fcfs"},
       "fcfs\n第1题\nA 1\n第3题\n第3题\nfcfs\nA 3 x\n",
       "1\nA 0 1\n",
       "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n",
       "答案文件第4行：这次运行只有1题，没有第3题。\n"
       "答案文件第5行：第3题应在第3题之后。\n"
       "答案文件第7行无法识别：“A 3 x”\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases expect the marking alone on standard output, and hence --quiet. The case's own
    // arguments come after these, so some repeat -e utf8 to no effect.
    std::vector<std::string> args = {"-e", "utf8", "--quiet"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = checked(args, c.answers, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, c.status);
  }
}

// An answer is right when, rounded half up, it gives the table's figure,
// itself the exact value rounded half up: 17/8 is 2.13, so 2.125 is right
// and 2.12 wrong; a mean of exactly 2.275 is 2.28.
TEST(Practice, TiesMarkedAsRoundedHalfUp) {
  // B's weighted turnaround is 17/8, D's 27/5; the second cycle's mean of
  // weighted turnarounds (1 + 71/20) / 2.
  const std::string input =
      "4\nA 0 9\nB 0 8\nC 0 5\nD 0 5\n2\nA 0 51\nB 0 20\n";
  // Only B's weighted turnaround in the first cycle and the mean in the second vary; every other
  // figure is right, so any complaint comes from one of these two.
  const auto answers = [](const std::string& ratio, const std::string& mean) {
    return "第1题\nfcfs\nA 9 9 1\nB 17 17 " + ratio +
           "\nC 22 22 4.4\nD 27 27 5.4\n平均 18.75 3.23\n"
           "第2题\nfcfs\nA 51 51 1\nB 71 71 3.55\n平均 61 " +
           mean + "\n";
  };
  const std::string allRight =
      "第1题\n先来先服务：全对（4/4）\n总计：对 4/4\n"
      "第2题\n先来先服务：全对（2/2）\n总计：对 2/2\n";
  const std::string secondRight =
      "第2题\n先来先服务：全对（2/2）\n总计：对 2/2\n";
  // Extra digits are rounded before they are compared, so 2.1250 is as right as 2.13. Too few
  // digits get no allowance: 2.1 stands for 2.10 and is wrong.
  struct Case {
    const char* ratio;
    const char* mean;
    std::string out;
  } const cases[] = {
      {"2.13", "2.28", allRight},
      {"2.125", "2.275", allRight},
      {"2.1250", "2.2750", allRight},
      {"2.12", "2.28",
       "第1题\n先来先服务：对 3/4\n  B 的带权周转应为 2.13，答的是 2.12\n"
       "总计：对 3/4\n" +
           secondRight},
      {"2.1", "2.28",
       "第1题\n先来先服务：对 3/4\n  B 的带权周转应为 2.13，答的是 2.1\n"
       "总计：对 3/4\n" +
           secondRight},
      {"2.13", "2.27",
       "第1题\n先来先服务：全对（4/4）\n总计：对 4/4\n"
       "第2题\n先来先服务：对 2/2\n  平均带权周转应为 2.28，答的是 2.27\n"
       "总计：对 2/2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ratio) + " " + c.mean);
    const ProgramRun run = checked({"-e", "utf8", "--quiet", "-d", "fcfs"},
                                   answers(c.ratio, c.mean), input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    // One wrong figure in either cycle makes the status of the whole run 3, a wrong mean included,
    // although the mean takes nothing from the count of right processes.
    EXPECT_EQ(run.exitStatus, c.out == allRight ? 0 : 3);
  }
  // Both wrong figures are planted in one run. Processes are numbered from 0 in the order of the
  // input, so B is 1, and null stands for the line of means.
  const ProgramRun json =
      checked({"-j", "-d", "fcfs"}, answers("2.12", "2.27"), input);
  EXPECT_NE(json.out.find("{\"process\":1,\"field\":\"weighted\","
                          "\"expected\":2.13,\"answered\":2.12}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("{\"process\":null,\"field\":\"weighted\","
                          "\"expected\":2.28,\"answered\":2.27}"),
            std::string::npos)
      << json.out;
}

TEST(Practice, AnswersOfDrawnCyclesAndTheirDocuments) {
  // The key of a drawn cycle, given back, is all right.
  const ProgramRun key =
      runProgram({"-e", "utf8", "-r", "9", "--cycles=2", "-d", "srtf"}, "");
  // Turns the printed report into an answer file. A drawn problem's title becomes 第1题 or 第2题, the
  // section title and the pairs such as "A (0,2)" are kept, and the table is dropped, since its
  // rows have no ASCII parenthesis.
  std::string answers;
  for (size_t at = 0; at < key.out.size();) {
    const size_t end = key.out.find('\n', at);
    const std::string line = key.out.substr(at, end - at);
    at = end + 1;
    if (line.find("题目") == 0) {
      // Whether anything has been collected yet tells the first title from the second, which is
      // enough for exactly two cycles; more would all be numbered 2.
      answers += "第" + std::to_string(answers.empty() ? 1 : 2) + "题\n";
    } else if (line.find('(') != std::string::npos ||
               line == "最短剩余时间优先：") {
      answers += line + "\n";
    }
  }
  const ProgramRun right = checked(
      {"-e", "utf8", "-r", "9", "--cycles=2", "-d", "srtf"}, answers, "");
  EXPECT_EQ(right.exitStatus, 0) << answers << right.out << right.err;
  // Only the totals say "对 R/T"; every section is all right.
  for (size_t at = 0; (at = right.out.find("：对 ", at)) != std::string::npos;
       ++at) {
    // 总计 is two characters of three bytes each in UTF-8, so it fills the 6 bytes before the colon.
    // A section that is wholly right has 全 between the colon and 对 and isn't found by this search.
    EXPECT_EQ(right.out.compare(at - 6, 6, "总计"), 0) << right.out;
  }

  // One section each of wholly right, partly wrong and not answered. The expected mean is printed
  // with two decimals, 10.80, while the answer is given back as written, 11. For rrq the earliest
  // finish in question is 17, so "from" is the step at 16, its ready queue [2,1,3] being C, B and
  // D. hrrn lists its unanswered processes by finish, E (4) before D (3).
  const ProgramRun json = checked({"-j", "-d", "fcfs,rrq,hrrn"},
                                  "fcfs\nA 3\nB 9\nC 13\nD 18\nE 20\n"
                                  "rrq\nA 4 4 1.33\nB 17\nC 17\nD 19\nE 15\n"
                                  "平均 11 2.7\n",
                                  TYPICAL);
  EXPECT_EQ(json.exitStatus, 3);
  EXPECT_EQ(
      json.out,
      "{\"cycle\":1,\"right\":8,\"total\":15,\"sections\":["
      "{\"discipline\":\"fcfs\",\"title\":\"先来先服务\",\"right\":5,"
      "\"total\":5,\"wrong\":[],\"missing\":[],\"from\":null},"
      "{\"discipline\":\"rrq\",\"title\":\"标准时间片轮转\",\"right\":3,"
      "\"total\":5,\"wrong\":[{\"process\":1,\"field\":\"finish\","
      "\"expected\":18,\"answered\":17},{\"process\":3,\"field\":\"finish\","
      "\"expected\":20,\"answered\":19},{\"process\":null,\"field\":"
      "\"turnaround\",\"expected\":10.80,\"answered\":11},{\"process\":null,"
      "\"field\":\"weighted\",\"expected\":2.71,\"answered\":2.7}],"
      "\"missing\":[],\"from\":{\"kind\":\"run\",\"time\":16,\"ready\":"
      "{\"queue\":[2,1,3]},\"process\":2,\"length\":1,\"outcome\":\"finish\","
      "\"remaining\":0}},"
      "{\"discipline\":\"hrrn\",\"title\":\"高响应比优先\",\"right\":0,"
      "\"total\":5,\"wrong\":[],\"missing\":[0,1,2,4,3],\"from\":null}]}\n");

  // Wrong waiting and response times alone leave "from" null, since every finish is right. The
  // waiting times 0, 1, 5, 7 and 10 have the mean 4.60, and the response times are the same
  // because nothing is preempted.
  const ProgramRun waiting =
      checked({"-j", "-d", "fcfs"},
              "fcfs\nA 3 3 1 0 0\nB 9 7 1.17 2 2\nC 13 9 2.25 5 5\n"
              "D 18 12 2.4 7 7\nE 20 12 6 10 10\n平均 8.6 2.56 4.00 5\n",
              TYPICAL);
  EXPECT_EQ(waiting.exitStatus, 3);
  EXPECT_EQ(waiting.out,
            "{\"cycle\":1,\"right\":4,\"total\":5,\"sections\":["
            "{\"discipline\":\"fcfs\",\"title\":\"先来先服务\",\"right\":4,"
            "\"total\":5,\"wrong\":[{\"process\":1,\"field\":\"waiting\","
            "\"expected\":1,\"answered\":2},{\"process\":1,\"field\":"
            "\"response\",\"expected\":1,\"answered\":2},{\"process\":null,"
            "\"field\":\"waiting\",\"expected\":4.60,\"answered\":4.00},"
            "{\"process\":null,\"field\":\"response\",\"expected\":4.60,"
            "\"answered\":5}],\"missing\":[],\"from\":null}]}\n");

  // A file that can't be opened stops the run before any marking is printed, although the problem
  // itself is valid. The status is 1, not the 2 of a refused option, since the command line is
  // well formed.
  const ProgramRun unreadable =
      runProgram({"-e", "utf8", "--check=/nonexistent/answers.txt"}, TYPICAL);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.err,
            "无法读取答案文件“/nonexistent/answers.txt”：No such file or "
            "directory\n");
  EXPECT_EQ(unreadable.exitStatus, 1);
}

// Where planted wrong finishes make the marking point: t*, the earliest of
// the answered and the right finishes over the processes answered wrong,
// and the line in effect at t* - 1, the last of the section's trace that
// starts at or before it (a line of rounds "时刻 T 至 T2" too), or the
// trace's first line when none does; read from the trace the program
// prints with -x. Some answers fall before the first line.
TEST(Practice, FromHereIsTheTraceLineInEffectJustBeforeTheSchedulesPart) {
  // The fixed seed keeps the sequence of rounds the same from run to run, and SCOPED_TRACE shows
  // the discipline and the problem of a round that fails.
  Rng rng{2829};
  int beforeTheFirst = 0;
  for (int round = 0; round < 60; ++round) {
    const int n = rng.in(1, 8);
    const DisciplineEntry& d = DISCIPLINES[rng.in(0, DISCIPLINE_COUNT - 1)];
    const std::string name(d.name);
    std::string input = std::to_string(n) + "\n";
    // Services may be 0, so a process can finish at the moment it starts. The fourth figure is
    // written only for a discipline that reads priorities.
    for (int i = 0; i < n; ++i) {
      input +=
          std::string(1, static_cast<char>('A' + i)) + " " +
          std::to_string(rng.in(0, 12)) + " " + std::to_string(rng.in(0, 6)) +
          (d.usesPriority ? " " + std::to_string(rng.in(1, 4)) : "") + "\n";
    }
    SCOPED_TRACE(name + "\n" + input);
    const ProgramRun traced =
        runProgram({"-e", "utf8", "-x", "-d", name}, input);
    ASSERT_EQ(traced.exitStatus, 0);
    std::vector<std::string> lines;
    for (size_t at = 0; at < traced.out.size();) {
      const size_t end = traced.out.find('\n', at);
      lines.push_back(traced.out.substr(at, end - at));
      at = end + 1;
    }
    // The result lines just before 调度过程： and the trace.
    const size_t traceStart =
        std::find(lines.begin(), lines.end(), "调度过程：") - lines.begin();
    ASSERT_LT(traceStart, lines.size());
    std::vector<std::string> trace;
    for (size_t i = traceStart + 1;
         i < lines.size() && lines[i].rfind("时刻", 0) == 0; ++i) {
      trace.push_back(lines[i]);
    }
    ASSERT_FALSE(trace.empty());
    // Reads the number after the first space. stoll stops at the first character that is no digit,
    // so "时刻 0 至 32：" gives 0, the start of the rounds and not their end.
    const auto startOf = [](const std::string& line) {
      return std::stoll(line.substr(line.find(' ') + 1));
    };
    // One to three processes answered wrong, each finish moved either way,
    // now and then to before the trace's first line.
    std::string answers = name + "\n";
    // Becomes the t* described above: the least of the right and the answered finishes over the
    // processes made wrong. It starts at the largest value so that the first of them always
    // replaces it.
    int64_t parting = INT64_MAX;
    const int wrong = rng.in(1, std::min(n, 3));
    // Results are in the section's order, "A (0,2)" giving the name before the space and the
    // finish after the comma. The first few are made wrong and the rest are answered rightly, so
    // that they can't move parting.
    for (int k = 0; k < n; ++k) {
      const std::string& result = lines[traceStart - n + k];
      const std::string process = result.substr(0, result.find(' '));
      const int64_t finish = std::stoll(result.substr(result.find(',') + 1));
      int64_t answered = finish;
      if (k < wrong) {
        answered = rng.chance(15) ? startOf(trace[0]) - rng.in(0, 2)
                                  : finish + (rng.chance(50) ? 1 : -1) *
                                                 rng.in(1, 5);
        // An answer placed near the trace's start can meet the right finish by chance, as with a
        // service of 0. Moving it by one keeps the process wrong, so that a pointer line must
        // appear.
        if (answered == finish) ++answered;
        parting = std::min({parting, finish, answered});
      }
      answers += process + " " + std::to_string(answered) + "\n";
    }
    // Later lines overwrite earlier ones, so of several that start at the same moment the last is
    // expected. With a parting of 17 that is the last line starting at 16 or before; if none does,
    // the trace's first line stays.
    std::string expected = trace[0];
    for (const std::string& l : trace) {
      if (startOf(l) <= parting - 1) expected = l;
    }
    beforeTheFirst += startOf(trace[0]) > parting - 1 ? 1 : 0;
    const ProgramRun marked =
        checked({"-e", "utf8", "--quiet", "-d", name}, answers, input);
    const std::string from = "  从这里对照：";
    const size_t at = marked.out.find(from);
    // At least one finish is wrong in every round, so the marking has to print the line.
    ASSERT_NE(at, std::string::npos) << answers << marked.out;
    EXPECT_EQ(marked.out.substr(at + from.size(),
                                marked.out.find('\n', at) - at - from.size()),
              expected)
        << answers;
  }
  // Makes sure that the rounds really reached the fallback to the trace's first line; without this
  // count the test could pass and never try it.
  EXPECT_GT(beforeTheFirst, 3);
}

namespace {

// Caps the address space of the programs started while it lives, so that a
// program that tried to hold an endless file would fail at the cap rather
// than take the machine's memory; none under the sanitizers, whose shadow
// memory needs far more address space than any cap that would help.
class AddressSpaceCap {
 public:
  // The limit is set on the test's own process and passes to the programs it starts, as resource
  // limits are inherited. Only the soft limit is lowered: an unprivileged process could not raise
  // the hard one again in the destructor. Where the hard limit is already at or below the bytes
  // asked for, the limits are left as they were.
  explicit AddressSpaceCap(rlim_t bytes) {
    if (SANITIZED || getrlimit(RLIMIT_AS, &saved_) != 0) return;
    rlimit capped = saved_;
    if (capped.rlim_max == RLIM_INFINITY || bytes < capped.rlim_max) {
      capped.rlim_cur = bytes;
    }
    capped_ = setrlimit(RLIMIT_AS, &capped) == 0;
  }
  ~AddressSpaceCap() {
    // Restores only what the constructor managed to set; after an early return saved_ may hold
    // nothing but zeros, and setting those would leave no address space at all.
    if (capped_) setrlimit(RLIMIT_AS, &saved_);
  }
  AddressSpaceCap(const AddressSpaceCap&) = delete;
  AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

 private:
  rlimit saved_{};
  // Stays false under the sanitizers and when either call fails, which tells the destructor to
  // leave the limits alone.
  bool capped_ = false;
};

}  // namespace

// Answer files that cannot or need not be held whole: each gives its message
// and status 1 in a few MiB, and where lines follow the one too long, they
// are still marked. Peaks as the launcher reports them.
TEST(Practice, AnswerFilesAreReadInBoundedMemory) {
  // The started programs inherit this. AddressSanitizer otherwise keeps freed blocks in
  // quarantine, and they would count in the peak as though the program still held them.
  setenv("ASAN_OPTIONS", "quarantine_size_mb=0", 1);
  const std::string answers = "fcfs\nA 3\n";
  const std::string oneCycle = "1\nA 0 3\n";
  const std::string marked = "第1题\n先来先服务：全对（1/1）\n总计：对 1/1\n";
  const auto tooLong = [](int line) {
    return "答案文件第" + std::to_string(line) + "行太长（超过1 MiB）。\n";
  };
  // 1 GiB of zeros without a line feed, which takes no disk, then answers.
  const std::string sparse = tempPath("sparse");
  const int fd = open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string after = "\n" + answers;
  ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
  ASSERT_EQ(lseek(fd, 0, SEEK_END), off_t{1} << 30);
  ASSERT_EQ(write(fd, after.data(), after.size()),
            static_cast<ssize_t>(after.size()));
  close(fd);
  // A line one byte past the limit between two that are marked.
  const std::string longLine = tempPath("long");
  {
    FILE* f = std::fopen(longLine.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The line holds 1048577 bytes before its carriage return, one more than 1 MiB. The section
    // title stands before it and the answer after it, so the answer is marked only if the section
    // is still known once the line has been passed over.
    const std::string text = "fcfs\n" + std::string((1 << 20) + 1, 'x') +
                             "\r\nA 3\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  const std::string small = tempPath("small");
  {
    FILE* f = std::fopen(small.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(answers.data(), 1, answers.size(), f);
    std::fclose(f);
  }
  // Short enough that its message shows it whole.
  char made[] = "/tmp/scXXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string directory = made;
  const auto device = [](const std::string& file) {
    return "答案文件“" + file + "”是设备，不是文件。\n";
  };

  // The cap lives until runProgram has returned, so it covers the whole run of the program and is
  // lifted again before the next step of the test.
  const auto run = [&](const std::string& file) {
    const AddressSpaceCap cap(rlim_t{2} << 30);
    return runProgram(
        {"-e", "utf8", "--quiet", "-d", "fcfs", "--check=" + file}, oneCycle);
  };
  // The run on a small, right file gives the peak that the others are measured against, and shows
  // that the same answers earn status 0 when no line is too long.
  const ProgramRun reference = run(small);
  ASSERT_EQ(reference.exitStatus, 0) << reference.err;
  ASSERT_EQ(reference.out, marked);
  struct Case {
    const char* name;
    std::string file;
    std::string out;
    std::string err;
  } const cases[] = {
      {"an endless device", "/dev/zero", "", device("/dev/zero")},
      {"a device that ends at once", "/dev/null", "", device("/dev/null")},
      {"a directory", directory, "",
       "无法读取答案文件“" + directory + "”：" + std::strerror(EISDIR) + "\n"},
      {"a sparse GiB, then answers", sparse, marked, tooLong(1)},
      {"a line one byte too long", longLine, marked, tooLong(2)},
  };
  // A device or a directory yields no marking at all, while a line too long costs only itself and
  // the lines after it are marked. Both end in status 1, because each puts a message on the error
  // stream.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun r = run(c.file);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.exitStatus, 1);
    // The longest line the program may hold is 1 MiB, a few times over
    // while it is read and kept.
    EXPECT_LT(r.maxRssKiB - reference.maxRssKiB, 8 * 1024)
        << r.maxRssKiB << " KiB, " << reference.maxRssKiB
        << " KiB for a small file";
    // The limit on the peak itself holds only for the plain build, as the sanitizers' own memory
    // would go past it; the difference from the small file is checked in both.
    if (!SANITIZED) {
      EXPECT_LT(r.maxRssKiB, 16 * 1024);
    }
  }
  for (const std::string& path : {sparse, longLine, small}) {
    std::remove(path.c_str());
  }
  // rmdir removes only an empty directory, and nothing was put into this one.
  rmdir(directory.c_str());
}

// The file is read a cycle at a time as the run reaches it: answers for
// 40,000 cycles, marked or past the run's last, need no more memory than
// one cycle's. Held whole, the lines here took some 30 MB.
TEST(Practice, AnAnswerFileIsHeldACycleAtATime) {
  setenv("ASAN_OPTIONS", "quarantine_size_mb=0", 1);
  // Each cycle takes 13 lines: its title and two sections of a title and five answers. 40,000
  // cycles therefore make 520,000 lines. The figures need only be well formed, since the test
  // looks at memory and not at marks.
  const auto write = [](const std::string& path, int cycles) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    for (int k = 1; k <= cycles; ++k) {
      std::fprintf(f, "第%d题\n", k);
      for (const char* section : {"fcfs\n", "短作业优先：\n"}) {
        std::fputs(section, f);
        for (const char* name : {"A", "B", "C", "D", "E"}) {
          std::fprintf(f, "%s %d 2 3.00 4 5\n", name, k % 50);
        }
      }
    }
    // Buffered text may fail to reach the disk only at the close, so its result decides whether
    // the file can be used.
    return std::fclose(f) == 0;
  };
  const std::string one = tempPath("one");
  const std::string many = tempPath("many");
  ASSERT_TRUE(write(one, 1));
  ASSERT_TRUE(write(many, 40000));
  const auto peak = [](const std::string& file, int cycles) {
    const ProgramRun r = runProgram(
        {"-r", "1", "--cycles=" + std::to_string(cycles), "-d", "fcfs,sjf",
         "--check=" + file},
        "", false);
    // Status 3 is a run with wrong or absent answers and 1 a run that complained of cycles past
    // its last; both read the answer file. Any other status gives -1, which the checks for a
    // positive peak turn into a failure.
    return r.exitStatus == 3 || r.exitStatus == 1 ? r.maxRssKiB : -1;
  };
  struct Case {
    const char* name;
    int cycles;  // of the run
  } const cases[] = {{"every cycle marked", 40000},
                     {"all but one past the run", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both peaks come from runs of the same number of cycles, so what the program needs for the
    // drawing and the report cancels out and the difference is due to the answer file. With one
    // cycle in the run, the other 39,999 in the large file are still read for their form.
    const long small = peak(one, c.cycles);
    const long large = peak(many, c.cycles);
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    // The sanitizers' allocator keeps a little more as the run goes on.
    EXPECT_LT(large - small, (SANITIZED ? 4 : 1) * 1024)
        << large << " KiB, " << small << " KiB for one cycle's answers";
    if (!SANITIZED) {
      EXPECT_LT(large, 16 * 1024);
    }
  }
  std::remove(one.c_str());
  std::remove(many.c_str());
}
