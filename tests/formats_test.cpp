// The built program's documents for other programs and its saved report:
// the CSV read back by an RFC 4180 reader says what the JSON of the same
// input says; the Markdown rendered by cmark-gfm has the cells the JSON
// gives; --quiet prints the problem instead of the prompts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/csv_reader.h"
#include "tests/exact_figures.h"
#include "tests/json_parser.h"
#include "tests/program_runner.h"
#include "tests/rng.h"

namespace {

// Arrival order is also typing order here, and there is no priority column.
const std::string TYPICAL = "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n";
// The UTF-8 byte order mark, expected at the front of the CSV in UTF-8 and absent from it in GBK.
const std::string BOM = "\xEF\xBB\xBF";
// Thirteen columns, ended by CR LF as RFC 4180 has it. The priority column is there even for
// cycles without priorities, whose rows leave it blank.
const std::string HEADER =
    "题号,调度算法,参数,进程,到达,服务,优先级,开始,完成,周转,带权周转,等待,"
    "响应\r\n";

// A cycle as typed: each process's name, and its fields as typed.
struct TypedCycle {
  // Raw bytes, so a GBK name stays GBK here until `utf8Names` converts it.
  std::vector<std::string> names;
  std::string text;
};

// Names a spreadsheet or a table could trip over: commas, quotes, what a
// spreadsheet takes for a formula, Markdown's own characters, UTF-8 and GBK.
const char* const AWKWARD[] = {"a,b",
                               "q\"x\"",
                               "=SUM(A1)",
                               "+1",
                               "-x",
                               "@me",
                               "甲乙",
                               "\xbc\xd7\xd2\xd2",  // 甲乙 in GBK
                               "x|y",
                               "a*b_c",
                               "[1]",
                               "<t>",
                               "&amp;",
                               "`c`",
                               "\\",
                               "P"};

// Arrivals may be negative and services may be 0, so that rows without a weighted turnaround turn
// up too. A fourth field is written only when priorities are asked for.
TypedCycle randomCycle(Rng& rng, bool withPriority) {
  TypedCycle c;
  const int32_t count = rng.in(1, 8);
  c.text = std::to_string(count) + "\n";
  for (int32_t i = 0; i < count; ++i) {
    const char* base = AWKWARD[rng.in(0, std::size(AWKWARD) - 1)];
    // Unique within the cycle, so that rows can be told apart.
    const std::string name = base + std::to_string(i);
    // The name is kept exactly as it goes into the text, as the expected rows are later matched by
    // it.
    c.names.push_back(name);
    c.text += name + " " + std::to_string(rng.in(-3, 12)) + " " +
              std::to_string(rng.chance(15) ? 0 : rng.in(1, 9));
    if (withPriority) c.text += " " + std::to_string(rng.in(-3, 3));
    c.text += "\n";
  }
  return c;
}

// Splits the output into one JSON document per line; a document counts only once its newline has
// been found.
std::vector<JsonValue> documents(const std::string& out) {
  std::vector<JsonValue> docs;
  size_t from = 0;
  for (size_t nl; (nl = out.find('\n', from)) != std::string::npos;
       from = nl + 1) {
    JsonValue v;
    std::string error;
    EXPECT_TRUE(parseJson(out.substr(from, nl - from), v, error)) << error;
    // Added even when parsing failed, so that document d still belongs to cycle d for the callers
    // that index by it.
    docs.push_back(v);
  }
  return docs;
}

std::string joined(const std::vector<JsonValue>& items) {
  std::string text;
  for (const JsonValue& v : items) text += (text.empty() ? "" : ",") + v.text;
  return text;
}

// A weighted turnaround as the tables print it, from the result's integers,
// or `none` where there is no ratio.
std::string weightedFigure(const JsonValue& result, const std::string& none) {
  // Worked out again from the integers, so the program's own rounding is not taken as its proof.
  const int64_t service = result["service"].integer();
  // Each format shows a missing ratio differently: callers pass an empty string for CSV and "-"
  // for Markdown.
  if (service == 0) return none;
  return exactFigure(result["turnaround"].integer(), service);
}

// The results of a section in the order the rows list them: as finished, or
// as typed (by each name's place in `typed`, the names of the cycle as typed,
// which the JSON gives in UTF-8).
std::vector<const JsonValue*> rowsOf(const JsonValue& section, bool inputOrder,
                                     const std::vector<std::string>& typed) {
  // The pointers lead into `section`, so the parsed document must outlive the returned list.
  std::vector<const JsonValue*> rows;
  for (const JsonValue& r : section["results"].items) rows.push_back(&r);
  if (inputOrder) {
    // A name's place is its index in the typed list; one that is not found gets the list's size
    // and sorts last. This works because names are unique within a cycle.
    const auto place = [&typed](const JsonValue* r) {
      return std::find(typed.begin(), typed.end(), r->operator[]("name").text) -
             typed.begin();
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const JsonValue* a, const JsonValue* b) {
                       return place(a) < place(b);
                     });
  }
  return rows;
}

// `text` converted by the C library from `from` to UTF-8; false when it is
// not in `from`.
bool converted(const std::string& text, const char* from, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", from);
  // iconv wants a pointer to a non-const buffer, hence the copy.
  std::string in = text;
  // A two-byte GBK character takes at most three bytes in UTF-8, so three times the input is room
  // enough and the conversion cannot stop for lack of space.
  out.assign(in.size() * 3 + 4, '\0');
  char* src = &in[0];
  char* dst = &out[0];
  size_t srcLeft = in.size();
  size_t dstLeft = out.size();
  // iconv returns size_t(-1) for bytes that do not form a character in `from`, and for a character
  // cut off at the end.
  const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1);
  iconv_close(cd);
  // iconv lowers `dstLeft` by what it writes, so this trims the buffer to the converted bytes;
  // after a failure that is the part before the bad byte.
  out.resize(out.size() - dstLeft);
  return ok;
}

// A name as the JSON gives it: as it is when UTF-8, else read as GBK.
std::string asUtf8(const std::string& name) {
  std::string out;
  // Converting UTF-8 to UTF-8 serves as the validity test. It must come before GBK, since many
  // UTF-8 byte pairs are valid GBK as well and would be misread; the GBK bytes bc d7 fail here
  // because bc cannot start a UTF-8 character.
  if (converted(name, "UTF-8", out)) return name;
  converted(name, "GBK", out);
  return out;
}

std::vector<std::string> utf8Names(const std::vector<std::string>& typed) {
  std::vector<std::string> names;
  for (const std::string& n : typed) names.push_back(asUtf8(n));
  return names;
}

// The CSV rows the JSON documents stand for.
std::vector<CsvRecord> expectedRows(
    const std::vector<JsonValue>& docs, bool inputOrder,
    const std::vector<std::vector<std::string>>& typed) {
  std::vector<CsvRecord> rows;
  for (size_t d = 0; d < docs.size(); ++d) {
    // Relies on document d and `typed[d]` being the same cycle.
    const std::vector<std::string> names = utf8Names(typed[d]);
    for (const JsonValue& s : docs[d]["sections"].items) {
      // Stays empty for a discipline with neither a quantum nor levels. Levels are joined by
      // commas, as in "1,2,3,4", which the CSV has to quote.
      std::string parameters;
      if (!s["quantum"].isNull()) parameters = s["quantum"].text;
      if (!s["levels"].isNull()) parameters = joined(s["levels"].items);
      for (const JsonValue* r : rowsOf(s, inputOrder, names)) {
        const JsonValue& p = *r;
        std::string name = p["name"].text;
        // A name that a spreadsheet would take for a formula is expected behind an apostrophe:
        // "=SUM(A1)0" becomes "'=SUM(A1)0".
        if (std::string("=+-@").find(name[0]) != std::string::npos) {
          name = "'" + name;
        }
        std::string priority;
        // Searched for by key, so that a result without this member leaves the column blank.
        for (const auto& m : p.members) {
          if (m.first == "priority") priority = m.second.text;
        }
        // Fields in the order of HEADER; the first is the cycle's number, counted from 1.
        rows.push_back({std::to_string(d + 1), s["title"].text, parameters,
                        name, p["arrival"].text, p["service"].text, priority,
                        p["start"].text, p["finish"].text, p["turnaround"].text,
                        weightedFigure(p, ""), p["waiting"].text,
                        p["response"].text});
      }
    }
  }
  return rows;
}

// One invocation of the program: its options without a format, and an input that may hold several
// cycles.
struct Round {
  std::vector<std::string> options;
  std::string input;
  std::vector<std::vector<std::string>> typed;  // each cycle's names
  // Must agree with whether `options` holds --order=input, for `rowsOf` sorts by it.
  bool inputOrder;
};

std::vector<Round> rounds() {
  // Two fixed rounds come first: the defaults, and a cycle typed C, A, B whose arrival order is A,
  // B, C, so that input order and arrival order cannot be confused.
  std::vector<Round> all = {{{}, TYPICAL, {{"A", "B", "C", "D", "E"}}, false},
                            {{"--order=input", "-d", "rr,pprio", "-q", "2,1"},
                             "3\nC 2 3 2\nA 0 4 3\nB 1 2 1\n",
                             {{"C", "A", "B"}},
                             true}};
  const char* const lists[] = {"mlfq,sjf,fcfs,rr,frr", "rrq,srtf,hrrn",
                               "prio,fcfs", "pprio,mlfq,rr"};
  // The seed is fixed, so each call gives the same rounds and a failure can be repeated.
  Rng rng{30};
  for (int r = 0; r < 30; ++r) {
    Round round;
    const std::string list = lists[r % 4];
    // "prio" is also found inside "pprio", so both lists with a priority discipline get cycles
    // with priorities.
    const bool priority = list.find("prio") != std::string::npos;
    // The remainders of r vary the settings together: r = 15 takes the fourth list with quanta
    // "3,1", levels "2,5", input order, and the timeline and trace.
    round.options = {"-d", list,
                     "-q", r % 3 == 0 ? "3,1" : "2",
                     "-Q", r % 2 == 0 ? "1,2,3,4" : "2,5"};
    round.inputOrder = r % 2 == 1;
    if (round.inputOrder) round.options.push_back("--order=input");
    // The timeline's fenced block and the trace's list leave the tables be.
    if (r % 5 == 0) round.options.insert(round.options.end(), {"-t", "-x"});
    // One to three cycles go into a single input, and their names are kept cycle by cycle.
    for (int c = rng.in(1, 3); c > 0; --c) {
      const TypedCycle cycle = randomCycle(rng, priority);
      round.input += cycle.text;
      round.typed.push_back(cycle.names);
    }
    all.push_back(round);
  }
  return all;
}

// Takes the options by value, so the round itself stays as it was for the next format.
std::vector<std::string> with(std::vector<std::string> options,
                              std::initializer_list<const char*> more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

}  // namespace

// The same input is run as JSON, as CSV and as CSV in GBK, and the JSON is the source of the
// expected rows. Comparing parsed records rather than text leaves the quoting to the reader.
TEST(Formats, CsvReadBackSaysWhatTheJsonSays) {
  for (const Round& round : rounds()) {
    SCOPED_TRACE(round.input);
    const ProgramRun json =
        runProgram(with(round.options, {"-j"}), round.input);
    const ProgramRun csv =
        runProgram(with(round.options, {"-f", "csv"}), round.input);
    ASSERT_EQ(csv.exitStatus, json.exitStatus) << csv.err;
    EXPECT_EQ(csv.err, json.err);
    // Checked before the mark is cut off; left in place it would become part of the first header
    // field.
    ASSERT_EQ(csv.out.compare(0, BOM.size(), BOM), 0);
    std::vector<CsvRecord> records;
    std::string error;
    ASSERT_TRUE(readCsv(csv.out.substr(BOM.size()), records, error)) << error;
    ASSERT_FALSE(records.empty());
    std::vector<CsvRecord> header;
    ASSERT_TRUE(readCsv(HEADER, header, error));
    EXPECT_EQ(records[0], header[0]);
    const std::vector<CsvRecord> want =
        expectedRows(documents(json.out), round.inputOrder, round.typed);
    // One record more than the rows, for the header. It is an ASSERT because the loop below
    // indexes the records by this count.
    ASSERT_EQ(records.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(records[i + 1], want[i]) << "row " << i + 1;
    }
    // In GBK the same text, without the mark.
    const ProgramRun gbk = runProgram(
        with(round.options, {"-f", "csv", "-e", "gbk"}), round.input);
    // No mark is removed from the GBK output, so the comparison fails if there is one.
    EXPECT_EQ(asUtf8(gbk.out), csv.out.substr(BOM.size()));
  }
}

// The header stands even if nothing was read or the count was refused, but not when a later -j
// overrides CSV: then an empty input gives empty output. In the quoting case the typed quotes
// belong to the name, so they are doubled inside a quoted field.
TEST(Formats, CsvHeaderComesFirstEvenWithoutACycle) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    // Compared byte for byte, including the mark and the CR LF line ends.
    std::string out;
    std::string err;
    int status;
  } const cases[] = {
      {"no input", {"-f", "csv"}, "", BOM + HEADER, "", 0},
      {"a refused count only",
       {"--format=csv", "-e", "utf-8"},
       "0\n",
       BOM + HEADER,
       "进程个数必须是1到100之间的整数，读到的是0，请重新输入。\n",
       1},
      {"the last format wins", {"-f", "csv", "-j"}, "", "", "", 0},
      {"quoted where a field needs it",
       {"-f", "csv", "-d", "mlfq"},
       "1\n\"a,b\" 0 0\n",
       BOM + HEADER +
           "1,多级反馈队列,\"1,2,3,4\",\"\"\"a,b\"\"\",0,0,,0,0,0,,0,0\r\n",
       "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = runProgram(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, c.status);
  }
}

namespace {

// The tables of an HTML text as cmark-gfm writes them: each a list of rows,
// each row its cells' text with the entities read back and every tag but
// <strong> left out (kept as "**" around its text).
using HtmlTable = std::vector<std::vector<std::string>>;

std::string cellText(const std::string& html) {
  std::string text;
  // No step in the loop header: each branch moves `i` past what it has read.
  for (size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const size_t end = html.find('>', i);
      const std::string tag = html.substr(i, end + 1 - i);
      if (tag == "<strong>" || tag == "</strong>") text += "**";
      i = end + 1;
    } else if (html[i] == '&') {
      const size_t end = html.find(';', i);
      const std::string entity = html.substr(i, end + 1 - i);
      // Entities are read back just once, so a name typed as "&amp;", which HTML writes as
      // "&amp;amp;", comes out as typed. An entity not listed here is kept as it stands.
      text += entity == "&amp;"    ? "&"
              : entity == "&lt;"   ? "<"
              : entity == "&gt;"   ? ">"
              : entity == "&quot;" ? "\""
                                   : entity;
      i = end + 1;
    } else {
      text += html[i++];
    }
  }
  return text;
}

// Searches for tags as plain text, which works because a '<' within a cell's text is written as
// "&lt;". The header row is the first row of each table.
std::vector<HtmlTable> tablesOf(const std::string& html) {
  std::vector<HtmlTable> tables;
  for (size_t t = html.find("<table>"); t != std::string::npos;
       t = html.find("<table>", t + 1)) {
    const size_t end = html.find("</table>", t);
    HtmlTable table;
    // A failed search gives npos, which is larger than any position and so ends the loop.
    for (size_t r = html.find("<tr>", t); r < end;
         r = html.find("<tr>", r + 1)) {
      const size_t rowEnd = html.find("</tr>", r);
      std::vector<std::string> row;
      // "<t" matches both th and td; starting four characters on skips the "<tr>" itself.
      for (size_t c = html.find("<t", r + 4); c < rowEnd;
           c = html.find("<t", c + 1)) {
        // The end of the tag is searched for because a cell may carry an alignment attribute.
        const size_t open = html.find('>', c) + 1;
        const size_t close = html.find("</t", open);
        row.push_back(cellText(html.substr(open, close - open)));
        // Moves on to the cell's closing tag, so the next search begins beyond its content.
        c = close;
      }
      table.push_back(row);
    }
    tables.push_back(table);
  }
  return tables;
}

// Where cmark-gfm is not installed, the test says so and is skipped.
bool rendered(const std::string& markdown, std::string& html) {
  if (std::system("command -v cmark-gfm >/dev/null 2>&1") != 0) return false;
  const std::string path = tempPath("markdown");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(markdown.data(), 1, markdown.size(), f);
  std::fclose(f);
  const std::string htmlPath = path + ".html";
  // Tables are an extension of cmark-gfm; without `-e table` the rows would come out as ordinary
  // paragraphs.
  const std::string command =
      "cmark-gfm -e table '" + path + "' > '" + htmlPath + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  html = slurp(htmlPath);
  std::remove(path.c_str());
  std::remove(htmlPath.c_str());
  return true;
}

}  // namespace

// Walks the rendered tables with a single counter, `t`, in document order: for each cycle the
// problem, then one table per section, then the comparison. A table missing or added anywhere
// therefore shifts the rest or fails the final count.
TEST(Formats, MarkdownTablesHaveTheCellsOfTheJson) {
  for (const Round& round : rounds()) {
    SCOPED_TRACE(round.input);
    const ProgramRun json =
        runProgram(with(round.options, {"-j"}), round.input);
    const ProgramRun md =
        runProgram(with(round.options, {"-f", "markdown"}), round.input);
    ASSERT_EQ(md.exitStatus, json.exitStatus);
    std::string html;
    // GTEST_SKIP leaves the whole test, not just this round.
    if (!rendered(md.out, html)) GTEST_SKIP() << "cmark-gfm is not installed";
    const std::vector<HtmlTable> tables = tablesOf(html);
    const std::vector<JsonValue> docs = documents(json.out);
    size_t t = 0;
    for (size_t d = 0; d < docs.size(); ++d) {
      const JsonValue& doc = docs[d];
      const std::vector<std::string> names = utf8Names(round.typed[d]);
      // Whether the cycle has priorities is read from the JSON; it decides the width of the tables
      // below.
      const bool priority =
          !doc["processes"][0].members.empty() &&
          doc["processes"][0].members.back().first == "priority";
      // The problem, as typed.
      ASSERT_LT(t, tables.size());
      const HtmlTable& problem = tables[t++];
      // A header row and one row per process, in the order typed whatever the order option says.
      ASSERT_EQ(problem.size(), names.size() + 1);
      for (size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(problem[k + 1].at(0), names[k]);
        EXPECT_EQ(problem[k + 1].size(), priority ? 4u : 3u);
      }
      std::vector<std::vector<std::string>> means;
      for (const JsonValue& s : doc["sections"].items) {
        ASSERT_LT(t, tables.size());
        const HtmlTable& stats = tables[t++];
        const std::vector<const JsonValue*> rows =
            rowsOf(s, round.inputOrder, names);
        // Two rows more than the results: the header above and the means below.
        ASSERT_EQ(stats.size(), rows.size() + 2) << s["title"].text;
        for (size_t i = 0; i < rows.size(); ++i) {
          const JsonValue& p = *rows[i];
          std::vector<std::string> want = {p["name"].text, p["arrival"].text,
                                           p["service"].text};
          // Priority comes right after service and moves the remaining columns one to the right.
          if (priority) want.push_back(p["priority"].text);
          for (const std::string& f :
               {p["start"].text, p["finish"].text, p["turnaround"].text,
                weightedFigure(p, "-"), p["waiting"].text,
                p["response"].text}) {
            want.push_back(f);
          }
          EXPECT_EQ(stats[i + 1], want) << s["title"].text << " row " << i;
        }
        const std::vector<std::string> last = stats.back();
        ASSERT_EQ(last.size(), priority ? 10u : 9u);
        EXPECT_EQ(last[0], "平均");
        // Counted from the end, so the optional priority column makes no difference: turnaround,
        // weighted turnaround, waiting, response.
        const std::vector<std::string> four(last.end() - 4, last.end());
        means.push_back(four);
        int64_t turnarounds = 0;
        ExactSum ratios;
        for (const JsonValue& p : s["results"].items) {
          turnarounds += p["turnaround"].integer();
          const int64_t service = p["service"].integer();
          // A process with service 0 has no ratio and is left out of the weighted mean, though its
          // turnaround still counts in the plain mean.
          if (service != 0) ratios.add(p["turnaround"].integer(), service);
        }
        EXPECT_EQ(four[0],
                  exactFigure(turnarounds, static_cast<int64_t>(rows.size())));
        EXPECT_EQ(four[1], ratios.meanFigure());
      }
      // The comparison: the means again, the least of each column in bold.
      ASSERT_LT(t, tables.size());
      const HtmlTable& comparison = tables[t++];
      ASSERT_EQ(comparison.size(), means.size() + 1);
      for (int c = 0; c < 4; ++c) {
        // Starts above any figure the tables hold, so that the first real one replaces it.
        double least = 1e300;
        for (const auto& row : means) {
          // "-" stands for a mean that does not exist; it cannot be the least and is not a number
          // for stod.
          if (row[c] != "-") least = std::min(least, std::stod(row[c]));
        }
        for (size_t s = 0; s < means.size(); ++s) {
          const std::string& cell = comparison[s + 1].at(1 + c);
          // Works on the printed figures, so means that agree to two decimals are all in bold.
          // Exact equality holds because both sides are parsed from the same text.
          const bool best =
              means[s][c] != "-" && std::stod(means[s][c]) == least;
          // `cellText` turns a strong element back into asterisks, so bold 4.00 is read as
          // "**4.00**".
          EXPECT_EQ(cell, best ? "**" + means[s][c] + "**" : means[s][c]);
        }
      }
      for (size_t s = 0; s < means.size(); ++s) {
        EXPECT_EQ(comparison[s + 1].at(0), doc["sections"][s]["title"].text);
      }
    }
    // Catches tables beyond those the JSON accounts for.
    EXPECT_EQ(t, tables.size());
  }
}

namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

}  // namespace

// A cycle that mixes encodings, name by name: every block of the report
// shows each name as the tables do, read in its own encoding, and the
// trace's cut falls on a character of that encoding, as a text report in it
// cuts (16 GBK pairs of 丙, 10 UTF-8 丁 of 3 bytes).
TEST(Formats, MarkdownReadsEachNameInItsOwnEncodingInEveryBlock) {
  // 甲 and 丙 in GBK, 乙 and 丁 in UTF-8.
  const std::string typed = "4\n\xbc\xd7 0 3\n乙 1 2\n" +
                            repeated("\xb1\xfb", 17) + " 2 1\n" +
                            repeated("丁", 11) + " 2 1\n";
  // $B stands for 丙 17 times and $b for its cut, 16 times and an ellipsis;
  // $D for 丁 11 times and $d for 10 times and an ellipsis.
  std::string want =
      "# 第1题\n\n| 进程 | 到达 | 服务 |\n| --- | ---: | ---: |\n"
      "| 甲 | 0 | 3 |\n| 乙 | 1 | 2 |\n| $B | 2 | 1 |\n| $D | 2 | 1 |\n\n"
      "## 先来先服务\n\n"
      "| 进程 | 到达 | 服务 | 开始 | 完成 | 周转 | 带权周转 | 等待 | 响应 |\n"
      "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n"
      "| 甲 | 0 | 3 | 0 | 3 | 3 | 1.00 | 0 | 0 |\n"
      "| 乙 | 1 | 2 | 3 | 5 | 4 | 2.00 | 2 | 2 |\n"
      "| $B | 2 | 1 | 5 | 6 | 4 | 4.00 | 3 | 3 |\n"
      "| $D | 2 | 1 | 6 | 7 | 5 | 5.00 | 4 | 4 |\n"
      "| 平均 |  |  |  |  | 4.00 | 3.00 | 2.25 | 2.25 |\n\n"
      "```\n时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
      "|###    | 甲\n| ..##  | 乙\n|  ...# | $B\n|  ....#| $D\n0       7\n"
      "```\n\n"
      "1. 时刻 0：就绪队列 甲；甲 运行 3，完成\n"
      "2. 时刻 3：就绪队列 乙 $b $d；乙 运行 2，完成\n"
      "3. 时刻 5：就绪队列 $b $d；$b 运行 1，完成\n"
      "4. 时刻 6：就绪队列 $d；$d 运行 1，完成\n\n"
      "## 比较\n\n"
      "| 调度算法 | 平均周转 | 平均带权周转 | 平均等待 | 平均响应 |\n"
      "| --- | ---: | ---: | ---: | ---: |\n"
      "| 先来先服务 | **4.00** | **3.00** | **2.25** | **2.25** |\n";
  // Sixteen GBK pairs are 32 bytes and ten 丁 are 30, where an eleventh would make 33; the markers
  // keep these long names from hiding the layout above. Upper case stands for the full name, lower
  // case for the cut one.
  const std::pair<const char*, std::string> spelled[] = {
      {"$B", repeated("丙", 17)},
      {"$b", repeated("丙", 16) + "…"},
      {"$D", repeated("丁", 11)},
      {"$d", repeated("丁", 10) + "…"}};
  for (const auto& [marker, text] : spelled) {
    // Searching from the start each time comes to an end because no replacement text contains a
    // '$'.
    for (size_t at; (at = want.find(marker)) != std::string::npos;) {
      want.replace(at, 2, text);
    }
  }
  const ProgramRun utf8 =
      runProgram({"-f", "markdown", "-t", "-x", "-d", "fcfs"}, typed);
  // The whole document is compared, so blank lines and the order of the blocks count too.
  EXPECT_EQ(utf8.out, want);
  EXPECT_EQ(utf8.exitStatus, 0);
  // In GBK the same document.
  const ProgramRun gbk = runProgram(
      {"-f", "markdown", "-e", "gbk", "-t", "-x", "-d", "fcfs"}, typed);
  std::string read;
  // The conversion must succeed to the end: a name left in UTF-8 or a character cut in half could
  // break it.
  EXPECT_TRUE(converted(gbk.out, "GBK", read));
  EXPECT_EQ(read, want);
}

// The problem keeps the typed order, B before A, while the section below it lists A first. A
// refused count leaves no trace in this output, and the next cycle takes number 2.
TEST(Formats, QuietPrintsTheProblemInsteadOfThePrompts) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // after "-e utf-8"
    std::string input;
    std::string out;
  } const cases[] = {
      {"two cycles, the second numbered 2, a refused one not counted",
       {"--quiet", "-d", "fcfs"},
       "2\nB 1 1\nA 0 2\nx\n1\n甲 0 1\n",
       "题目（第1题）：\n进程  到达  服务\nB        1     1\nA        0     2\n"
       "先来先服务：\nA (0,2)\nB (1,3)\n"
       "题目（第2题）：\n进程  到达  服务\n甲       0     1\n"
       "先来先服务：\n甲 (0,1)\n"},
      {"with priorities and the statistics",
       {"--quiet", "-s", "-d", "prio"},
       "2\nA 0 1 -5\nB 0 1 7\n",
       "题目（第1题）：\n进程  到达  服务  优先级\nA        0     1      -5\n"
       "B        0     1       7\n"
       "非抢占式优先级：\nA (0,1)\nB (0,2)\n统计：\n"
       "进程  到达  服务  优先级  开始  完成  周转  带权周转  等待  响应\n"
       "A        0     1      -5     0     1     1      1.00     0     0\n"
       "B        0     1       7     1     2     2      2.00     1     1\n"
       "平均                                  1.50      1.50  0.50  0.50\n"
       "比较：\n调度算法        平均周转   平均带权周转   平均等待   平均响应\n"
       "非抢占式优先级      1.50*          1.50*      0.50*      0.50*\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The encoding is fixed first, so the expected text does not depend on the environment.
    std::vector<std::string> args = {"-e", "utf-8"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runProgram(args, c.input);
    EXPECT_EQ(run.out, c.out);
  }
  // Nothing changes where no prompt is printed anyway.
  for (const char* format : {"json", "csv", "markdown"}) {
    SCOPED_TRACE(format);
    // These formats print no prompts, so --quiet has nothing to replace and the output must be
    // identical.
    EXPECT_EQ(runProgram({"-f", format, "--quiet"}, TYPICAL).out,
              runProgram({"-f", format}, TYPICAL).out);
  }
  // -j is the same as -f json, and text is what comes without a format option.
  EXPECT_EQ(runProgram({"-f", "json"}, TYPICAL).out,
            runProgram({"-j"}, TYPICAL).out);
  EXPECT_EQ(runProgram({"-f", "text"}, TYPICAL).out,
            runProgram({}, TYPICAL).out);
}

// A bad option stops the program before it prints results, although a valid cycle is waiting on
// its input. The message repeats the value in the case typed, with the surrounding blanks removed.
TEST(Formats, AFormatThereIsNotIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } const cases[] = {
      {"xml",
       {"-e", "utf-8", "-f", "xml"},
       "无法识别的格式：xml。可用的有：text、json、csv、markdown。\n"},
      {"as typed, without the blanks around it",
       {"-e", "utf-8", "--format= XML "},
       "无法识别的格式：XML。可用的有：text、json、csv、markdown。\n"},
      {"no value", {"-e", "utf-8", "-f"}, "选项-f需要一个值。\n"},
      {"--quiet takes none",
       {"-e", "utf-8", "--quiet=yes"},
       "无法识别的参数：--quiet=yes。sched-compare --help 显示用法。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = runProgram(c.args, TYPICAL);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    // Status 2 marks a wrong command line, apart from the 1 given for refused input or output that
    // cannot be written.
    EXPECT_EQ(run.exitStatus, 2);
  }
}

// A document that cannot be written is said once, as the report is.
TEST(Formats, ADocumentThatCannotBeWrittenIsSaid) {
  // The input goes through a file because `startProgram` is given open descriptors for input,
  // output and errors.
  const std::string inPath = tempPath("in");
  FILE* in = std::fopen(inPath.c_str(), "wb");
  std::fputs(TYPICAL.c_str(), in);
  std::fclose(in);
  for (const char* format : {"csv", "markdown"}) {
    SCOPED_TRACE(format);
    const std::string errPath = tempPath("err");
    // On Linux each write to /dev/full fails as if the disk were full, which brings about the
    // error without filling anything.
    const pid_t child = startProgram(
        {"-f", format, "-e", "utf-8"}, open(inPath.c_str(), O_RDONLY),
        open("/dev/full", O_WRONLY),
        open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    EXPECT_EQ(waitForProgram(child), 1);
    // Comparing the whole error file proves that the message appears once only.
    EXPECT_EQ(slurp(errPath), "无法写出结果，程序停止。\n");
    std::remove(errPath.c_str());
  }
  // Removed after the loop, since each format opens the file anew and reads it from the start.
  std::remove(inPath.c_str());
}
