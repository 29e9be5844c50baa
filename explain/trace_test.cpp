// The trace block on the real program: the worked examples, each
// discipline's edge cases, where the block goes among the others, and names
// cut in both encodings.
#include "explain/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "tests/cycle_runner.h"
#include "tests/dialogue_model.h"
#include "tests/parameters_guard.h"
#include "tests/program_runner.h"
#include "tests/rng.h"

namespace {

// The input is a count and then, for each process, its name, arrival and service, with a priority
// after them where the discipline needs one. The services here add up to 20, so a trace without an
// idle stretch ends at 20, and the mlfq one, idle from 3 to 4, ends at 21.
const std::string TYPICAL = "5 A 0 3 B 2 6 C 4 4 D 6 5 E 8 2\n";

// The first section's trace block, from its header to the next section or
// prompt.
std::string firstTrace(const std::string& out) {
  // The header is looked up in UTF-8, so a run whose output is to be searched here has to be
  // started with "-e utf-8".
  const std::string header = FIXED_TEXTS[TRACE_HEADER].utf8;
  const size_t from = out.find(header + "\n");
  // Without a block the result is empty, which differs from any expected trace, as those start
  // with the header.
  if (from == std::string::npos) return "";
  // From here on `to` stands just past a line feed, at the start of the line to test next. At the
  // very end of the output the comparison is with an empty rest, which is unequal and ends the
  // loop.
  size_t to = from + header.size() + 1;
  // Its lines all start with the same word.
  const std::string at = "时刻 ";
  while (out.compare(to, at.size(), at) == 0) to = out.find('\n', to) + 1;
  // The last line's feed is part of the result, so the expected texts must end with one too.
  return out.substr(from, to - from);
}

}  // namespace

// A line of rounds ends where one more whole round would pass an arrival or reach a finish. With A
// and B of service 20, a quantum of 1 and C arriving at 9, four rounds fill 0 to 8, since a fifth
// would end at 10. From 11, with 15 left to each, fourteen rounds take 28 units to 39 and leave 1
// to each, so both finishes get lines of their own.
TEST(Trace, WorkedExamplesAndEdgeCases) {
  struct Case {
    const char* name;
    // Just the discipline and its quanta; the options that ask for the trace and set the encoding
    // are the same for every case and are added in the loop.
    std::vector<std::string> args;
    std::string input;
    // The whole block to the byte, header included. The keys in it can be checked by hand: under
    // hrrn at 9, C has waited 9-4=5, so its ratio is (5+4)/4=2.25, above D's (3+5)/5=1.60 and E's
    // (1+2)/2=1.50, and C runs. A service of 0 is shown as (0+0)/0 with no value after it, and
    // runs ahead of a ratio of 1.00.
    std::string trace;
  } const cases[] = {
      {"the typical cycle, mlfq",
       {"-d", "mlfq"},
       TYPICAL,
       "调度过程：\n"
       "时刻 0：第1级 A；A 运行 1，剩余 2，降到第2级\n"
       "时刻 1：第2级 A；A 运行 2，完成\n"
       "时刻 3 至 4：处理器空闲\n"
       "时刻 4：第1级 B C；B 运行 1，剩余 5，降到第2级\n"
       "时刻 5：第1级 C，第2级 B；C 运行 1，剩余 3，降到第2级\n"
       "时刻 6：第1级 D，第2级 B C；D 运行 1，剩余 4，降到第2级\n"
       "时刻 7：第2级 B C D；B 运行 2，剩余 3，降到第3级\n"
       "时刻 9：第1级 E，第2级 C D，第3级 B；E 运行 1，剩余 1，降到第2级\n"
       "时刻 10：第2级 C D E，第3级 B；C 运行 2，剩余 1，降到第3级\n"
       "时刻 12：第2级 D E，第3级 B C；D 运行 2，剩余 2，降到第3级\n"
       "时刻 14：第2级 E，第3级 B C D；E 运行 1，完成\n"
       "时刻 15：第3级 B C D；B 运行 3，完成\n"
       "时刻 18：第3级 C D；C 运行 1，完成\n"
       "时刻 19：第3级 D；D 运行 2，完成\n"},
      {"the typical cycle, rrq",
       {"-d", "rrq"},
       TYPICAL,
       "调度过程：\n"
       "时刻 0：就绪队列 A；A 运行 1，剩余 2，回到队尾\n"
       "时刻 1：就绪队列 A；A 运行 1，剩余 1，回到队尾\n"
       "时刻 2：就绪队列 B A；B 运行 1，剩余 5，回到队尾\n"
       "时刻 3：就绪队列 A B；A 运行 1，完成\n"
       "时刻 4：就绪队列 B C；B 运行 1，剩余 4，回到队尾\n"
       "时刻 5：就绪队列 C B；C 运行 1，剩余 3，回到队尾\n"
       "时刻 6：就绪队列 B D C；B 运行 1，剩余 3，回到队尾\n"
       "时刻 7：就绪队列 D C B；D 运行 1，剩余 4，回到队尾\n"
       "时刻 8：就绪队列 C B E D；C 运行 1，剩余 2，回到队尾\n"
       "时刻 9：就绪队列 B E D C；B 运行 1，剩余 2，回到队尾\n"
       "时刻 10：就绪队列 E D C B；E 运行 1，剩余 1，回到队尾\n"
       "时刻 11：就绪队列 D C B E；D 运行 1，剩余 3，回到队尾\n"
       "时刻 12：就绪队列 C B E D；C 运行 1，剩余 1，回到队尾\n"
       "时刻 13：就绪队列 B E D C；B 运行 1，剩余 1，回到队尾\n"
       "时刻 14：就绪队列 E D C B；E 运行 1，完成\n"
       "时刻 15：就绪队列 D C B；D 运行 1，剩余 2，回到队尾\n"
       "时刻 16：就绪队列 C B D；C 运行 1，完成\n"
       "时刻 17：就绪队列 B D；B 运行 1，完成\n"
       "时刻 18：就绪队列 D；D 运行 1，剩余 1，回到队尾\n"
       "时刻 19：就绪队列 D；D 运行 1，完成\n"},
      {"the typical cycle, srtf",
       {"-d", "srtf"},
       TYPICAL,
       "调度过程：\n"
       "时刻 0：就绪（剩余时间）A 3；A 运行 3，完成\n"
       "时刻 3：就绪（剩余时间）B 6；B 运行 1，剩余 5，被 C 抢占\n"
       "时刻 4：就绪（剩余时间）B 5，C 4；C 运行 4，完成\n"
       "时刻 8：就绪（剩余时间）B 5，D 5，E 2；E 运行 2，完成\n"
       "时刻 10：就绪（剩余时间）B 5，D 5；B 运行 5，完成\n"
       "时刻 15：就绪（剩余时间）D 5；D 运行 5，完成\n"},
      {"the typical cycle, hrrn",
       {"-d", "hrrn"},
       TYPICAL,
       "调度过程：\n"
       "时刻 0：就绪（响应比）A (0+3)/3=1.00；A 运行 3，完成\n"
       "时刻 3：就绪（响应比）B (1+6)/6=1.17；B 运行 6，完成\n"
       "时刻 9：就绪（响应比）C (5+4)/4=2.25，D (3+5)/5=1.60，E "
       "(1+2)/2=1.50；C 运行 4，完成\n"
       "时刻 13：就绪（响应比）D (7+5)/5=2.40，E (5+2)/2=3.50；E 运行 2，完成\n"
       "时刻 15：就绪（响应比）D (9+5)/5=2.80；D 运行 5，完成\n"},
      {"pprio",
       {"-d", "pprio"},
       "4 P1 0 7 3 P2 2 4 1 P3 4 1 4 P4 5 4 2\n",
       "调度过程：\n"
       "时刻 0：就绪（优先级）P1 3；P1 运行 2，剩余 5，被 P2 抢占\n"
       "时刻 2：就绪（优先级）P1 3，P2 1；P2 运行 4，完成\n"
       "时刻 6：就绪（优先级）P1 3，P3 4，P4 2；P4 运行 4，完成\n"
       "时刻 10：就绪（优先级）P1 3，P3 4；P1 运行 5，完成\n"
       "时刻 15：就绪（优先级）P3 4；P3 运行 1，完成\n"},
      {"rounds of rr",
       {"-d", "rr", "-q", "2"},
       "3 A 0 10 B 0 10 C 3 2\n",
       "调度过程：\n"
       "时刻 0：就绪队列 A B；A 运行 2，剩余 8\n"
       "时刻 2：就绪队列 B A；B 运行 2，剩余 8\n"
       "时刻 4：就绪队列 C A B；C 运行 2，完成\n"
       "时刻 6 至 18：就绪队列 A B；依次各运行 2，共 3 轮\n"
       "时刻 18：就绪队列 A B；A 运行 2，完成\n"
       "时刻 20：就绪队列 B；B 运行 2，完成\n"},
      {"rounds at a magnitude only the closed forms reach",
       {"-d", "rrq"},
       "2 A 0 1000000000 B 0 1000000000\n",
       "调度过程：\n"
       "时刻 0 至 1999999998：就绪队列 A B；依次各运行 1，共 999999999 轮\n"
       "时刻 1999999998：就绪队列 A B；A 运行 1，完成\n"
       "时刻 1999999999：就绪队列 B；B 运行 1，完成\n"},
      {"rounds of one process",
       {"-d", "rrq"},
       "1 A 0 10\n",
       "调度过程：\n"
       "时刻 0 至 9：就绪队列 A；依次各运行 1，共 9 轮\n"
       "时刻 9：就绪队列 A；A 运行 1，完成\n"},
      {"rounds that stop at an arrival and at a finish",
       {"-d", "rrq"},
       "3 A 0 20 B 0 20 C 9 1\n",
       "调度过程：\n"
       "时刻 0 至 8：就绪队列 A B；依次各运行 1，共 4 轮\n"
       "时刻 8：就绪队列 A B；A 运行 1，剩余 15，回到队尾\n"
       "时刻 9：就绪队列 B C A；B 运行 1，剩余 15，回到队尾\n"
       "时刻 10：就绪队列 C A B；C 运行 1，完成\n"
       "时刻 11 至 39：就绪队列 A B；依次各运行 1，共 14 轮\n"
       "时刻 39：就绪队列 A B；A 运行 1，完成\n"
       "时刻 40：就绪队列 B；B 运行 1，完成\n"},
      {"rounds at the bottom level that stop at a newcomer's demotion",
       {"-d", "mlfq", "-Q", "1,2"},
       "3 A 0 30 B 0 30 C 20 5\n",
       "调度过程：\n"
       "时刻 0：第1级 A B；A 运行 1，剩余 29，降到第2级\n"
       "时刻 1：第1级 B，第2级 A；B 运行 1，剩余 29，降到第2级\n"
       "时刻 2 至 18：第2级 A B；依次各运行 2，共 4 轮\n"
       "时刻 18：第2级 A B；A 运行 2，剩余 19，回到第2级队尾\n"
       "时刻 20：第1级 C，第2级 B A；C 运行 1，剩余 4，降到第2级\n"
       "时刻 21：第2级 B A C；B 运行 2，剩余 19，回到第2级队尾\n"
       "时刻 23：第2级 A C B；A 运行 2，剩余 17，回到第2级队尾\n"
       "时刻 25：第2级 C B A；C 运行 2，剩余 2，回到第2级队尾\n"
       "时刻 27：第2级 B A C；B 运行 2，剩余 17，回到第2级队尾\n"
       "时刻 29：第2级 A C B；A 运行 2，剩余 15，回到第2级队尾\n"
       "时刻 31：第2级 C B A；C 运行 2，完成\n"
       "时刻 33 至 61：第2级 B A；依次各运行 2，共 7 轮\n"
       "时刻 61：第2级 B A；B 运行 2，剩余 1，回到第2级队尾\n"
       "时刻 63：第2级 A B；A 运行 1，完成\n"
       "时刻 64：第2级 B；B 运行 1，完成\n"},
      {"one level: every dispatch goes back to it",
       {"-d", "mlfq", "-Q", "5"},
       "3 A 0 20 B 0 20 C 17 1\n",
       "调度过程：\n"
       "时刻 0：第1级 A B；A 运行 5，剩余 15，回到第1级队尾\n"
       "时刻 5：第1级 B A；B 运行 5，剩余 15，回到第1级队尾\n"
       "时刻 10：第1级 A B；A 运行 5，剩余 10，回到第1级队尾\n"
       "时刻 15：第1级 B A；B 运行 5，剩余 10，回到第1级队尾\n"
       "时刻 20：第1级 A B C；A 运行 5，剩余 5，回到第1级队尾\n"
       "时刻 25：第1级 B C A；B 运行 5，剩余 5，回到第1级队尾\n"
       "时刻 30：第1级 C A B；C 运行 1，完成\n"
       "时刻 31：第1级 A B；A 运行 5，完成\n"
       "时刻 36：第1级 B；B 运行 5，完成\n"},
      {"sixteen levels, a lone process down them",
       {"-d", "mlfq", "-Q", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"},
       "2 A 0 20 B 0 3\n",
       "调度过程：\n"
       "时刻 0：第1级 A B；A 运行 1，剩余 19，降到第2级\n"
       "时刻 1：第1级 B，第2级 A；B 运行 1，剩余 2，降到第2级\n"
       "时刻 2：第2级 A B；A 运行 1，剩余 18，降到第3级\n"
       "时刻 3：第2级 B，第3级 A；B 运行 1，剩余 1，降到第3级\n"
       "时刻 4：第3级 A B；A 运行 1，剩余 17，降到第4级\n"
       "时刻 5：第3级 B，第4级 A；B 运行 1，完成\n"
       "时刻 6：第4级 A；A 运行 1，剩余 16，降到第5级\n"
       "时刻 7：第5级 A；A 运行 1，剩余 15，降到第6级\n"
       "时刻 8：第6级 A；A 运行 1，剩余 14，降到第7级\n"
       "时刻 9：第7级 A；A 运行 1，剩余 13，降到第8级\n"
       "时刻 10：第8级 A；A 运行 1，剩余 12，降到第9级\n"
       "时刻 11：第9级 A；A 运行 1，剩余 11，降到第10级\n"
       "时刻 12：第10级 A；A 运行 1，剩余 10，降到第11级\n"
       "时刻 13：第11级 A；A 运行 1，剩余 9，降到第12级\n"
       "时刻 14：第12级 A；A 运行 1，剩余 8，降到第13级\n"
       "时刻 15：第13级 A；A 运行 1，剩余 7，降到第14级\n"
       "时刻 16：第14级 A；A 运行 1，剩余 6，降到第15级\n"
       "时刻 17：第15级 A；A 运行 1，剩余 5，降到第16级\n"
       "时刻 18 至 22：第16级 A；依次各运行 1，共 4 轮\n"
       "时刻 22：第16级 A；A 运行 1，完成\n"},
      {"frr: the jump queues the later arrival first, after an idle stretch",
       {"-d", "frr"},
       "3 P1 0 1 P2 1 1 P3 5 1\n",
       "调度过程：\n"
       "时刻 0：就绪队列 P1；P1 运行 1，完成\n"
       "时刻 1 至 5：处理器空闲\n"
       "时刻 5：就绪队列 P3 P2；P3 运行 1，完成\n"
       "时刻 6：就绪队列 P2；P2 运行 1，完成\n"},
      {"rrq: a newcomer as a slice ends goes ahead of it",
       {"-d", "rrq"},
       "2 A 0 3 B 1 2\n",
       "调度过程：\n"
       "时刻 0：就绪队列 A；A 运行 1，剩余 2，回到队尾\n"
       "时刻 1：就绪队列 B A；B 运行 1，剩余 1，回到队尾\n"
       "时刻 2：就绪队列 A B；A 运行 1，剩余 1，回到队尾\n"
       "时刻 3：就绪队列 B A；B 运行 1，完成\n"
       "时刻 4：就绪队列 A；A 运行 1，完成\n"},
      {"frr: a newcomer as a slice ends goes behind it",
       {"-d", "frr"},
       "2 A 0 3 B 1 2\n",
       "调度过程：\n"
       "时刻 0：就绪队列 A；A 运行 1，剩余 2，回到队尾\n"
       "时刻 1：就绪队列 A B；A 运行 1，剩余 1，回到队尾\n"
       "时刻 2：就绪队列 B A；B 运行 1，剩余 1，回到队尾\n"
       "时刻 3：就绪队列 A B；A 运行 1，完成\n"
       "时刻 4：就绪队列 B；B 运行 1，完成\n"},
      {"a zero service takes no time in rrq, and an idle gap",
       {"-d", "rrq"},
       "3 A 0 2 B 0 0 C 5 1\n",
       "调度过程：\n"
       "时刻 0：就绪队列 A B；A 运行 1，剩余 1，回到队尾\n"
       "时刻 1：就绪队列 B A；B 运行 0，完成\n"
       "时刻 1：就绪队列 A；A 运行 1，完成\n"
       "时刻 2 至 5：处理器空闲\n"
       "时刻 5：就绪队列 C；C 运行 1，完成\n"},
      {"a zero service has no ratio",
       {"-d", "hrrn"},
       "3 A 0 2 B 0 0 C 1 3\n",
       "调度过程：\n"
       "时刻 0：就绪（响应比）A (0+2)/2=1.00，B (0+0)/0；B 运行 0，完成\n"
       "时刻 0：就绪（响应比）A (0+2)/2=1.00；A 运行 2，完成\n"
       "时刻 2：就绪（响应比）C (1+3)/3=1.33；C 运行 3，完成\n"},
      {"equal services in table order",
       {"-d", "sjf"},
       "3 A 0 3 B 1 2 C 1 2\n",
       "调度过程：\n"
       "时刻 0：就绪（服务时间）A 3；A 运行 3，完成\n"
       "时刻 3：就绪（服务时间）B 2，C 2；B 运行 2，完成\n"
       "时刻 5：就绪（服务时间）C 2；C 运行 2，完成\n"},
      {"equal priorities: the earlier runs",
       {"-d", "prio"},
       "3 A 0 2 1 B 0 1 1 C 1 1 0\n",
       "调度过程：\n"
       "时刻 0：就绪（优先级）A 1，B 1；A 运行 2，完成\n"
       "时刻 2：就绪（优先级）B 1，C 0；C 运行 1，完成\n"
       "时刻 3：就绪（优先级）B 1；B 运行 1，完成\n"},
      {"a quantum above every service",
       {"-d", "rrq", "-q", "100"},
       "3 A 0 3 B 1 5 C 2 1\n",
       "调度过程：\n"
       "时刻 0：就绪队列 A；A 运行 3，完成\n"
       "时刻 3：就绪队列 B C；B 运行 5，完成\n"
       "时刻 8：就绪队列 C；C 运行 1，完成\n"},
      {"rr's sweep from the process on, wrapping",
       {"-d", "rr"},
       "2 A 0 6 B 0 3\n",
       "调度过程：\n"
       "时刻 0：就绪队列 A B；A 运行 1，剩余 5\n"
       "时刻 1：就绪队列 B A；B 运行 1，剩余 2\n"
       "时刻 2：就绪队列 A B；A 运行 1，剩余 4\n"
       "时刻 3：就绪队列 B A；B 运行 1，剩余 1\n"
       "时刻 4：就绪队列 A B；A 运行 1，剩余 3\n"
       "时刻 5：就绪队列 B A；B 运行 1，完成\n"
       "时刻 6：就绪队列 A；A 运行 1，剩余 2\n"
       "时刻 7：就绪队列 A；A 运行 1，剩余 1\n"
       "时刻 8：就绪队列 A；A 运行 1，完成\n"},
      {"a UTF-8 name of 33 bytes is cut to 30 and the ellipsis",
       {"-d", "fcfs"},
       "2 甲乙丙丁戊己庚辛壬癸子 0 1 B 0 1\n",
       "调度过程：\n"
       "时刻 0：就绪队列 甲乙丙丁戊己庚辛壬癸… B；甲乙丙丁戊己庚辛壬癸… "
       "运行 1，完成\n"
       "时刻 1：就绪队列 B；B 运行 1，完成\n"},
  };
  // Short repetitions stay separate lines: in the wrapping rr case, the two rounds that A and B
  // share from 0 to 4 are four dispatches, while three rounds with a quantum of 2, from 6 to 18,
  // are joined into one line.
  for (const Case& c : cases) {
    // Every case fails at the same source lines, so the name is what tells them apart in a failure
    // message.
    SCOPED_TRACE(c.name);
    // A copy, because the table is const and the common options are appended to it.
    std::vector<std::string> args = c.args;
    // The literals in the table are UTF-8, so the output has to be asked for in UTF-8 to compare
    // equal.
    args.insert(args.end(), {"-x", "-e", "utf-8"});
    const ProgramRun run = runProgram(args, c.input);
    // Expectations rather than assertions: a wrong trace still lets the error output, the exit
    // status and the remaining cases be checked.
    EXPECT_EQ(firstTrace(run.out), c.trace);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

// Cut on a GBK pair: "a" and sixteen pairs are 33 bytes, of which the first
// 31 are shown, the 32nd being the first half of a pair.
TEST(Trace, GbkNamesAreCutOnAPair) {
  // The pair is written as byte escapes because this source is in UTF-8, where the character
  // itself would be three bytes.
  std::string pairs;
  for (int i = 0; i < 16; ++i) pairs += "\xbd\xf8";  // 进
  // The single byte in front moves the pairs to bytes 2-3, 4-5 and so on up to 32-33. Without it,
  // byte 32 would end a pair, and a cut there would not show whether pairs are respected.
  const std::string name = "a" + pairs;
  // No "-e" is given, and the bytes expected below are GBK.
  const ProgramRun run =
      runProgram({"-x", "-d", "fcfs"}, "1 " + name + " 0 1\n");
  // 31 bytes are the "a" and fifteen whole pairs; the ellipsis must be the GBK one, as it is
  // joined to GBK bytes.
  const std::string shown = name.substr(0, 31) + FIXED_TEXTS[ELLIPSIS].gbk;
  // The queue's text is a message of its own, placed inside the line's message, and each name in
  // it brings its leading space. The cut name is expected twice, in the ready set and as the
  // process that runs.
  const std::string line =
      gbkMessage(TRACE_FINISHED,
                 {"0", gbkMessage(TRACE_QUEUE, {" " + shown}), shown, "1"}) +
      "\n";
  // Header and line are searched for as one string, so the line must also be the first of the
  // block.
  EXPECT_NE(
      run.out.find(std::string(FIXED_TEXTS[TRACE_HEADER].gbk) + "\n" + line),
      std::string::npos);
}

// After the statistics and the timeline, each section's own; the comparison
// after them all. -x combines, and --t names no option alone.
TEST(Trace, ComesAfterTheOtherBlocks) {
  // "e" stands last in the cluster because it takes the next argument, "utf-8", as its value.
  const ProgramRun run =
      runProgram({"-stxe", "utf-8", "-d", "fcfs,sjf"}, "2 A 0 3 B 2 1\n");
  const std::string out = run.out;
  const size_t timeline = out.find("时间线");
  // The needle goes on into the first line, with its plain queue, so that it finds the block of
  // fcfs and not that of sjf, whose ready set shows service times.
  const size_t trace = out.find("调度过程：\n时刻 0：就绪队列 A；");
  const size_t second = out.find("短作业优先：");
  const size_t secondTrace = out.find("调度过程：\n时刻 0：就绪（服务时间）");
  const size_t comparison = out.find("比较：");
  // A text that is not found gives npos, the largest size_t, which is less than nothing. So each
  // position that stands on the left of one of these comparisons is also proved to exist.
  EXPECT_LT(timeline, trace);
  EXPECT_LT(trace, second);
  EXPECT_LT(second, secondTrace);
  EXPECT_LT(secondTrace, comparison);
  // This one stands only on the right above, where npos would pass, so it needs a check of its
  // own.
  EXPECT_NE(comparison, std::string::npos);
  // The long names of the trace and the timeline part at their second letter, so two letters are
  // the shortest form of either; the whole output is compared with that of the short option.
  EXPECT_EQ(runProgram({"--tr", "-d", "fcfs"}, "1 A 0 1\n").out,
            runProgram({"-x", "-d", "fcfs"}, "1 A 0 1\n").out);
  EXPECT_EQ(runProgram({"--ti", "-d", "fcfs"}, "1 A 0 1\n").out,
            runProgram({"-t", "-d", "fcfs"}, "1 A 0 1\n").out);
}

// The lines put together in place are the bytes of their messages, as a
// console with a writer of its own is given them, in both encodings, over
// random cycles of every discipline with names to cut and to escape.
TEST(Trace, LinesInPlaceAreTheirMessages) {
  // The seed is fixed, so every run makes the same cycles and the number in a failure message
  // leads back to the same one.
  Rng rng{31};
  for (int n = 0; n < 150; ++n) {
    std::vector<TypedProcess> ps;
    const int32_t count = rng.in(1, 12);
    for (int32_t i = 0; i < count; ++i) {
      std::string name = "P" + std::to_string(i);
      // Forty letters in front push the number past the cut, so names that differ can look alike
      // once shortened.
      if (rng.chance(20)) name = std::string(40, 'x') + name;
      // A control byte, and a GBK pair that is malformed as UTF-8, so the two encodings treat the
      // same name differently. In a name made long above they lie past the cut.
      if (rng.chance(10)) name += "\x01\xbd\xf8";
      // Values inside braces are evaluated from left to right, so the draws keep their order with
      // any compiler. The ranges take in a service of 0 and negative priorities.
      ps.push_back({name, rng.in(0, 20), rng.in(0, 9), rng.in(-2, 2)});
    }
    SchedParameters parameters;
    parameters.quantum = rng.in(1, 3);
    // The guard has a name so that it lives through all the runs and walks of this cycle; it also
    // has to come before the options, which read schedParameters.
    const ParametersGuard use(parameters);
    for (Discipline d : EVERY_DISCIPLINE) {
      ExplainOptions options{false, false, {}, schedParameters};
      // walkTrace needs a section that was run with its trains kept, so the trace is asked for
      // before the run.
      options.trace = true;
      // With a single section, the one that has just run is the one whose row is given to
      // walkTrace below.
      options.sections.count = 1;
      options.sections.rows[0] = static_cast<int32_t>(d);
      runProductionCycle(ps, options);
      int lines = 0;
      // One run serves both encodings, since the walk can be repeated and the encoding matters
      // only when a line is turned into text.
      for (bool utf8 : {true, false}) {
        walkTrace(static_cast<int32_t>(d), [&](const TraceLine& line) {
          ++lines;
          // Both texts are made during the visit because the line is reused for the next. A failed
          // assertion leaves only the lambda, so the walk goes on to the following lines.
          ASSERT_EQ(traceLineText(line, utf8), traceMessageText(line, utf8))
              << disciplineName(d) << ", cycle " << n;
        });
      }
      // A walk that visited nothing would pass the comparison without making it. Every cycle has
      // at least one process, so there must be lines.
      ASSERT_GT(lines, 0) << disciplineName(d);
    }
  }
}
