/*
 * Runs the scheduling engine two ways: by direct calls that return C++ structs, and through
 * `answerRequest`, whose one string holds a question, its arguments and the byte size of each
 * part. Results that come back as JSON are parsed again, so a figure, a trace or a message is
 * checked both in the struct and in the text built from it. Three helpers serve the later tests:
 * one builds a request, one looks for a member and one writes a parsed value out for comparison.
 * The console writers and `schedParameters` outlive a run, so two tests take a copy first and
 * compare after runs that end in different ways.
 */
#include "web/engine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "sched/disciplines.h"
#include "tests/json_parser.h"

namespace {

TEST(Engine, AnswersWithDocumentsFiguresMessagesAndReport) {
  // The first line, `x`, is refused as a process count and the next line, `5`, is taken in its
  // place, so one run yields both a message and a complete document.
  const EngineAnswer a =
      runEngine("x\n5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n", {});
  EXPECT_EQ(a.status, 1);  // the refused count
  ASSERT_EQ(a.documents.size(), 1u);
  ASSERT_EQ(a.messages.size(), 1u);
  EXPECT_EQ(a.messages[0],
            "输入有误：进程个数需要一个整数，读到的是“x”，请重新输入。");
  ASSERT_EQ(a.figures.size(), 1u);
  // No discipline is named here, so these are the five default sections, indexed in the order they
  // are run.
  ASSERT_EQ(a.figures[0].size(), 5u);
  // As the comparison marks them: sjf best in three columns, rr in one.
  const SectionFigures& sjf = a.figures[0][1];
  // Under sjf the order is A 0-3, B 3-9, E 9-11, C 11-15, D 15-20. Turnarounds are 3, 7, 11, 14
  // and 3, which sum to 38, and 38/5 is 7.60. The star is part of the figure's text.
  EXPECT_EQ(sjf.means[0], "7.60*");
  // The fourth mean is the response: the waits before the first run are 0, 1, 7, 9 and 1, so 18/5
  // gives 3.60. It carries no star because section 3 has 0.60 in that column.
  EXPECT_EQ(sjf.means[3], "3.60");
  EXPECT_EQ(a.figures[0][3].means[3], "0.60*");
  // B's service is 6, so 2.67 is a turnaround of 16 over 6. The index follows the finishing order
  // here, not the order of input.
  EXPECT_EQ(a.figures[0][0].weighted[2], "2.67");  // B, third to finish
  // The report as the console prints it with -s, without the prompts.
  EXPECT_EQ(a.report.rfind("多级反馈队列：\nA (0,3)\n", 0), 0u) << a.report;
  EXPECT_EQ(a.report.find("请输入"), std::string::npos);
  JsonValue v;
  std::string error;
  ASSERT_TRUE(parseJson(answerAsJson(a), v, error)) << error;
  EXPECT_EQ(v["documents"][0]["sections"][1]["discipline"].text, "sjf");
  EXPECT_EQ(v["figures"][0][1]["means"][0].text, "7.60*");
  // The list of disciplines needs no run. Its first entry is the one behind section 0 above.
  ASSERT_TRUE(parseJson(disciplinesAsJson(), v, error)) << error;
  EXPECT_EQ(v[0]["name"].text, "mlfq");
  EXPECT_EQ(v[0]["title"].text, "多级反馈队列");
  EXPECT_TRUE(v[0]["default"].boolean);
}

// Each section's trace as text beside its document's "trace", line for
// line, as the console's -x prints it.
TEST(Engine, AnswersWithEachSectionsTraceLines) {
  const EngineAnswer a =
      runEngine("5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n", {"-d", "srtf,rrq"});
  ASSERT_EQ(a.traces.size(), 1u);
  ASSERT_EQ(a.traces[0].size(), 2u);
  // A new line starts when a process finishes or is preempted, not when one arrives. D arrives at
  // 6 with 5 to go while C has 2 left, so C runs on and D first shows at 8. At 10, B and D tie on
  // 5 and B, the earlier arrival, runs.
  const std::vector<std::string> srtf = {
      "时刻 0：就绪（剩余时间）A 3；A 运行 3，完成",
      "时刻 3：就绪（剩余时间）B 6；B 运行 1，剩余 5，被 C 抢占",
      "时刻 4：就绪（剩余时间）B 5，C 4；C 运行 4，完成",
      "时刻 8：就绪（剩余时间）B 5，D 5，E 2；E 运行 2，完成",
      "时刻 10：就绪（剩余时间）B 5，D 5；B 运行 5，完成",
      "时刻 15：就绪（剩余时间）D 5；D 运行 5，完成"};
  EXPECT_EQ(a.traces[0][0], srtf);
  JsonValue v;
  std::string error;
  ASSERT_TRUE(parseJson(answerAsJson(a), v, error)) << error;
  // At time 2 B arrives just as A's second slice of 1 ends, and the queue reads B A: the arrival
  // goes in ahead of the process that is put back. Index 2 is the third slice, as each slice has a
  // line.
  EXPECT_EQ(v["traces"][0][1][2].text,
            "时刻 2：就绪队列 B A；B 运行 1，剩余 5，回到队尾");
  // The text lines and the document's steps must match in number, since a reader pairs them by
  // index.
  EXPECT_EQ(v["documents"][0]["sections"][1]["trace"].items.size(),
            a.traces[0][1].size());
}

// Beside each trace line, the labels of its ready set's boxes as pieces of
// that line: each level's name before its queue, each candidate's key after
// its name; a queue has none.
TEST(Engine, TraceLabelsArePiecesOfTheirLines) {
  // `line` picks the one trace line whose labels are compared. In the first hrrn case it is the
  // step at time 9, after A 0-3 and B 3-9: C has waited 5 with a service of 4, so (5+4)/4 is 2.25,
  // while D has waited 3 and E 1. A service of 0 would divide by zero, so its label stops at the
  // fraction.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    size_t line;
    std::vector<std::string> labels;
  } const cases[] = {
      {"hrrn, three candidates",
       {"-d", "hrrn"},
       "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n",
       2,
       {"(5+4)/4=2.25", "(3+5)/5=1.60", "(1+2)/2=1.50"}},
      {"hrrn, a service of 0 has no figure",
       {"-d", "hrrn"},
       "2\nA 0 0\nB 0 2\n",
       0,
       {"(0+0)/0", "(0+2)/2=1.00"}},
      {"mlfq, three levels",
       {"-d", "mlfq"},
       "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n",
       7,
       {"第1级", "第2级", "第3级"}},
      {"mlfq, the bottom level's rounds",
       {"-d", "mlfq", "-Q", "1,2"},
       "2\nA 0 100\nB 0 100\n",
       2,
       {"第2级"}},
      {"srtf, what is left",
       {"-d", "srtf"},
       "2\nA 0 5\nB 1 2\n",
       1,
       {"4", "2"}},
      {"pprio, negative priorities",
       {"-d", "pprio"},
       "2\nA 0 2 -7\nB 0 1 -10\n",
       0,
       {"-7", "-10"}},
      {"rrq, a queue", {"-d", "rrq"}, "2\nA 0 2\nB 0 1\n", 0, {}},
      {"fcfs, an idle stretch", {"-d", "fcfs"}, "1\nA 3 1\n", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EngineAnswer a = runEngine(c.input, c.args);
    ASSERT_EQ(a.traceLabels.size(), 1u);
    ASSERT_EQ(a.traceLabels[0].size(), 1u);
    // Labels are held by trace line, so both lists need the same length even where a line has no
    // labels. The bound on `c.line` is an assertion because the indexing below relies on it.
    ASSERT_EQ(a.traceLabels[0][0].size(), a.traces[0][0].size());
    ASSERT_LT(c.line, a.traces[0][0].size());
    EXPECT_EQ(a.traceLabels[0][0][c.line], c.labels) << a.traces[0][0][c.line];
    // Each label is in its line, in order.
    const std::string& text = a.traces[0][0][c.line];
    // The search resumes after the end of the previous label, so two labels cannot be matched by
    // the same characters and a wrong order fails. With "4" then "2", the 2 must come after the 4.
    size_t at = 0;
    for (const std::string& label : c.labels) {
      at = text.find(label, at);
      ASSERT_NE(at, std::string::npos) << label << " in " << text;
      at += label.size();
    }
    JsonValue v;
    std::string error;
    ASSERT_TRUE(parseJson(answerAsJson(a), v, error)) << error;
    const JsonValue& line = v["traceLabels"][0][0][c.line];
    // The size is asserted before the loop, so a queue's empty list is checked too; the loop alone
    // would pass over it without comparing anything.
    ASSERT_EQ(line.items.size(), c.labels.size());
    for (size_t k = 0; k < c.labels.size(); ++k) {
      EXPECT_EQ(line[k].text, c.labels[k]);
    }
  }
}

// A name the page shows with escapes, longer than any the console shows,
// goes into the trace lines as the page shows it, and they stay UTF-8.
TEST(Engine, TraceLinesShowNamesAsThePageDoes) {
  // Each of the 30 control bytes is shown as the four characters \x01, so the name takes 120
  // characters in the line, and it appears there twice: in the queue and as the process that runs.
  const std::string name(30, '\x01');
  std::string shown;
  for (int i = 0; i < 30; ++i) shown += "\\x01";
  const EngineAnswer a = runEngine("1\n" + name + " 0 1\n", {"-d", "fcfs"});
  ASSERT_EQ(a.traces.size(), 1u);
  ASSERT_EQ(a.traces[0].size(), 1u);
  EXPECT_EQ(a.traces[0][0],
            std::vector<std::string>{"时刻 0：就绪队列 " + shown + "；" +
                                     shown + " 运行 1，完成"});
  JsonValue v;
  std::string error;
  EXPECT_TRUE(parseJson(answerAsJson(a), v, error)) << error;
}

// The input is a valid cycle, so the empty documents come from the option alone: status 2 means
// the run was refused before it produced anything.
TEST(Engine, ARefusedOptionIsTheProgramsMessage) {
  const EngineAnswer a = runEngine("1\nA 0 1\n", {"--bogus"});
  EXPECT_EQ(a.status, 2);
  EXPECT_TRUE(a.documents.empty());
  ASSERT_EQ(a.messages.size(), 1u);
  EXPECT_NE(a.messages[0].find("--bogus"), std::string::npos);
}

// A run leaves the writers as it found them, whatever way it ends: their
// streams, encodings and console writers are the caller's again after it.
TEST(Engine, ARunLeavesTheWritersAsItFoundThem) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> args;
  } const cases[] = {
      {"an accepted cycle, every block", "2\nA 0 3\nB 1 2\n", {"-stx"}},
      {"a refused option", "1\nA 0 1\n", {"--bogus"}},
      {"refused input, then the end", "x\n0\n", {"-e", "gbk"}},
      {"a document", "1\nA 0 1\n", {"-f", "markdown"}},
  };
  // The two streams differ, and so do the two encoding flags and the two text writers set below. A
  // run that swapped output and error when restoring them would therefore fail, not just one that
  // left its own in place.
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleScope scope(out, err, false, true);
  const ConsoleTextWriter writer = [](std::string_view) { return true; };
  setConsoleTextWriters(writer, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runEngine(c.input, c.args);
    // Read after each run and not once at the end, so that a failure names the way of ending that
    // caused it.
    const ConsoleSetting now = currentConsole();
    EXPECT_EQ(now.out, &out);
    EXPECT_EQ(now.err, &err);
    EXPECT_FALSE(now.utf8Out);
    EXPECT_TRUE(now.utf8Err);
    EXPECT_EQ(now.textOut, writer);
    EXPECT_EQ(now.textErr, nullptr);
  }
  // Restoring the writers is not enough: the run's own output must also have gone to the answer,
  // with nothing written to the caller's streams on the way.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
}

// A run's slices and levels are its own: the next run in the same process,
// or a test after it, finds them as they were before it.
TEST(Engine, ARunLeavesTheParametersAsItFoundThem) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } const cases[] = {
      {"slices and levels", {"-q", "2,3", "-Q", "2,4", "-s"}},
      {"a handout", {"-r", "3", "-q", "2", "--worksheet"}},
      {"a document", {"-f", "csv", "-q", "5", "-Q", "1,1"}},
  };
  // A copy, not a reference, so it keeps the values from before the first run. It is not taken
  // again between cases, so each run is held to the same starting point.
  const SchedParameters before = schedParameters;
  for (const Case& c : cases) {
    runEngine("2\nA 0 3\nB 1 2\n", c.args);
    EXPECT_EQ(schedParameters.quantum, before.quantum) << c.name;
    EXPECT_EQ(schedParameters.levelCount, before.levelCount) << c.name;
    EXPECT_EQ(schedParameters.titledQuantum, before.titledQuantum) << c.name;
    EXPECT_EQ(schedParameters.titledLevels, before.titledLevels) << c.name;
  }
}

// The request the page makes: the header line, then the parts.
std::string request(const std::string& question,
                    const std::vector<std::string>& parts) {
  // For example, the question `cell 1 name` with parts `A` and `A` gives the header `cell 1 name 1
  // 1`, a newline, then `AA`. Sizes are in bytes and nothing separates the parts, so a part may
  // itself hold spaces, newlines or a zero byte.
  std::string header = question;
  std::string body;
  for (const std::string& p : parts) {
    header += " " + std::to_string(p.size());
    body += p;
  }
  return header + "\n" + body;
}

// Looks through the member list itself, so a member that is present with an empty value still
// counts as there.
bool hasMember(const JsonValue& v, const char* name) {
  for (const auto& m : v.members) {
    if (m.first == name) return true;
  }
  return false;
}

// A value written out again, to compare two whole.
std::string written(const JsonValue& v) {
  // The kind comes first so that values of different types with the same text and no children stay
  // apart. Items and members follow by recursion in their stored order, so two objects with the
  // same members in another order compare as different.
  std::string out = std::to_string(static_cast<int>(v.kind)) + v.text +
                    (v.boolean ? "t" : "f") + "[";
  for (const JsonValue& item : v.items) out += written(item) + ",";
  for (const auto& m : v.members) {
    out += m.first + ":" + written(m.second) + ",";
  }
  return out + "]";
}

// The page asks a run for what it draws, and a section's trace when it is
// opened: that trace alone, as the run of every trace gives it.
TEST(Engine, ARunIsAnsweredWithoutTracesAndATraceAlone) {
  const std::string input = "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n";
  // Three disciplines make four sections, because rrq is run once for each of the two slices:
  // srtf, rrq, rrq, fcfs. The number in a `trace` request therefore counts sections, not
  // disciplines.
  const std::vector<std::string> args = {"-d", "srtf,rrq,fcfs", "-q", "1,2"};
  std::vector<std::string> parts = {input};
  parts.insert(parts.end(), args.begin(), args.end());
  // `every` holds the answer with all traces, from a direct run, and stays the reference. `v` is
  // parsed into again for each request below.
  JsonValue every;
  JsonValue v;
  std::string error;
  ASSERT_TRUE(parseJson(answerAsJson(runEngine(input, args)), every, error))
      << error;
  ASSERT_EQ(every["documents"][0]["sections"].items.size(), 4u);
  ASSERT_TRUE(parseJson(answerRequest(request("run", parts)), v, error))
      << error;
  EXPECT_TRUE(v["traces"].items.empty());
  EXPECT_TRUE(v["traceLabels"].items.empty());
  for (const JsonValue& s : v["documents"][0]["sections"].items) {
    EXPECT_FALSE(hasMember(s, "trace"));
  }
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(parseJson(
        answerRequest(request("trace " + std::to_string(k), parts)), v, error))
        << error;
    const JsonValue& sections = v["documents"][0]["sections"];
    for (size_t s = 0; s < 4; ++s) {
      // The document still has all four sections, and just the one asked for carries its trace.
      EXPECT_EQ(hasMember(sections[s], "trace"), s == k) << s;
    }
    EXPECT_EQ(written(sections[k]["trace"]),
              written(every["documents"][0]["sections"][k]["trace"]));
    // The text traces are cut down to the one asked for, so it sits at index 0 whatever `k` is,
    // while the full answer has it at index `k`. The labels follow the same rule.
    ASSERT_EQ(v["traces"][0].items.size(), 1u);
    EXPECT_EQ(written(v["traces"][0][0]), written(every["traces"][0][k]));
    EXPECT_EQ(written(v["traceLabels"][0][0]),
              written(every["traceLabels"][0][k]));
  }
  // A section that is not a number makes the whole request malformed, even though its parts are
  // well formed.
  EXPECT_EQ(answerRequest(request("trace x", parts)),
            "{\"error\":\"request\"}");
}

// A report is stopped at its most, as a full disk stops the console, and
// none is given: 20 names of 65,536 bytes under all ten disciplines print
// about 26 MB of it; under two, about 5 MB, which is given whole.
TEST(Engine, AReportPastItsMostIsStoppedThere) {
  // One pass over the names is 20 × 65,536 = 1,310,720 bytes, so the size of a report depends
  // mainly on how often each discipline prints a name. The fourth field is the priority that
  // `prio` uses.
  std::string twenty = "20\n";
  for (int i = 0; i < 20; ++i) {
    twenty += std::string(65536, static_cast<char>('a' + i)) + " " +
              std::to_string(i) + " 3 0\n";
  }
  struct Case {
    const char* disciplines;
    bool tooLong;
  } const cases[] = {{"--disciplines=all", true},
                     {"--disciplines=fcfs,prio", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disciplines);
    JsonValue v;
    std::string error;
    ASSERT_TRUE(parseJson(
        answerRequest(request("report", {twenty, c.disciplines})), v, error))
        << error;
    EXPECT_EQ(v["reportTooLong"].boolean, c.tooLong);
    // Past the limit the report is empty rather than cut short, so a caller tells the cases apart
    // by the flag and does not receive part of a report.
    EXPECT_EQ(v["report"].text.empty(), c.tooLong);
    EXPECT_LE(v["report"].text.size(), MOST_REPORT_BYTES);
    // The document comes back in both cases: dropping the report does not drop the results.
    ASSERT_EQ(v["documents"].items.size(), 1u);
  }
}

TEST(Engine, JudgesEachCellAsTheFieldItIs) {
  // One byte more than the longest name taken; the table below has the 65,536-byte name on the
  // accepted side.
  const std::string longName(65537, 'n');
  // `name` is the process's name and `text` the content of the cell, which are the same thing when
  // the field is the name. A message quotes at most 32 characters of a cell: `1 2 3` up to `14` is
  // exactly 32, then the ellipsis. A cell that is blank or holds only spaces and tabs asks to be
  // filled in instead.
  struct Case {
    int32_t k;
    const char* field;
    std::string name;
    std::string text;
    std::string message;  // empty: taken
  } cases[] = {
      {2, "service", "B", "x6",
       "输入有误：第2个进程的服务时间需要一个整数，读到的是“x6”，请重新输入。"},
      {1, "service", "A", " 7 ", ""},
      {1, "service", "A", "-3", ""},  // the table's to refuse
      {1, "service", "A", "3 1 Z 0 5",
       "第1个进程的服务时间只能填一个整数，读到的是“3 1 Z 0 5”。"},
      {1, "arrival", "A", "0\t1",
       "第1个进程的到达时间只能填一个整数，读到的是“0\\x091”。"},
      {4, "priority", "D", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",
       "第4个进程的优先级只能填一个整数，读到的是“1 2 3 4 5 6 7 8 9 10 11 12 "
       "13 14…”。"},
      {7, "arrival", "G", "2147483648",
       "输入有误：第7个进程的到达时间超出范围（-"
       "2147483648到2147483647），读到的是"
       "“2147483648”，请重新输入。"},
      // A full-width digit in the name asks for half-width ones, as the
      // console does.
      {1, "arrival", "\xEF\xBC\x91", "x",
       "输入有误：第1个进程的到达时间需要一个整数，读到的是“x”，请改用半角数字"
       "和空格后重新输入。"},
      {3, "priority", "C", "", "请填写第3个进程的优先级。"},
      {3, "name", "", " \t", "请填写第3个进程的进程名。"},
      {1, "name", "A 0 3 1 B", "A 0 3 1 B", "进程名不能含空格或控制字符。"},
      {1, "name", "A\tB", "A\tB", "进程名不能含空格或控制字符。"},
      {1, "name", std::string("A\0B", 3), std::string("A\0B", 3),
       "进程名不能含空格或控制字符。"},
      {1, "name", "A\x7F", "A\x7F", "进程名不能含空格或控制字符。"},
      {1, "name", "A\xED\xA0\x80", "A\xED\xA0\x80",  // a lone surrogate
       "进程名不能含空格或控制字符。"},
      {1, "name", "进程\xE3\x80\x80一", "进程\xE3\x80\x80一",
       ""},  // U+3000 kept
      {1, "name", std::string(65536, 'n'), std::string(65536, 'n'), ""},
      {5, "name", longName, longName,
       "进程名过长：第5个进程的名字超过65536字节，请重新输入。"},
  };
  const ConsoleSetting before = currentConsole();
  for (const Case& c : cases) {
    // Cut to 40 bytes, as some cells hold more than 65,000 and would swamp a failure's output.
    SCOPED_TRACE(std::string(c.field) + " " + c.text.substr(0, 40));
    const std::vector<EngineRefusal> r =
        judgeCell(c.k, c.field, c.name, c.text);
    if (c.message.empty()) {
      // `r[0]` is evaluated only when the expectation fails, which is when there is a refusal to
      // show.
      EXPECT_TRUE(r.empty()) << r[0].message;
      continue;
    }
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].process, c.k);
    EXPECT_EQ(r[0].field, c.field);
    EXPECT_EQ(r[0].message, c.message);
    // The same through the page's request.
    JsonValue v;
    std::string error;
    // The process and the field belong to the question, and the name and the text travel as sized
    // parts, so cells with spaces, tabs or a zero byte arrive unchanged.
    ASSERT_TRUE(parseJson(
        answerRequest(request("cell " + std::to_string(c.k) + " " + c.field,
                              {c.name, c.text})),
        v, error))
        << error;
    EXPECT_EQ(v["refusals"][0]["message"].text, c.message);
  }
  // Judging a cell must leave the console's error stream as it was, as a run does.
  EXPECT_EQ(currentConsole().err, before.err);
}

TEST(Engine, JudgesTheTableAsAWhole) {
  // The table is flat, with four strings to a process: name, arrival, service and priority. B and
  // C both have a negative service and both are reported, so judging goes on past the first bad
  // row.
  const std::vector<EngineRefusal> r = judgeTable(
      {"A", "0", "3", "0", "B", "1", "-2", "0", "C", "2", "-1", "0"});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].process, 2);
  EXPECT_EQ(r[0].field, "service");
  EXPECT_EQ(r[0].message,
            "服务时间不能为负数：第2个进程“B”的服务时间是-2，请重新输入。");
  EXPECT_EQ(r[1].process, 3);
  // Each number is in range by itself, but 2147483647 + 1 is past the largest 32-bit integer. The
  // refusal belongs to no single cell, so it has process 0, which no row uses as rows count from
  // 1, and the field `table`.
  const std::vector<EngineRefusal> bound =
      judgeTable({"A", "2147483647", "1", "0"});
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].process, 0);
  EXPECT_EQ(bound[0].field, "table");
  EXPECT_TRUE(judgeTable({"A", "0", "3", "0", "B", "2", "6", "0"}).empty());
}

TEST(Engine, ARequestOfAnyOtherFormIsAnsweredAsSuch) {
  const std::string refused = "{\"error\":\"request\"}";
  // These cover an empty request, a header without its newline, sizes larger than the bytes that
  // follow, missing parts, process 0, an unknown field, bytes left over after the header, a table
  // whose parts are not a multiple of four, and an unknown question.
  for (const std::string& r :
       {std::string(), std::string("run"), std::string("run 5\nabc"),
        std::string("run\n"), std::string("cell 0 name 1 1\nab"),
        std::string("cell 1 bogus 0 0\n"), std::string("cell 1 name 1\na"),
        std::string("texts\nx"), std::string("table 1 1 1\nabc"),
        std::string("run 99999999999\n"), std::string("trap\n")}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(answerRequest(r), refused);
  }
  JsonValue v;
  std::string error;
  // `texts` takes no parts, so its header line is the whole request; the same header with one byte
  // after it is refused above.
  ASSERT_TRUE(parseJson(answerRequest("texts\n"), v, error)) << error;
  EXPECT_EQ(v["mostProcesses"].number, MAX_PROCESSES);
  EXPECT_EQ(v["fields"]["service"].text, "服务时间");
  EXPECT_EQ(v["headings"]["results"][0].text, "进程");
  EXPECT_EQ(v["headings"]["results"][3].text, "开始");
  EXPECT_EQ(v["headings"]["comparison"][0].text, "调度算法");
  EXPECT_EQ(v["headings"]["comparison"][4].text, "平均响应");
  EXPECT_EQ(v["messages"]["failed"].text,
            "计算失败，结果已清除；请修改输入后重试。");
  EXPECT_EQ(v["messages"]["trace"].text, "调度过程");
  EXPECT_EQ(v["messages"]["stepOn"].text, "下一步");
}

// The page's reproductions, natively and under the sanitizers: a line of
// 1,400,000 bytes is refused as the console refuses it, and 20 rows of
// 65,536-byte names are answered.
TEST(Engine, ALongLineAndLongNamesAreAnswered) {
  // The long run of x stands where the third process's name belongs, so it is refused as a name
  // that is too long. The input ends there with two of three processes read, which is why no
  // document follows and the status is 1.
  const std::string line =
      "3\nA 0 3\nB 2 6\n" + std::string(1400000, 'x') + " 4 4\n";
  JsonValue v;
  std::string error;
  ASSERT_TRUE(parseJson(answerRequest(request("run", {line})), v, error))
      << error;
  EXPECT_EQ(v["status"].number, 1);
  EXPECT_TRUE(v["documents"].items.empty());
  ASSERT_EQ(v["refusals"].items.size(), 1u);
  EXPECT_EQ(v["refusals"][0]["message"].text,
            "进程名过长：第3个进程的名字超过65536字节，请重新输入。");
  std::string twenty = "20\n";
  for (int i = 0; i < 20; ++i) {
    twenty += std::string(65536, static_cast<char>('a' + i)) + " " +
              std::to_string(i) + " 3\n";
  }
  ASSERT_TRUE(parseJson(answerRequest(request("run", {twenty})), v, error))
      << error;
  EXPECT_EQ(v["status"].number, 0);
  ASSERT_EQ(v["documents"].items.size(), 1u);
  EXPECT_EQ(v["documents"][0]["processes"].items.size(), 20u);
}

// What the console takes, the page takes: 100 names of 65,536 bytes, each
// in the answer once, and cut where it is shown.
TEST(Engine, LongNamesAreInTheAnswerOnce) {
  std::string input = "100\n";
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    // 65,532 letters and four digits make exactly 65,536 bytes, the longest name taken. The
    // letters repeat after 26 names, and the number, which stays at four digits from 1000 to 1099,
    // keeps the names distinct.
    names.push_back(std::string(65532, static_cast<char>('a' + i % 26)) +
                    std::to_string(1000 + i));
    input += names.back() + " " + std::to_string(i * 3) + " 5\n";
  }
  JsonValue v;
  std::string error;
  ASSERT_TRUE(parseJson(answerRequest(request("run", {input})), v, error))
      << error;
  ASSERT_EQ(v["documents"][0]["sections"].items.size(), 5u);
  const std::string json = answerRequest(request("run", {input}));
  for (const std::string& name : {names[0], names[99]}) {
    size_t count = 0;
    // Moving on by one byte rather than by the name's length means overlapping matches would be
    // counted as well.
    for (size_t at = json.find(name); at != std::string::npos;
         at = json.find(name, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 1u);
  }
  // The full name is held once and the `shown` form is cut to 32 characters plus an ellipsis,
  // which keeps the places that display it short.
  EXPECT_EQ(v["documents"][0]["processes"][0]["shown"].text,
            std::string(32, 'a') + "…");
  // Results point to a process by its index from 0, unlike refusals, whose process numbers start
  // at 1. This is how five sections can name a process without repeating its 65,536 bytes.
  EXPECT_EQ(v["documents"][0]["sections"][0]["results"][0]["process"].number,
            0);
}

}  // namespace

TEST(Engine, MarksAnswersAsTheConsoleDoes) {
  struct Case {
    const char* name;
    std::string input;
    std::string answers;
    std::vector<std::string> arguments;
    std::string answer;
  } cases[] = {
      {"the worked example's rrq",
       "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n",
       "rrq\nA 4\nB 17\nC 17\nD 19\nE 15\n",
       {"-d", "rrq"},
       "{\"status\":3,\"documents\":[{\"cycle\":1,\"right\":3,\"total\":5,"
       "\"sections\":[{\"discipline\":\"rrq\",\"title\":\"标准时间片轮转\","
       "\"right\":3,\"total\":5,\"wrong\":[{\"process\":1,\"field\":"
       "\"finish\",\"expected\":18,\"answered\":17},{\"process\":3,\"field\":"
       "\"finish\",\"expected\":20,\"answered\":19}],\"missing\":[],"
       "\"from\":{\"kind\":\"run\",\"time\":16,\"ready\":{\"queue\":[2,1,3]},"
       "\"process\":2,\"length\":1,\"outcome\":\"finish\",\"remaining\":0}}]}],"
       "\"messages\":[],\"lines\":[]}"},
      {"a drawn cycle, all right",
       "",
       "fcfs\nA 2\nB 9\nC 11\nD 12\nE 17\n",
       {"-r", "2026", "-d", "fcfs"},
       "{\"status\":0,\"documents\":[{\"cycle\":1,\"right\":5,\"total\":5,"
       "\"sections\":[{\"discipline\":\"fcfs\",\"title\":\"先来先服务\","
       "\"right\":5,\"total\":5,\"wrong\":[],\"missing\":[],\"from\":null}]}],"
       "\"messages\":[],\"lines\":[]}"},
      {"a problem of the sheet",
       "1\nA 0 1\n",
       "fcfs\nQ 1\n",
       {"-d", "fcfs"},
       "{\"status\":1,\"documents\":[{\"cycle\":1,\"right\":0,\"total\":1,"
       "\"sections\":[{\"discipline\":\"fcfs\",\"title\":\"先来先服务\","
       "\"right\":0,\"total\":1,\"wrong\":[],\"missing\":[0],\"from\":null}]}],"
       "\"messages\":[\"答案文件第2行：题目中没有进程“Q”。\"],\"lines\":[2]}"},
      {"lines the marking cannot read, and a message about no line",
       "1\nA 0 1\n",
       "fcfs\nA abc\n\n# a remark\nA 1 2\n平均 x 1\n",
       {"-d", "fcfs"},
       "{\"status\":1,\"documents\":[{\"cycle\":1,\"right\":0,\"total\":1,"
       "\"sections\":[{\"discipline\":\"fcfs\",\"title\":\"先来先服务\","
       "\"right\":0,\"total\":1,\"wrong\":[],\"missing\":[0],\"from\":null}]}],"
       "\"messages\":[\"答案文件第2行无法识别：“A abc”\","
       "\"答案文件第5行无法识别：“A 1 2”\",\"答案文件第6行无法识别：“平均 x 1”\"],"
       "\"lines\":[2,5,6]}"},
      {"a file is not read",
       "1\nA 0 1\n",
       "",
       {"--check=/etc/passwd"},
       "{\"status\":2,\"documents\":[],\"messages\":[\"--check\"],"
       "\"lines\":[0]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The input and the answers come first and in this order; what follows is taken as options. An
    // empty input still needs its part, as in the drawn cycle.
    std::vector<std::string> parts = {c.input, c.answers};
    parts.insert(parts.end(), c.arguments.begin(), c.arguments.end());
    // Compared as a whole string, so the order of members and the spacing of the JSON are fixed
    // here too.
    EXPECT_EQ(answerRequest(request("check", parts)), c.answer);
  }
}

TEST(Engine, TheHandoutOfAnExerciseInBothForms) {
  JsonValue v;
  std::string error;
  // A worksheet has no input part: all of its parts are options, since the exercise is drawn from
  // the seed.
  ASSERT_TRUE(parseJson(answerRequest(request(
                            "worksheet", {"-r", "314", "--cycles=2", "-d",
                                          "rrq,srtf", "-q", "2"})),
                        v, error))
      << error;
  EXPECT_EQ(v["status"].integer(), 0);
  EXPECT_TRUE(v["messages"].items.empty());
  // Both forms open with the command that draws the same exercise again, its options in the order
  // they were given.
  const std::string line =
      "练习：sched-compare -r 314 --cycles=2 -d rrq,srtf -q 2\n";
  const std::string& text = v["text"].text;
  const std::string& markdown = v["markdown"].text;
  EXPECT_EQ(text.substr(0, line.size()), line);
  EXPECT_EQ(markdown.substr(0, line.size()), line);
  // The second cycle has its own heading, and the disciplines follow the order of `-d`, with the
  // slice shown beside the one that uses it.
  EXPECT_NE(text.find("\n第2题\n# 用标准时间片轮转（q=2）、最短剩余时间优先调度"),
            std::string::npos);
  EXPECT_NE(markdown.find("<div style=\"page-break-after: always\"></div>\n\n"
                          "# 第2题\n"),
            std::string::npos);

  // A refused handout leaves both forms empty and gives its reason in `messages`. An input file is
  // refused with or without a seed, but with a different message: its bare name in one case, a
  // full sentence in the other.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string answer;
  } cases[] = {
      {"no seed", {"-d", "rrq"},
       "{\"status\":2,\"text\":\"\",\"markdown\":\"\",\"messages\":[\"-r\"]}"},
      {"a refused option", {"-r", "1", "-q", "0"},
       "{\"status\":2,\"text\":\"\",\"markdown\":\"\",\"messages\":"
       "[\"时间片必须是1到16个用逗号分隔的整数，每个在1到2147483647之间，"
       "读到的是“0”。\"]}"},
      {"a file", {"in.txt", "-d", "rrq"},
       "{\"status\":2,\"text\":\"\",\"markdown\":\"\",\"messages\":"
       "[\"in.txt\"]}"},
      {"a file with the seed", {"-r", "1", "in.txt"},
       "{\"status\":2,\"text\":\"\",\"markdown\":\"\",\"messages\":"
       "[\"给出 -r 时不读输入，不能同时给出输入文件。\"]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(answerRequest(request("worksheet", c.arguments)), c.answer);
  }
  // The other questions leave the handout to this one.
  ASSERT_TRUE(parseJson(
      answerRequest(request("run", {"1\nA 0 1\n", "-r", "1", "--worksheet"})),
      v, error));
  // The run is refused with status 2 and the message names the option, although the seed beside it
  // is valid.
  EXPECT_EQ(v["status"].integer(), 2);
  EXPECT_EQ(v["messages"][0].text, "--worksheet");
}
