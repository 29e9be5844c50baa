// The JSON face of the built program: every document parses, says what the
// text report of the same input says, and keeps the dialogue's messages and
// exit status; the prompts and the report are gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "sched/disciplines.h"
#include "tests/cycle_runner.h"
#include "tests/exact_figures.h"
#include "tests/json_parser.h"
#include "tests/program_runner.h"
#include "tests/rng.h"

namespace {

// The count, then a name, an arrival and a service per line. The services sum to 20, so with no
// idle gap the last finish is at 20.
const std::string TYPICAL = "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n";

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string::npos;
       from = nl + 1) {
    out.push_back(text.substr(from, nl - from));
  }
  // A last piece without a line feed still counts as a line, while a text that ends in one adds no
  // empty line.
  if (from < text.size()) out.push_back(text.substr(from));
  return out;
}

// A line's fields: split at spaces and at the full-width colon, which the
// means line has glued to its first figure.
std::vector<std::string> fields(const std::string& line) {
  std::string spaced = line;
  const std::string colon = "\xef\xbc\x9a";
  // Each pass turns the colon's three bytes into one space, so the search ends once no colon is
  // left.
  for (size_t at; (at = spaced.find(colon)) != std::string::npos;)
    spaced.replace(at, colon.size(), " ");
  std::vector<std::string> out;
  size_t at = 0;
  while (at < spaced.size()) {
    while (at < spaced.size() && spaced[at] == ' ') ++at;
    const size_t from = at;
    while (at < spaced.size() && spaced[at] != ' ') ++at;
    // Spaces at the end of the line leave an empty stretch here, which is not a field.
    if (at > from) out.push_back(spaced.substr(from, at - from));
  }
  return out;
}

std::vector<JsonValue> documents(const std::string& out) {
  std::vector<JsonValue> docs;
  for (const std::string& line : lines(out)) {
    JsonValue v;
    std::string error;
    EXPECT_TRUE(parseJson(line, v, error)) << error << "\n" << line;
    // Pushed even after a failed parse, so that positions still match the lines; the failure is
    // already recorded.
    docs.push_back(v);
  }
  return docs;
}

// A figure printed with two decimals (a trailing "*" allowed) against the
// double it was printed from; "-" stands for null.
void expectFigure(const std::string& printed, const JsonValue& value,
                  const std::string& where) {
  std::string f = printed;
  // The star is a mark beside the figure, not part of it, and would otherwise keep "-*" from being
  // read as a dash.
  if (!f.empty() && f.back() == '*') f.pop_back();
  if (f == "-") {
    EXPECT_TRUE(value.isNull()) << where;
    return;
  }
  ASSERT_FALSE(value.isNull()) << where << ": text has " << printed;
  // Half a hundredth for the rounding, plus a relative share for doubles: 2.78 against 2.7833 is
  // off by 0.0033 and passes.
  EXPECT_LE(std::fabs(std::strtod(f.c_str(), nullptr) - value.number),
            0.005 + 1e-9 * std::fabs(value.number))
      << where << ": " << printed << " vs " << value.text;
}

// The last four fields of a line against four values of the document.
void expectLastFour(const std::vector<std::string>& f,
                    const std::vector<const JsonValue*>& values,
                    const std::string& where, bool means) {
  // ASSERT returns from this function on failure, which keeps f.size() - 4 below from wrapping on
  // a short line.
  ASSERT_GE(f.size(), 4u) << where;
  for (size_t i = 0; i < 4; ++i) {
    const std::string& printed = f[f.size() - 4 + i];
    const JsonValue& v = *values[i];
    // In a process row the turnaround, waiting and response are integers and must match digit for
    // digit; the weighted turnaround, index 1, is rounded. In a means row all four are rounded.
    if (!means && i != 1) {
      EXPECT_EQ(printed, v.text) << where;
    } else {
      expectFigure(printed, v, where);
    }
  }
}

// The units a process ran by the runs, and whether the processor was ever
// given to two at once.
void checkRuns(const JsonValue& section, const JsonValue& processes,
               const std::string& where) {
  struct Interval {
    long long from, to;
  };
  std::vector<Interval> all;
  // Indexed by the position in processes, which is the number a run gives as its process.
  std::vector<long long> units(processes.items.size(), 0);
  // LLONG_MAX stands for "no run seen yet", so the first minimum takes whatever start comes.
  std::vector<long long> first(processes.items.size(), LLONG_MAX);
  for (const JsonValue& r : section["runs"].items) {
    const long long p = r["process"].integer();
    // Both bounds are asserted before p is used as an index into units and first.
    ASSERT_GE(p, 0) << where;
    ASSERT_LT(p, static_cast<long long>(processes.items.size())) << where;
    const long long start = r["start"].integer();
    const long long period = r["period"].integer();
    const long long length = r["length"].integer();
    const long long count = r["count"].integer();
    ASSERT_GE(count, 1) << where;
    // An entry is a train of equal stretches: start 2, period 5, length 1 and count 3 cover 2 to
    // 3, 7 to 8 and 12 to 13, and add 3 units.
    units[p] += length * count;
    first[p] = std::min(first[p], start);
    // The expansion stops at 100000 stretches in all, which bounds the memory. The units and first
    // starts above still come from whole entries, so the sums below do not depend on this cap.
    for (long long i = 0; i < count && all.size() < 100000; ++i) {
      // An empty stretch takes no processor time, and sorted after a real one with the same start
      // it would look like an overlap.
      if (length > 0)
        all.push_back({start + i * period, start + i * period + length});
    }
  }
  std::sort(all.begin(), all.end(), [](const Interval& a, const Interval& b) {
    return a.from < b.from;
  });
  // With the stretches sorted by start, comparing neighbours is enough. One may begin at the very
  // time the last ended.
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(all[i - 1].to, all[i].from) << where << ": runs overlap";
  }
  for (const JsonValue& r : section["results"].items) {
    // Results give a name, not a position, so the names in a cycle must be unique for this lookup
    // to find the right units.
    size_t p = 0;
    while (p < processes.items.size() &&
           processes[p]["name"].text != r["name"].text)
      ++p;
    ASSERT_LT(p, processes.items.size()) << where;
    const std::string w = where + " " + r["name"].text;
    // A process that arrives at 2, starts at 3, runs 6 units and finishes at 9 has turnaround 7,
    // waiting 7 - 6 = 1 and response 3 - 2 = 1.
    EXPECT_EQ(r["waiting"].integer(), r["turnaround"].integer() - units[p])
        << w;
    EXPECT_EQ(r["start"].integer(), first[p]) << w;
    EXPECT_EQ(r["response"].integer(), first[p] - r["arrival"].integer()) << w;
    EXPECT_EQ(r["turnaround"].integer(),
              r["finish"].integer() - r["arrival"].integer())
        << w;
  }
}

// Checks each document against the text report of the same input with
// statistics (in UTF-8), section by section.
void checkAgainstText(const std::vector<JsonValue>& docs,
                      const std::string& report, const std::string& where) {
  std::vector<std::string> text;
  for (const std::string& l : lines(report)) {
    // Prompts share the output with the report. One is dropped only as a whole line in UTF-8, so
    // the report must be made with that encoding.
    if (l != FIXED_TEXTS[COUNT_PROMPT].utf8 &&
        l != FIXED_TEXTS[LIST_PROMPT].utf8 &&
        l != FIXED_TEXTS[LIST_PROMPT_PRIORITY].utf8)
      text.push_back(l);
  }
  size_t at = 0;
  // Past the end a marker comes back, so that a short report fails the comparisons instead of
  // indexing outside the vector.
  const auto peek = [&]() -> std::string {
    return at < text.size() ? text[at] : std::string("<end of report>");
  };
  const auto next = [&]() -> std::string {
    const std::string line = peek();
    // Moves on even past the end, so missing lines also show in the final comparison of at with
    // the size.
    ++at;
    return line;
  };
  for (size_t d = 0; d < docs.size(); ++d) {
    const JsonValue& doc = docs[d];
    const std::string w = where + " cycle " + std::to_string(d + 1);
    for (const JsonValue& s : doc["sections"].items) {
      const std::string ws = w + " " + s["discipline"].text;
      ASSERT_EQ(next(), s["title"].text + "\xef\xbc\x9a") << ws;
      const std::vector<JsonValue>& results = s["results"].items;
      ASSERT_EQ(results.size(), doc["processes"].items.size()) << ws;
      for (const JsonValue& r : results) {
        EXPECT_EQ(next(), r["name"].text + " (" + r["arrival"].text + "," +
                              r["finish"].text + ")")
            << ws;
      }
      // rfind from position 0 tests for a prefix and does not look further along the line.
      EXPECT_EQ(next().rfind("\xe7\xbb\x9f\xe8\xae\xa1", 0), 0u) << ws;  // 统计
      // The headings are recognised by their first field not being the first result's name, and
      // the line is consumed only then.
      if (fields(peek()).at(0) != results[0]["name"].text) next();  // headings
      for (const JsonValue& r : results) {
        const std::vector<std::string> f = fields(next());
        ASSERT_FALSE(f.empty()) << ws;
        EXPECT_EQ(f[0], r["name"].text) << ws;
        expectLastFour(
            f,
            {&r["turnaround"], &r["weighted"], &r["waiting"], &r["response"]},
            ws + " " + r["name"].text, false);
        // The last four fields were checked for a row of any width; these positions hold only when
        // the row has exactly nine.
        if (f.size() == 9) {  // with arrival, service, start and finish
          EXPECT_EQ(f[1], r["arrival"].text) << ws;
          EXPECT_EQ(f[2], r["service"].text) << ws;
          EXPECT_EQ(f[3], r["start"].text) << ws;
          EXPECT_EQ(f[4], r["finish"].text) << ws;
        }
      }
      const JsonValue& m = s["means"];
      expectLastFour(
          fields(next()),
          {&m["turnaround"], &m["weighted"], &m["waiting"], &m["response"]},
          ws + " means", true);
      checkRuns(s, doc["processes"], ws);
    }
    // One comparison block closes each cycle, after all its sections, with a row per section in
    // the same order.
    EXPECT_EQ(next().rfind("\xe6\xaf\x94\xe8\xbe\x83", 0), 0u) << w;  // 比较
    if (fields(peek()).at(0) != doc["sections"][0]["title"].text) next();
    for (const JsonValue& s : doc["sections"].items) {
      const JsonValue& m = s["means"];
      const std::vector<std::string> f = fields(next());
      EXPECT_EQ(f.at(0), s["title"].text) << w;
      expectLastFour(
          f, {&m["turnaround"], &m["weighted"], &m["waiting"], &m["response"]},
          w + " comparison " + s["discipline"].text, true);
    }
  }
  // Equality catches both directions: lines the documents do not account for, and lines they
  // expected but the report lacked.
  EXPECT_EQ(at, text.size()) << where << ": text left over";
}

struct Face {
  ProgramRun json;
  ProgramRun text;
};

// Both runs get the same options and input. The text run adds the statistics and UTF-8 that
// checkAgainstText reads; the JSON run gets no encoding option.
Face bothFaces(const std::vector<std::string>& options,
               const std::string& input) {
  std::vector<std::string> json = options;
  json.push_back("-j");
  std::vector<std::string> text = options;
  text.insert(text.end(), {"-s", "-e", "utf-8"});
  return {runProgram(json, input), runProgram(text, input)};
}

TEST(Json, TheTypicalCycle) {
  const Face f = bothFaces({}, TYPICAL);
  EXPECT_EQ(f.json.exitStatus, 0);
  EXPECT_EQ(f.json.err, "");
  const std::vector<JsonValue> docs = documents(f.json.out);
  ASSERT_EQ(docs.size(), 1u);
  checkAgainstText(docs, f.text.out, "typical");
  const JsonValue& doc = docs[0];
  const char* const names[] = {"mlfq", "sjf", "fcfs", "rr", "frr"};
  const char* const titles[] = {"多级反馈队列", "短作业优先", "先来先服务",
                                "传统的时间片轮转", "基于反馈的时间片轮转"};
  ASSERT_EQ(doc["sections"].items.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(doc["sections"][i]["discipline"].text, names[i]);
    EXPECT_EQ(doc["sections"][i]["title"].text, titles[i]);
  }
  const JsonValue& mlfq = doc["sections"][0];
  EXPECT_EQ(mlfq["means"]["turnaround"].text, "11.2");
  // Exact equality on purpose: a value already rounded to 2.78 would pass the comparison with the
  // text but not this one.
  EXPECT_EQ(mlfq["means"]["weighted"].number, 167.0 / 60);
  EXPECT_EQ(mlfq["means"]["weighted"].text, "2.783333333333333");  // shortest
  EXPECT_EQ(mlfq["means"]["response"].text, "0.8");
  // Results need not follow the input order, where B is second. E arrives at 8 with service 2, so
  // a weighted turnaround of 3.5 means a turnaround of 7 and a finish at 15.
  EXPECT_EQ(mlfq["results"][1]["name"].text, "E");
  EXPECT_EQ(mlfq["results"][1]["weighted"].text, "3.5");
  EXPECT_EQ(doc["processes"][1]["name"].text, "B");
  // The key is absent, not null, when no section uses priorities; the lookup then throws.
  EXPECT_THROW(doc["processes"][0]["priority"], std::out_of_range);
  // The options that shape the text have no effect here.
  for (const char* extra : {"-s", "-t", "-st"}) {
    EXPECT_EQ(runProgram({"-j", extra}, TYPICAL).out, f.json.out) << extra;
  }
  // A long name, a shortened one, and -j joined to another short option.
  for (const char* form : {"--json", "--js", "-sj"}) {
    EXPECT_EQ(runProgram({form}, TYPICAL).out, f.json.out) << form;
  }
  // Read from a file operand, the same.
  const std::string path = tempPath("json-input");
  {
    // The file is closed before the program starts, since the bytes may sit in the stdio buffer
    // until then.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(TYPICAL.data(), 1, TYPICAL.size(), file);
    std::fclose(file);
  }
  // Standard input is empty here, so the document can only come from the file.
  EXPECT_EQ(runProgram({"-j", path}, "").out, f.json.out);
  unlink(path.c_str());
}

// Arrivals may be negative, down to -3, and the lines are in no order of arrival. A zero service
// appears only if zeroServices allows it.
std::string randomCycle(Rng& rng, bool zeroServices, int32_t scale) {
  const int32_t count = rng.in(1, 12);
  std::string text = std::to_string(count) + "\n";
  for (int32_t i = 0; i < count; ++i) {
    const int32_t arrival = rng.in(-3, scale);
    const int32_t service =
        zeroServices && rng.chance(30) ? 0 : rng.in(1, scale);
    // The number keeps names unique within a cycle, as checkRuns needs; the prefix mixes ASCII
    // with multibyte names.
    text += (rng.chance(20) ? "进程" : "P") + std::to_string(i + 1) + " " +
            std::to_string(arrival) + " " + std::to_string(service) + "\n";
  }
  return text;
}

TEST(Json, RandomCyclesSayWhatTheTextSays) {
  Rng rng{21};
  for (int round = 0; round < 40; ++round) {
    // Several cycles in one input, one document each.
    std::string input;
    const int cycles = rng.in(1, 3);
    // Even rounds allow zero services. From round 30 on times are large, yet 12 services of
    // 100000000 after an arrival of 100000000 end at 1300000000, still below the 32-bit limit of
    // 2147483647.
    for (int c = 0; c < cycles; ++c)
      input += randomCycle(rng, round % 2 == 0, round < 30 ? 12 : 100000000);
    const Face f = bothFaces({}, input);
    const std::string where = "round " + std::to_string(round);
    EXPECT_EQ(f.json.exitStatus, f.text.exitStatus) << where;
    const std::vector<JsonValue> docs = documents(f.json.out);
    // Asserted, since with a document too few or too many the walk through the report would fail
    // at misleading places.
    ASSERT_EQ(docs.size(), static_cast<size_t>(cycles)) << where;
    checkAgainstText(docs, f.text.out, where + "\n" + input);
  }
}

TEST(Json, SectionsAndSlicesOfTheOptions) {
  // The options that choose the sections and slices shape the document as
  // they shape the text; priorities come with the processes when asked for.
  Rng rng{18};
  for (int round = 0; round < 30; ++round) {
    std::string list;
    bool priorities = false;
    for (const DisciplineEntry& d : DISCIPLINES) {
      if (!rng.chance(40)) continue;
      if (!list.empty()) list += ",";
      list += d.name;
      // One chosen discipline that uses priorities is enough to need the extra column for the
      // whole input.
      priorities |= d.usesPriority;
    }
    // With no discipline drawn, one is picked, so that -d does not get an empty list.
    if (list.empty()) {
      const DisciplineEntry& d = DISCIPLINES[rng.in(0, DISCIPLINE_COUNT - 1)];
      list = d.name;
      priorities = d.usesPriority;
    }
    std::string levels = std::to_string(rng.in(1, 5));
    // The number of further levels is drawn once, in the loop's start, so there are one to four
    // levels in all.
    for (int l = rng.in(0, 3); l > 0; --l)
      levels += "," + std::to_string(rng.in(1, 9));
    const std::vector<std::string> options = {
        "-d", list, "-q", std::to_string(rng.in(1, 6)), "-Q", levels};
    const int32_t count = rng.in(1, 8);
    std::string input = std::to_string(count) + "\n";
    for (int32_t i = 0; i < count; ++i) {
      input += "P" + std::to_string(i + 1) + " " +
               std::to_string(rng.in(0, 10)) + " " +
               std::to_string(rng.in(0, 9));
      // The column must match the choice of sections: the process lines have a fourth field
      // exactly when priorities are in use.
      if (priorities) input += " " + std::to_string(rng.in(-3, 3));
      input += "\n";
    }
    const Face f = bothFaces(options, input);
    const std::string where = "-d " + list + "\n" + input;
    // Unlike the test of messages, this input is meant to be accepted, so any other status stops
    // the test with the error text.
    ASSERT_EQ(f.json.exitStatus, 0) << where << f.json.err;
    const std::vector<JsonValue> docs = documents(f.json.out);
    ASSERT_EQ(docs.size(), 1u) << where;
    checkAgainstText(docs, f.text.out, where);
    const JsonValue& p0 = docs[0]["processes"][0];
    if (priorities) {
      EXPECT_EQ(p0["priority"].kind, JsonValue::Kind::number) << where;
    } else {
      EXPECT_THROW(p0["priority"], std::out_of_range) << where;
    }
  }
}

// The last two fields of a process add up in the case called too late: 2147483647 + 1 is one past
// the largest signed 32-bit integer, and no document is expected.
TEST(Json, MessagesAndStatusAsWithoutIt) {
  struct Case {
    const char* what;
    std::string input;
    size_t documents;
  } const cases[] = {
      {"refused tokens, then a cycle", "x\n0\n2\nA 1 2.5\nB 1 y\n1\nA 0 1\n",
       1},
      {"a negative service", "1\nA 0 -1\n1\nB 0 1\n", 1},
      {"too late", "1\nA 2147483647 1\n", 0},
      {"the list cut short", TYPICAL + "2\nA 0 1\n", 1},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) {
    const ProgramRun json = runProgram({"-j"}, c.input);
    const ProgramRun text = runProgram({}, c.input);
    EXPECT_EQ(json.err, text.err) << c.what;
    EXPECT_EQ(json.exitStatus, text.exitStatus) << c.what;
    // Counting lines, not parsed values, also shows that no prompt or stray text reached standard
    // output.
    EXPECT_EQ(lines(json.out).size(), c.documents) << c.what;
    for (const JsonValue& d : documents(json.out)) {
      EXPECT_EQ(d["sections"].items.size(), 5u) << c.what;
    }
  }
}

TEST(Json, NamesBecomeUtf8Strings) {
  struct Case {
    const char* what;
    // For the stray byte the literal is split in two, because a hexadecimal escape followed
    // directly by B would take that letter as another digit.
    std::string typed;
    // Compared with the raw output, since parsing would hide whether a character was escaped or
    // written as it is.
    std::string json;  // as the document writes it, quotes included
  } const cases[] = {
      {"UTF-8 as it is", "进程甲", "\"进程甲\""},
      {"GBK read in pairs", "\xbd\xf8\xb3\xcc", "\"进程\""},
      {"a stray byte",
       "A\xff"
       "B",
       "\"A\xef\xbf\xbd"
       "B\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"control bytes", "a\x01\x1f\x7f", "\"a\\u0001\\u001f\\u007f\""},
      {"an escape sequence and a C1 control", "X\x1b]2;PWNED\x07\xc2\x9b",
       "\"X\\u001b]2;PWNED\\u0007\\u009b\""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram({"-j"}, "1\n" + c.typed + " 0 1\n");
    // The opening brace and the comma pin the whole string: the name must be the first key, with
    // nothing before or after it.
    EXPECT_NE(run.out.find("{\"name\":" + c.json + ","), std::string::npos)
        << c.what << ": " << run.out;
    documents(run.out);  // parses
  }
}

TEST(Json, AFailedWriteIsReported) {
  // On Linux, writes to this device fail with "no space left", which stands in for a full disk.
  const int devFull = open("/dev/full", O_WRONLY);
  ASSERT_GE(devFull, 0);
  int toProgram[2];
  ASSERT_EQ(pipe(toProgram), 0);
  const std::string errPath = tempPath("json-err");
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t child = startProgram({"-j"}, toProgram[0], devFull, err);
  // The 32 bytes fit in the pipe's buffer, so this write does not wait for the program to read.
  ASSERT_EQ(write(toProgram[1], TYPICAL.data(), TYPICAL.size()),
            static_cast<ssize_t>(TYPICAL.size()));
  // Closing the write end gives the program its end of input; while it stays open, a program
  // waiting for another cycle would not finish.
  close(toProgram[1]);
  EXPECT_EQ(waitForProgram(child), 1);
  // GBK is expected because no encoding option was given, and the file must hold this one line and
  // nothing else.
  EXPECT_EQ(slurp(errPath), std::string(FIXED_TEXTS[WRITE_FAILED].gbk) + "\n");
  unlink(errPath.c_str());
}

TEST(Json, LargeTimesStaySmall) {
  // 100 processes at times near 10^9: the document holds trains, not units.
  std::string input = "100\n";
  // Arrivals run from 0 to 99000 and each service is about 10000000, so the 100 services sum to
  // just over 1000000000 units.
  for (int i = 0; i < 100; ++i) {
    input += "P" + std::to_string(i) + " " + std::to_string(i * 1000) + " " +
             std::to_string(10000000 + i) + "\n";
  }
  const ProgramRun run = runProgram({"-j"}, input);
  EXPECT_EQ(run.exitStatus, 0);
  // A record for each unit run would pass this bound many times over.
  EXPECT_LT(run.out.size(), 8000000u);
  const std::vector<JsonValue> docs = documents(run.out);
  ASSERT_EQ(docs.size(), 1u);
  // No text report is made here; the runs are held against the results of the same document.
  for (const JsonValue& s : docs[0]["sections"].items)
    checkRuns(s, docs[0]["processes"], s["discipline"].text);
}

// A trace entry of the document written as the text writes its line, from
// the rules of the line forms; names are short here, never cut.
std::string traceText(const JsonValue& e, const JsonValue& processes) {
  // The trace refers to processes by their position in the document, while the text writes names.
  auto name = [&](const JsonValue& i) {
    return processes[static_cast<size_t>(i.integer())]["name"].text;
  };
  auto num = [](const JsonValue& v) { return v.text; };
  const std::string kind = e["kind"].text;
  std::string line = "时刻 " + num(e["time"]);
  // A plain run gives its start and length; the other kinds cover a span and give its end.
  if (kind != "run") line += " 至 " + num(e["until"]);
  line += "：";
  // Returned before "ready" is read, as the idle line has no ready part to show.
  if (kind == "idle") return line + "处理器空闲";
  const JsonValue& r = e["ready"];
  // The first key tells which of three forms the ready set has: one queue, queues by level, or
  // candidates with a key. It relies on members keeping the document's order.
  if (r.members[0].first == "queue") {
    line += "就绪队列";
    for (const JsonValue& i : r["queue"].items) line += " " + name(i);
  } else if (r.members[0].first == "levels") {
    bool first = true;
    for (size_t k = 0; k < r["levels"].items.size(); ++k) {
      const JsonValue& level = r["levels"][k];
      // An empty level is left out but keeps its number: with the first level empty, the second is
      // still written as 2.
      if (level.items.empty()) continue;
      if (!first) line += "，";
      first = false;
      line += "第" + std::to_string(k + 1) + "级";
      for (const JsonValue& i : level.items) line += " " + name(i);
    }
  } else {
    const std::string key = r["key"].text;
    line += key == "service"     ? "就绪（服务时间）"
            : key == "remaining" ? "就绪（剩余时间）"
            : key == "ratio"     ? "就绪（响应比）"
                                 : "就绪（优先级）";
    bool first = true;
    for (const JsonValue& c : r["candidates"].items) {
      if (!first) line += "，";
      first = false;
      // A candidate is a pair: the process position, then its key value, which for the ratio is
      // itself a pair.
      line += name(c[0]);
      if (key != "ratio") {
        line += " " + num(c[1]);
        continue;
      }
      const long long w = c[1][0].integer();
      const long long sv = c[1][1].integer();
      line += " (" + std::to_string(w) + "+" + std::to_string(sv) + ")/" +
              std::to_string(sv);
      // The ratio is written out as a sum: 3 and 2 give (3+2)/2 and then the figure for 5 over 2.
      // With a service of 0 there is no quotient, so the line stops at the fraction.
      if (sv != 0) line += "=" + exactFigure(w + sv, sv);
    }
  }
  line += "；";
  // A batch of rounds names no single process, so it ends here, before the fields that only a run
  // has.
  if (kind == "rounds") {
    return line + "依次各运行 " + num(e["length"]) + "，共 " +
           num(e["rounds"]) + " 轮";
  }
  line += name(e["process"]) + " 运行 " + num(e["length"]) + "，";
  const std::string outcome = e["outcome"].text;
  if (outcome == "finish") {
    // The text of a finished run shows no remainder, so the zero is checked here or it would go
    // unnoticed.
    EXPECT_EQ(e["remaining"].integer(), 0);
    return line + "完成";
  }
  line += "剩余 " + num(e["remaining"]);
  // At most one of these applies; with another outcome the line ends at the remaining time.
  if (outcome == "requeue") line += "，回到队尾";
  if (outcome == "demote") line += "，降到第" + num(e["level"]) + "级";
  if (outcome == "bottom") line += "，回到第" + num(e["level"]) + "级队尾";
  if (outcome == "preempt") line += "，被 " + name(e["by"]) + " 抢占";
  return line;
}

// With -j -x every document parses and each section's "trace", its last
// key, says line for line what the text's 调度过程 block says, under random
// disciplines, slices and levels.
TEST(Json, TracesSayWhatTheTextSays) {
  Rng rng{22};
  for (int round = 0; round < 60; ++round) {
    std::string input =
        randomCycle(rng, round % 2 == 0, round < 45 ? 12 : 100000000);
    // One discipline per round, so that section 0 is the whole document and the text has a single
    // trace block.
    const DisciplineEntry& d = DISCIPLINES[rng.in(0, DISCIPLINE_COUNT - 1)];
    std::vector<std::string> options = {
        "-d", std::string(d.name),
        "-q", std::to_string(rng.in(1, 4)),
        "-Q", std::to_string(rng.in(1, 3)) + ",2"};
    const bool priority = d.usesPriority;
    if (priority) {
      // A priority after each process's service.
      std::vector<std::string> ls = lines(input);
      // The first line is the count and takes no priority; the loop below starts at the first
      // process.
      input = ls[0] + "\n";
      for (size_t i = 1; i < ls.size(); ++i) {
        input += ls[i] + " " + std::to_string(rng.in(-2, 2)) + "\n";
      }
    }
    const std::string where = "round " + std::to_string(round) + "\n" + input;
    std::vector<std::string> json = options;
    json.insert(json.end(), {"-j", "-x"});
    std::vector<std::string> text = options;
    text.insert(text.end(), {"-x", "-e", "utf-8"});
    const ProgramRun j = runProgram(json, input);
    const ProgramRun t = runProgram(text, input);
    const std::vector<JsonValue> docs = documents(j.out);
    ASSERT_EQ(docs.size(), 1u) << where;
    const JsonValue& section = docs[0]["sections"][0];
    // Members keep the order of the document, so the last one is the last key written.
    EXPECT_EQ(section.members.back().first, "trace") << where;
    std::vector<std::string> want;
    bool in = false;
    for (const std::string& l : lines(t.out)) {
      // The flag opens at the block's title and closes at the first line that is not a trace line,
      // so similar lines elsewhere are not collected.
      if (l == "调度过程：") {
        in = true;
      } else if (in && l.rfind("时刻 ", 0) == 0) {
        want.push_back(l);
      } else {
        in = false;
      }
    }
    std::vector<std::string> got;
    for (const JsonValue& e : section["trace"].items) {
      got.push_back(traceText(e, docs[0]["processes"]));
    }
    // Two empty lists would compare equal, so a changed title or line form would otherwise pass
    // with nothing compared.
    EXPECT_FALSE(want.empty()) << where;
    EXPECT_EQ(got, want) << where;
  }
}

}  // namespace
