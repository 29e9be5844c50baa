// The built program's report as a lab sheet wants it, bytes in and bytes out:
// rows in the order typed, the priority column, several quanta in one run
// with titles that tell them apart, and the refusal of a bad list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "tests/dialogue_model.h"
#include "tests/json_parser.h"
#include "tests/program_runner.h"

namespace {

// The typical cycle typed out of arrival order.
const std::string SCRAMBLED = "5\nC 4 4\nA 0 3\nE 8 2\nB 2 6\nD 6 5\n";
// The same five processes as SCRAMBLED, sorted by arrival. SCRAMBLED is for the runs where typed
// order and finish order have to differ visibly in the rows.
const std::string TYPICAL = "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n";
// The fourth number on each line is the priority, and the smaller number runs first: B with 1
// takes the processor from A with 3 at time 1.
const std::string PPRIO = "3\nA 0 4 3\nB 1 2 1\nC 2 3 2\n";

// The program asks for a count again after each report, so an expected output both starts and ends
// with this prompt.
const std::string COUNT = "请输入进程的个数：\n";
const std::string LIST = "请输入进程名以及进程的到达时间和服务时间：\n";
// Replaces LIST as soon as one of the chosen disciplines needs priorities, because each process
// line then has a fourth field.
const std::string LIST_PRIORITY =
    "请输入进程名以及进程的到达时间、服务时间和优先级：\n";

// The multilevel feedback queue on the typical cycle (see options_test.cpp
// for the units by hand): the result lines, then its statistics rows by
// process.
const std::string MLFQ_LINES =
    "多级反馈队列：\nA (0,3)\nE (8,15)\nB (2,18)\nC (4,19)\nD (6,21)\n";
// The figures in the rows follow from arrival, service, start and finish: turnaround is finish -
// arrival, weighted turnaround is turnaround / service, waiting is turnaround - service and
// response is start - arrival. The padding is part of the comparison, so a changed column width
// breaks these texts too.
const std::string STATS_HEADINGS =
    "统计：\n进程  到达  服务  开始  完成   周转  带权周转  等待  响应\n";
const std::string ROW_A =
    "A        0     3     0     3      3      1.00     0     0\n";
// Arrived at 2 and finished at 18, so the turnaround is 16, the weighted turnaround 16/6 = 2.67,
// the waiting 16 - 6 = 10 and the response 4 - 2 = 2.
const std::string ROW_B =
    "B        2     6     4    18     16      2.67    10     2\n";
const std::string ROW_C =
    "C        4     4     5    19     15      3.75    11     1\n";
const std::string ROW_D =
    "D        6     5     6    21     15      3.00    10     0\n";
const std::string ROW_E =
    "E        8     2     9    15      7      3.50     5     1\n";
// Means over the five rows: 56/5 = 11.20 turnaround, 36/5 = 7.20 waiting and 4/5 = 0.80 response.
// They do not depend on the order of the rows, so the same line serves typed and finish order.
const std::string MLFQ_MEANS =
    "平均                          11.20      2.78  7.20  0.80\n";
// A star marks the best value of a column. With a single discipline in the run each of its figures
// is the best, so all four carry one.
const std::string MLFQ_COMPARISON =
    "比较：\n调度算法      平均周转   平均带权周转   平均等待   平均响应\n"
    "多级反馈队列     11.20*          2.78*      7.20*      0.80*\n";

// Preemptive priority on PPRIO: B runs 1-3 on arrival, C 3-6, A 0-1 and
// 6-9.
const std::string PPRIO_LINES = "抢占式优先级：\nB (1,3)\nC (2,6)\nA (0,9)\n";
// The priority stands between service and start, which moves the later columns to the right. That
// is why these rows cannot share STATS_HEADINGS.
const std::string PPRIO_HEADINGS =
    "统计：\n进程  到达  服务  优先级  开始  完成  周转  带权周转  等待  "
    "响应\n";
// A starts at 0, so its response is 0, but it is interrupted from 1 to 6: turnaround 9, weighted
// 9/4 = 2.25, waiting 9 - 4 = 5.
const std::string PPRIO_A =
    "A        0     4       3     0     9     9      2.25     5     0\n";
const std::string PPRIO_B =
    "B        1     2       1     1     3     2      1.00     0     0\n";
const std::string PPRIO_C =
    "C        2     3       2     3     6     4      1.33     1     1\n";
// The weighted mean is (2.25 + 1 + 4/3) / 3 = 1.53, and the mean response is 1/3 = 0.33, since
// only C has to wait for its first unit.
const std::string PPRIO_MEANS =
    "平均                                  5.00      1.53  2.00  0.33\n";
const std::string PPRIO_COMPARISON =
    "比较：\n调度算法      平均周转   平均带权周转   平均等待   平均响应\n"
    "抢占式优先级      5.00*          1.53*      2.00*      0.33*\n";

struct Case {
  const char* name;
  std::vector<std::string> args;  // after "-e utf-8"
  std::string input;
  // The whole of standard output, prompts included, compared byte for byte.
  std::string out;
};

// Runs the program once per case and expects a clean end: the exact output, nothing on standard
// error and status 0. It takes a pair of pointers so that tables of different lengths can share
// it.
void expectCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    // The cases share the assertions below, so a failure could not be told apart by its line
    // alone.
    SCOPED_TRACE(c->name);
    std::vector<std::string> args = {"-e", "utf-8"};
    args.insert(args.end(), c->args.begin(), c->args.end());
    const ProgramRun run = runProgram(args, c->input);
    EXPECT_EQ(run.out, c->out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

}  // namespace

// The option is to reorder the statistics rows and nothing else. SCRAMBLED is typed C A E B D and
// finishes A E B C D, so the two orders give different tables, while the result lines, means and
// comparison stay the same.
TEST(LabSheet, RowsInTheOrderTyped) {
  const Case cases[] = {
      {"input order: the statistics rows as typed, result lines as finished",
       {"-s", "-d", "mlfq", "--order=input"},
       SCRAMBLED,
       COUNT + LIST + MLFQ_LINES + STATS_HEADINGS + ROW_C + ROW_A + ROW_E +
           ROW_B + ROW_D + MLFQ_MEANS + MLFQ_COMPARISON + COUNT},
      {"finish order, as without the option",
       {"-s", "-d", "mlfq", "--order", "finish"},
       SCRAMBLED,
       COUNT + LIST + MLFQ_LINES + STATS_HEADINGS + ROW_A + ROW_E + ROW_B +
           ROW_C + ROW_D + MLFQ_MEANS + MLFQ_COMPARISON + COUNT},
      {"without the statistics the order changes nothing",
       {"-d", "mlfq", "--ord=input"},
       SCRAMBLED,
       COUNT + LIST + MLFQ_LINES + COUNT},
      {"the timeline keeps its lanes in finish order",
       {"-t", "-d", "fcfs", "--order=input"},
       "2\nB 1 1\nA 0 2\n",
       COUNT + LIST +
           "先来先服务：\nA (0,2)\nB (1,3)\n"
           "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
           "|## | A\n| .#| B\n0   3\n" +
           COUNT},
      {"priorities, in the order typed",
       {"-s", "-d", "pprio", "--order=input"},
       PPRIO,
       COUNT + LIST_PRIORITY + PPRIO_LINES + PPRIO_HEADINGS + PPRIO_A +
           PPRIO_B + PPRIO_C + PPRIO_MEANS + PPRIO_COMPARISON + COUNT},
  };
  expectCases(std::begin(cases), std::end(cases));
}

// The column belongs to the run, not to the section: with fcfs,prio the FCFS table shows
// priorities it does not use. The width follows the longest value, so -100000 with its seven
// characters pushes the later columns to the right.
TEST(LabSheet, PrioritiesAfterTheServiceWhenAPriorityDisciplineRuns) {
  const Case cases[] = {
      {"a priority discipline alone",
       {"-s", "-d", "pprio"},
       PPRIO,
       COUNT + LIST_PRIORITY + PPRIO_LINES + PPRIO_HEADINGS + PPRIO_B +
           PPRIO_C + PPRIO_A + PPRIO_MEANS + PPRIO_COMPARISON + COUNT},
      {"every section has the column when one of them needs it; a negative "
       "priority widens it",
       {"-s", "-d", "fcfs,prio"},
       "2\nA 0 1 -100000\nB 0 1 7\n",
       COUNT + LIST_PRIORITY +
           "先来先服务：\nA (0,1)\nB (0,2)\n"
           "统计：\n"
           "进程  到达  服务   优先级  开始  完成  周转  带权周转  等待  响应\n"
           "A        0     1  -100000     0     1     1      1.00     0     0\n"
           "B        0     1        7     1     2     2      2.00     1     1\n"
           "平均                                   1.50      1.50  0.50  0.50\n"
           "非抢占式优先级：\nA (0,1)\nB (0,2)\n"
           "统计：\n"
           "进程  到达  服务   优先级  开始  完成  周转  带权周转  等待  响应\n"
           "A        0     1  -100000     0     1     1      1.00     0     0\n"
           "B        0     1        7     1     2     2      2.00     1     1\n"
           "平均                                   1.50      1.50  0.50  0.50\n"
           "比较：\n"
           "调度算法        平均周转   平均带权周转   平均等待   平均响应\n"
           "先来先服务          1.50*          1.50*      0.50*      0.50*\n"
           "非抢占式优先级      1.50*          1.50*      0.50*      0.50*\n" +
           COUNT},
  };
  expectCases(std::begin(cases), std::end(cases));
}

namespace {

// The sections of one run of the program, each header line with the lines
// under it up to the next header, the prompts and the comparison left out.
std::vector<std::string> sectionsOf(const std::string& out) {
  // Lines before the first header have no section to join and are dropped. The output must end in
  // a newline, because the position after each newline is where the next line starts.
  std::vector<std::string> sections;
  size_t from = 0;
  while (from < out.size()) {
    const size_t nl = out.find('\n', from);
    const std::string line = out.substr(from, nl + 1 - from);
    from = nl + 1;
    // Both prompts end in a colon as a header does and would otherwise open a section.
    // LIST_PRIORITY is not skipped here, so this helper suits runs without a priority discipline.
    if (line == COUNT || line == LIST) continue;
    // The comparison follows the last section, so stopping here also leaves out the closing
    // prompt.
    if (line == "比较：\n") break;
    // A header ends in the full-width colon, three bytes in UTF-8, plus the newline: hence the
    // four bytes compared and the size check that keeps size() - 4 from wrapping round. The
    // statistics and timeline headings end the same way and are ruled out by their text. The ASCII
    // " (" marks a result line such as "A (0,3)"; the parentheses around a title's parameters are
    // full-width and do not match.
    const bool header = line.find(" (") == std::string::npos &&
                        line.size() > 3 &&
                        line.compare(line.size() - 4, 4, "：\n") == 0 &&
                        line != "统计：\n" && line.rfind("时间线", 0) != 0;
    if (header) {
      sections.push_back(line);
    } else if (!sections.empty()) {
      sections.back() += line;
    }
  }
  return sections;
}

// Swaps the first line and keeps its newline, so the title must come without one.
std::string retitled(const std::string& section, const std::string& title) {
  return title + section.substr(section.find('\n'));
}

// A section as its header and the comparison's row name it: the
// discipline's header and title, and the parameters they carry (none: the
// defaults).
struct Titled {
  TextId header;
  TextId title;
  // Written as the title shows them, for example "q=2" or "1,2,4,8".
  std::string parameters;
};

// Without parameters this is the discipline's ordinary header; with them, the title and the
// parameters are filled into the common header pattern.
std::string headerOf(const Titled& t) {
  if (t.parameters.empty()) return utf8Message(t.header, {});
  return utf8Message(TITLED_HEADER, {utf8Message(t.title, {}), t.parameters});
}

// The same choice as in headerOf, for the name that starts a row of the comparison.
std::string titleOf(const Titled& t) {
  if (t.parameters.empty()) return utf8Message(t.title, {});
  return utf8Message(TITLED, {utf8Message(t.title, {}), t.parameters});
}

}  // namespace

// Each slice discipline once per quantum, in the list's order, at its place
// in -d's order; each section the one that quantum alone gives, its title
// carrying the quantum.
TEST(LabSheet, SeveralQuantaInOneRun) {
  struct Quanta {
    const char* name;
    std::vector<std::string> args;
    // One entry per expected section, in output order. A quantum of 1 is the default, so its entry
    // goes without -q.
    std::vector<std::vector<std::string>> alone;  // the args of each section
    // Runs parallel to alone. A title carries "q=1" only when the run has several quanta; a single
    // quantum of 1 leaves it plain.
    std::vector<Titled> titles;
  } const cases[] = {
      {"two quanta, three slice disciplines among others",
       {"-d", "rr,sjf,rrq,frr", "-q", "2,1"},
       {{"-d", "rr", "-q", "2"},
        {"-d", "rr"},
        {"-d", "sjf"},
        {"-d", "rrq", "-q", "2"},
        {"-d", "rrq"},
        {"-d", "frr", "-q", "2"},
        {"-d", "frr"}},
       {{RR_HEADER, RR_TITLE, "q=2"},
        {RR_HEADER, RR_TITLE, "q=1"},
        {SJF_HEADER, SJF_TITLE, ""},
        {STANDARD_RR_HEADER, STANDARD_RR_TITLE, "q=2"},
        {STANDARD_RR_HEADER, STANDARD_RR_TITLE, "q=1"},
        {FRR_HEADER, FRR_TITLE, "q=2"},
        {FRR_HEADER, FRR_TITLE, "q=1"}}},
      {"one quantum that is not 1, and levels that are not the default",
       {"-d", "mlfq,frr", "-q", "3", "-Q", "1,2,4,8"},
       {{"-d", "mlfq", "-Q", "1,2,4,8"}, {"-d", "frr", "-q", "3"}},
       {{MLFQ_HEADER, MLFQ_TITLE, "1,2,4,8"}, {FRR_HEADER, FRR_TITLE, "q=3"}}},
      {"the defaults given: no parameters in the titles",
       {"-d", "mlfq,rr", "-q", "1", "-Q", "1,2,3,4"},
       {{"-d", "mlfq"}, {"-d", "rr"}},
       {{MLFQ_HEADER, MLFQ_TITLE, ""}, {RR_HEADER, RR_TITLE, ""}}},
      {"the list's order, not the numbers' order",
       {"-d", "rrq", "--quantum=5,2147483647,1"},
       {{"-d", "rrq", "-q", "5"},
        {"-d", "rrq", "-q", "2147483647"},
        {"-d", "rrq"}},
       {{STANDARD_RR_HEADER, STANDARD_RR_TITLE, "q=5"},
        {STANDARD_RR_HEADER, STANDARD_RR_TITLE, "q=2147483647"},
        {STANDARD_RR_HEADER, STANDARD_RR_TITLE, "q=1"}}},
  };
  for (const Quanta& c : cases) {
    SCOPED_TRACE(c.name);
    // -s and -t together, so that the sections compared hold the result lines, the statistics and
    // the timeline.
    std::vector<std::string> args = {"-e", "utf-8", "-st"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runProgram(args, TYPICAL);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> sections = sectionsOf(run.out);
    // Must hold before the loop, which uses one index for sections, alone and titles.
    ASSERT_EQ(sections.size(), c.alone.size()) << run.out;
    for (size_t s = 0; s < sections.size(); ++s) {
      std::vector<std::string> alone = {"-e", "utf-8", "-st"};
      alone.insert(alone.end(), c.alone[s].begin(), c.alone[s].end());
      const std::vector<std::string> one =
          sectionsOf(runProgram(alone, TYPICAL).out);
      ASSERT_EQ(one.size(), 1u);
      // The run on its own may have a plain header where the combined run names the quantum, as
      // with 1 in "2,1". Its header is therefore replaced first; everything below it must be
      // equal.
      EXPECT_EQ(sections[s], retitled(one[0], headerOf(c.titles[s]))) << s;
    }
    // The comparison's rows start with the sections' titles.
    const std::string comparison = run.out.substr(run.out.find("比较：\n"));
    // The second newline ends the column headings, so at + 1 is the start of the first row. Each
    // pass then moves on to the newline that ends the row just checked.
    size_t at = comparison.find('\n', comparison.find('\n') + 1);
    for (const Titled& t : c.titles) {
      const std::string shown = titleOf(t);
      // Compares only the beginning of the row, since the padding and figures after the title are
      // not at issue here.
      EXPECT_EQ(comparison.compare(at + 1, shown.size(), shown), 0)
          << comparison;
      at = comparison.find('\n', at + 1);
    }
  }
}

// A discipline reports only the parameters it uses, and the others are null: the slice disciplines
// have a quantum, mlfq has its levels, sjf, fcfs and srtf have neither. A list of quanta thus
// doubles rrq but leaves mlfq a single section.
TEST(LabSheet, EveryJsonSectionCarriesItsParameters) {
  struct Expected {
    const char* discipline;
    const char* title;
    const char* quantum;  // as written
    const char* levels;   // "null" or the numbers joined by commas
  };
  struct JsonCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<Expected> sections;
  } const cases[] = {
      {"the defaults",
       {},
       {{"mlfq", "多级反馈队列", "null", "1,2,3,4"},
        {"sjf", "短作业优先", "null", "null"},
        {"fcfs", "先来先服务", "null", "null"},
        {"rr", "传统的时间片轮转", "1", "null"},
        {"frr", "基于反馈的时间片轮转", "1", "null"}}},
      {"a list of quanta and levels of its own",
       {"-d", "rrq,mlfq,srtf", "-q", "3,1", "-Q", "2,5"},
       {{"rrq", "标准时间片轮转（q=3）", "3", "null"},
        {"rrq", "标准时间片轮转（q=1）", "1", "null"},
        {"mlfq", "多级反馈队列（2,5）", "null", "2,5"},
        {"srtf", "最短剩余时间优先", "null", "null"}}},
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-j"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runProgram(args, TYPICAL);
    ASSERT_EQ(run.exitStatus, 0);
    JsonValue doc;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, doc, error)) << error;
    const JsonValue& sections = doc["sections"];
    ASSERT_EQ(sections.items.size(), c.sections.size());
    for (size_t s = 0; s < c.sections.size(); ++s) {
      const JsonValue& got = sections[s];
      const Expected& want = c.sections[s];
      // "quantum" and "levels" come right after "title".
      ASSERT_GE(got.members.size(), 4u);
      // Checking by position fixes the order of the keys; the lookups by name further down check
      // their values.
      EXPECT_EQ(got.members[0].first, "discipline");
      EXPECT_EQ(got.members[1].first, "title");
      EXPECT_EQ(got.members[2].first, "quantum");
      EXPECT_EQ(got.members[3].first, "levels");
      EXPECT_EQ(got["discipline"].text, want.discipline) << s;
      EXPECT_EQ(got["title"].text, want.title) << s;
      const JsonValue& quantum = got["quantum"];
      // Compares the number's text rather than its value, so another spelling such as 1.0 would
      // fail.
      EXPECT_EQ(quantum.isNull() ? "null" : quantum.text, want.quantum) << s;
      // Joins the array into the form used in the table, so [2, 5] becomes "2,5" and a null stays
      // "null".
      std::string levels = "null";
      if (!got["levels"].isNull()) {
        levels.clear();
        for (const JsonValue& l : got["levels"].items) {
          levels += (levels.empty() ? "" : ",") + l.text;
        }
      }
      EXPECT_EQ(levels, want.levels) << s;
    }
  }
}

// As in the text report, one priority discipline in the run is enough: the fcfs section must carry
// the priorities too.
TEST(LabSheet, JsonResultsCarryPrioritiesAfterTheService) {
  const ProgramRun run = runProgram({"-j", "-d", "fcfs,pprio"}, PPRIO);
  JsonValue doc;
  std::string error;
  ASSERT_TRUE(parseJson(run.out, doc, error)) << error;
  for (const JsonValue& section : doc["sections"].items) {
    for (const JsonValue& r : section["results"].items) {
      SCOPED_TRACE(r["name"].text);
      ASSERT_GE(r.members.size(), 4u);
      EXPECT_EQ(r.members[2].first, "service");
      EXPECT_EQ(r.members[3].first, "priority");
      // The priorities typed in PPRIO, looked up by name because the results need not come in
      // typed order.
      const long long want = r["name"].text == "A"   ? 3
                             : r["name"].text == "B" ? 1
                                                     : 2;
      EXPECT_EQ(r["priority"].integer(), want);
    }
  }
  // Without a priority discipline there is none.
  const ProgramRun plain = runProgram({"-j", "-d", "fcfs"}, TYPICAL);
  // The search covers the whole output, quotes included, so it finds the key in whichever section
  // it might appear.
  EXPECT_EQ(plain.out.find("\"priority\""), std::string::npos);
}

// Either side of both limits is covered: 0 and 2147483648 fall just outside the range, and
// seventeen items are one more than the sixteen accepted at the end.
TEST(LabSheet, ABadListIsRefused) {
  // The shared start of the message, up to the opening quote; each case adds the refused text and
  // the closing quote. A long list is cut when repeated: the seventeen quanta appear up to their
  // first 32 characters, which end at 14, followed by an ellipsis.
  const std::string quantum =
      "时间片必须是1到16个用逗号分隔的整数，每个在1到2147483647之间，读到的是"
      "“";
  struct Refused {
    const char* name;
    std::vector<std::string> args;  // after "-e utf-8"
    std::string err;
  } const cases[] = {
      {"zero", {"-q", "0"}, quantum + "0”。\n"},
      {"a quantum twice", {"-q", "2,3,2"}, quantum + "2,3,2”。\n"},
      {"an empty item", {"-q", "1,,2"}, quantum + "1,,2”。\n"},
      {"a trailing comma", {"--quantum=1,"}, quantum + "1,”。\n"},
      {"empty", {"-q", ""}, quantum + "”。\n"},
      {"past 32 bits", {"-q", "2147483648"}, quantum + "2147483648”。\n"},
      {"a sign", {"-q", "+1"}, quantum + "+1”。\n"},
      {"seventeen quanta",
       {"-q", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17"},
       quantum + "1,2,3,4,5,6,7,8,9,10,11,12,13,14…”。\n"},
      {"an order there is not",
       {"--order=typed"},
       "无法识别的顺序：typed。可用的有：input、finish。\n"},
      {"an order without its value", {"--order"}, "选项--order需要一个值。\n"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-e", "utf-8"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runProgram(args, TYPICAL);
    // Not even the first prompt appears, so the options are refused before the dialogue begins.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, 2);
  }
  // Sixteen are taken.
  const ProgramRun sixteen = runProgram(
      {"-d", "rr", "-q", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"}, TYPICAL);
  // Only the status and standard error are checked here, so the run needs no fixed encoding.
  EXPECT_EQ(sixteen.exitStatus, 0);
  EXPECT_EQ(sixteen.err, "");
}

// A figure exactly half-way between two hundredths goes up, as by hand,
// wherever a report prints two decimals: a weighted turnaround (17/8, 21/8,
// 1.995 carried into the units, 9.995 into a digit more), a mean of them
// (2.275), a mean over eight processes (37/8), the comparison, and HRRN's
// ratios in the trace (17/8, 209/200 and 217/200, whose doubles fall below
// the tie).
TEST(LabSheet, TiesRoundHalfUpAsByHand) {
  // Hides the outer Case inside this test: here only selected lines are looked for, not the whole
  // output.
  struct Case {
    const char* name;
    std::vector<std::string> args;  // after "-e utf-8 --quiet"
    std::string input;
    // The first case also shows that means come from the exact ratios: (1 + 17/8) / 2 = 1.5625
    // prints as 1.56, while averaging the printed 1.00 and 2.13 would give 1.57. In the
    // eight-process case the turnarounds 1 to 7 and 9 add up to 37, and 37/8 = 4.625 prints as
    // 4.63.
    std::vector<std::string> lines;  // each somewhere in the output
  } const cases[] = {
      {"17/8",
       {"-s", "-d", "fcfs"},
       "2\nA 0 9\nB 0 8\n",
       {"B        0     8     9    17     17      2.13     9     9",
        "平均                          13.00      1.56  4.50  4.50",
        "先来先服务     13.00*          1.56*      4.50*      4.50*"}},
      {"21/8",
       {"-s", "-d", "fcfs"},
       "2\nA 0 13\nB 0 8\n",
       {"B        0     8    13    21     21      2.63    13    13"}},
      {"1.995",
       {"-s", "-d", "fcfs"},
       "2\nA 0 199\nB 0 200\n",
       {"B        0   200   199   399     399      2.00    199    199"}},
      {"9.995",
       {"-s", "-d", "fcfs"},
       "2\nA 0 1799\nB 0 200\n",
       {"B        0   200  1799  1999     1999     10.00    1799    1799"}},
      {"a mean of 2.275, in the comparison too",
       {"-s", "-d", "fcfs,srtf"},
       "2\nA 0 51\nB 0 20\n",
       {"平均                          61.00      2.28  25.50  25.50",
        "先来先服务           61.00           2.28      25.50      25.50"}},
      {"a mean of 37/8",
       {"-s", "-d", "fcfs"},
       "8\nA 0 1\nB 0 1\nC 0 1\nD 0 1\nE 0 1\nF 0 1\nG 0 1\nH 0 2\n",
       {"平均                          4.63      4.06  3.50  3.50"}},
      {"response ratios",
       {"-x", "-d", "hrrn"},
       "3\nA 0 9\nB 0 8\nC 0 200\n",
       {"时刻 9：就绪（响应比）B (9+8)/8=2.13，C (9+200)/200=1.05；B 运行 8，"
        "完成",
        "时刻 17：就绪（响应比）C (17+200)/200=1.09；C 运行 200，完成"}},
      {"in CSV",
       {"-f", "csv", "-d", "fcfs"},
       "2\nA 0 9\nB 0 8\n",
       {"1,先来先服务,,B,0,8,,9,17,17,2.13,9,9\r"}},  // rows end in CR LF
      {"in Markdown",
       {"-f", "markdown", "-d", "fcfs"},
       "2\nA 0 9\nB 0 8\n",
       {"| B | 0 | 8 | 9 | 17 | 17 | 2.13 | 9 | 9 |"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-e", "utf-8", "--quiet"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runProgram(args, c.input);
    EXPECT_EQ(run.exitStatus, 0);
    for (const std::string& line : c.lines) {
      // The newlines on both sides make this a match of a whole line, so extra text before or
      // after it fails. A line expected here cannot be the very first of the output, which has no
      // newline in front of it.
      EXPECT_NE(run.out.find("\n" + line + "\n"), std::string::npos)
          << line << "\n" << run.out;
    }
  }
}
