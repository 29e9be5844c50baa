// Handouts and the gradebook, in the built program: the handout's bytes, its
// problems against the report's, the handout filled in from the key and
// marked by the exercise it states alone, the exercise line refused or held
// against the command line, the forgotten option, the printed handout; and
// a class's files marked into one line, row or document each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "tests/csv_reader.h"
#include "tests/json_parser.h"
#include "tests/program_runner.h"

namespace {

std::string utf8(TextId id) { return FIXED_TEXTS[id].utf8; }

// Splits at line feeds and drops them. Blank lines inside the text are kept, so "a\n\nb" gives
// three lines, but a final line feed adds no empty last line, and empty text gives none. A last
// line without its line feed is still returned.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Ends each line with a line feed, so two lists can be compared as one string and a failure prints
// both whole.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// A scratch file holding `bytes`, gone with the test.
class Scratch {
 public:
  // Opened in binary mode so that GBK bytes and line feeds reach the program exactly as given. The
  // object must outlive the run that reads the path, since its destructor deletes the file.
  Scratch(const char* what, const std::string& bytes) : path_(tempPath(what)) {
    FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~Scratch() { std::remove(path_.c_str()); }
  // A copy would hold the same path, and whichever object died first would delete the file under
  // the other.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The first list is taken by value, so the shared EXERCISE stays as it is and calls can be nested.
std::vector<std::string> with(std::vector<std::string> args,
                              const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The finishes of the key, per cycle (from 1) and section, by name.
using Key = std::map<int, std::vector<std::map<std::string, std::string>>>;

// Runs the exercise with -j and reads one JSON document per output line. Sections are appended in
// the order printed, which lets filledIn find a section by its position. Finishes stay text, ready
// to be written into a handout.
Key keyOf(const std::vector<std::string>& exercise) {
  const ProgramRun run = runProgram(with(exercise, {"-j"}), "");
  EXPECT_EQ(run.exitStatus, 0);
  Key key;
  for (const std::string& line : linesOf(run.out)) {
    JsonValue doc;
    std::string error;
    EXPECT_TRUE(parseJson(line, doc, error)) << error;
    auto& sections = key[static_cast<int>(doc["index"].integer())];
    for (const JsonValue& s : doc["sections"].items) {
      sections.emplace_back();
      for (const JsonValue& r : s["results"].items) {
        sections.back()[r["name"].text] = r["finish"].text;
      }
    }
  }
  return key;
}

// The handout, in either encoding, filled in from the key: each line that is
// a name alone gets its finish, but the `wrong`-th such line (from 0) one
// more, and the `blank`-th none.
std::string filledIn(const std::string& handout, const Key& key,
                     int wrong = -1, int blank = -1) {
  // No option tells the encoding. The UTF-8 bytes of this character are looked for, and a handout
  // without them is taken as GBK; the marker and the colon below must then be in the same encoding
  // to match.
  const bool gbk = handout.find("第") == std::string::npos;
  const std::string marker =
      gbk ? FIXED_TEXTS[MARK_CYCLE].gbk : utf8(MARK_CYCLE);
  // The cycle marker up to its placeholder. The cycle number starts right after these bytes, where
  // atoi reads digits and stops at the text that follows.
  const std::string head = marker.substr(0, marker.find("%0"));
  const std::string fullColon = gbk ? "\xA3\xBA" : "：";
  int cycle = 0;
  int section = -1;
  // Counts names through the whole handout and is not reset per cycle or section. In EXERCISE,
  // with five names a section, `wrong` = 7 falls in the first cycle's second section, on its third
  // name, C.
  int named = 0;
  std::string text;
  for (const std::string& line : linesOf(handout)) {
    std::string out = line;
    const size_t colon = line.rfind(fullColon);
    // rfind from position 0 is a prefix test. A new cycle sets the section back to -1, so that its
    // first heading becomes section 0.
    if (line.rfind(head, 0) == 0) {
      cycle = std::atoi(line.c_str() + head.size());
      section = -1;
    } else if (!line.empty() && line[0] != '#' && colon != std::string::npos &&
               colon + fullColon.size() == line.size()) {
      // A section heading ends in the full-width colon. The exercise line has that colon in its
      // middle, and the problem's title ends in one but starts with '#', so neither moves the
      // count.
      ++section;
    } else if (!line.empty() && line[0] >= 'A' && line[0] <= 'Z' &&
               line.find(' ') == std::string::npos && section >= 0) {
      // The lookups by cycle and name use at(), so a name the key lacks throws and fails the test
      // instead of being filled in as empty.
      const std::string& finish = key.at(cycle)[section].at(line);
      // With the default -1 neither branch singles out a name, because the count starts at 0, and
      // every name gets its right finish.
      if (named == wrong) {
        out += " " + std::to_string(std::atoll(finish.c_str()) + 1);
      } else if (named != blank) {
        out += " " + finish;
      }
      ++named;
    }
    text += out + "\n";
  }
  return text;
}

// Three cycles of two disciplines. No -n is given and five processes are drawn, so a cycle asks
// for 10 finishes and the whole exercise for 30, the numbers the tests below expect.
const std::vector<std::string> EXERCISE = {
    "-r", "314", "--cycles=3", "-d", "rrq,srtf", "-q", "2"};

}  // namespace

TEST(Handout, TheWholeHandoutOfAPriorityExercise) {
  const ProgramRun run = runProgram(
      {"-r", "1", "-n", "4", "-d", "prio,rrq", "-q", "2", "--worksheet", "-e",
       "utf-8"},
      "");
  const std::string task =
      "# 用非抢占式优先级、标准时间片轮转（q=2）调度下面的进程，求每个进程的完"
      "成时间、周转时间、带权周转时间、等待时间和响应时间，以及它们的平均值。"
      "\n";
  const std::string problem =
      "# 进程  到达  服务  优先级\n"
      "# A        0     6       5\n"
      "# B        0     6       2\n"
      "# C        0     1       3\n"
      "# D        1     6       4\n";
  // The exercise line repeats the options that shape the problems and leaves out --worksheet and
  // -e, which only say how to print them. The priority column is there because prio is among the
  // disciplines.
  EXPECT_EQ(run.out,
            "练习：sched-compare -r 1 -n 4 -d prio,rrq -q 2\n"
            "\n第1题\n" +
                task + "# 题目（种子 1，第1题）：\n" + problem +
                "\n非抢占式优先级：\nA\nB\nC\nD\n"
                "\n标准时间片轮转（q=2）：\nA\nB\nC\nD\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(Handout, ProblemsAreTheReportsAndTheBlankHandoutIsUnanswered) {
  const ProgramRun handout =
      runProgram(with(EXERCISE, {"--worksheet", "-e", "utf-8"}), "");
  ASSERT_EQ(handout.exitStatus, 0);
  const std::vector<std::string> lines = linesOf(handout.out);
  EXPECT_EQ(lines[0],
            "练习：sched-compare -r 314 --cycles=3 -d rrq,srtf -q 2");
  // The report's problem tables, as the handout's comments hold them.
  const ProgramRun report = runProgram(with(EXERCISE, {"-e", "utf-8"}), "");
  std::string reportTables;
  bool inTable = false;
  for (const std::string& line : linesOf(report.out)) {
    // A table starts at its title and runs until another line with a full-width colon, such as a
    // section heading. The title has that colon too, so it is exempted. The end is tested before
    // the line is added, which keeps the heading out.
    if (line.rfind("题目（种子", 0) == 0) inTable = true;
    if (line.find("：") != std::string::npos && line.rfind("题目", 0) != 0) {
      inTable = false;
    }
    if (inTable) reportTables += "# " + line + "\n";
  }
  std::string handoutTables;
  int tasks = 0;
  for (const std::string& line : lines) {
    // The task sentence is a comment as well, but the report has no counterpart, so it is counted,
    // one per cycle, and kept out of the tables compared.
    if (line.rfind("# 用标准时间片轮转（q=2）、最短剩余时间优先调度下面的进程，",
                   0) == 0) {
      ++tasks;
    } else if (line.rfind("# ", 0) == 0) {
      handoutTables += line + "\n";
    }
  }
  EXPECT_EQ(tasks, 3);
  EXPECT_EQ(handoutTables, reportTables);
  // Two empty strings would also be equal; this makes sure that tables were found at all.
  ASSERT_NE(reportTables, "");

  // Marked as it is, by its own line: every process not answered, and no
  // line of it a problem.
  const Scratch file("handout", handout.out);
  const ProgramRun marked =
      runProgram({"--check=" + file.path(), "-e", "utf-8"}, "");
  EXPECT_EQ(marked.err, "");
  // Status 3 means the file was read and marked but some answer is wrong or missing. Three cycles
  // of two sections with five names give the 30 unanswered lines below.
  EXPECT_EQ(marked.exitStatus, 3);
  const std::vector<std::string> marking = linesOf(marked.out);
  EXPECT_EQ(std::count(marking.begin(), marking.end(), "总计：对 0/10"), 3);
  EXPECT_EQ(std::count(marking.begin(), marking.end(),
                       "标准时间片轮转（q=2）：对 0/5"),
            3);
  EXPECT_EQ(std::count_if(marking.begin(), marking.end(),
                          [](const std::string& l) {
                            return l.find(" 没有作答") != std::string::npos;
                          }),
            30);
}

TEST(Handout, FilledInItIsMarkedByTheExerciseItStates) {
  // One key serves every case, since the handouts differ in encoding but all come from EXERCISE.
  const Key key = keyOf(EXERCISE);
  // The options in `args` may repeat or contradict the file's exercise line. Agreement goes by
  // meaning: -n 5 is accepted though the line does not state it, because five is the number drawn.
  // A contradiction gives status 2, and so does naming an input to read.
  struct Case {
    const char* name;
    std::vector<std::string> args;  // before --check
    std::vector<std::string> handoutArgs;
    int wrong;
    int status;
    std::string err;
  } cases[] = {
      {"alone", {"-e", "utf-8"}, {"-e", "utf-8"}, -1, 0, ""},
      {"in GBK, alone", {"-e", "utf-8"}, {}, -1, 0, ""},
      {"the options typed again", with(EXERCISE, {"-e", "utf-8"}),
       {"-e", "utf-8"}, -1, 0, ""},
      {"some of them, spelled otherwise",
       {"--random=314", "-dRRQ,srtf", "-n", "5", "-e", "utf-8"},
       {"-e", "utf-8"}, -1, 0, ""},
      {"a wrong finish", {"-e", "utf-8"}, {"-e", "utf-8"}, 7, 3, ""},
      {"another seed", {"-r", "315", "-e", "utf-8"}, {"-e", "utf-8"}, -1, 2,
       utf8(EXERCISE_LINE_CONFLICT) + "\n"},
      {"another quantum", {"-q", "3", "-e", "utf-8"}, {"-e", "utf-8"}, -1, 2,
       utf8(EXERCISE_LINE_CONFLICT) + "\n"},
      {"fewer cycles", {"--cycles=2", "-e", "utf-8"}, {"-e", "utf-8"}, -1, 2,
       utf8(EXERCISE_LINE_CONFLICT) + "\n"},
      {"a file to read", {"-e", "utf-8", "-"}, {"-e", "utf-8"}, -1, 2,
       utf8(EXERCISE_LINE_CONFLICT) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun handout =
        runProgram(with(EXERCISE, with({"--worksheet"}, c.handoutArgs)), "");
    const Scratch file("filled", filledIn(handout.out, key, c.wrong));
    const ProgramRun marked =
        runProgram(with(c.args, {"--check=" + file.path()}), "");
    EXPECT_EQ(marked.err, c.err);
    EXPECT_EQ(marked.exitStatus, c.status);
    const std::vector<std::string> lines = linesOf(marked.out);
    if (c.status == 0) {
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "总计：对 10/10"), 3);
    } else if (c.status == 3) {
      // A single finish is off by one, so exactly one of the three cycles drops to 9 of 10.
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "总计：对 9/10"), 1);
    } else {
      // A conflict is found before anything is marked, so no partial marking is printed.
      EXPECT_EQ(marked.out, "");
    }
  }
}

TEST(Handout, TheForgottenOptionIsTheFilesToRemember) {
  const std::vector<std::string> exercise = {"-r", "1", "-n", "4", "-d",
                                             "pprio"};
  const ProgramRun handout =
      runProgram(with(exercise, {"--worksheet", "-e", "utf-8"}), "");
  // The key comes from the full options, -d pprio included, so these answers are right only for
  // that discipline.
  const std::string answers = filledIn(handout.out, keyOf(exercise));
  const Scratch file("pprio", answers);
  // Marked with the seed alone, as a teacher who forgot -d pprio would.
  const ProgramRun marked = runProgram(
      {"-r", "1", "-n", "4", "-e", "utf-8", "--check=" + file.path()}, "");
  // An option left off the command line is no conflict; the discipline comes from the file without
  // a message.
  EXPECT_EQ(marked.err, "");
  EXPECT_EQ(marked.out, "第1题\n抢占式优先级：全对（4/4）\n总计：对 4/4\n");
  EXPECT_EQ(marked.exitStatus, 0);
  // Without its line, the same options draw other problems to mark.
  const Scratch bare("bare", answers.substr(answers.find('\n') + 1));
  const ProgramRun guessed = runProgram(
      {"-r", "1", "-n", "4", "-e", "utf-8", "--check=" + bare.path()}, "");
  EXPECT_NE(guessed.exitStatus, 0);
}

TEST(Handout, AnExerciseLineThatDoesNotParse) {
  struct Case {
    const char* name;
    std::string answers;
    std::string err;
  } cases[] = {
      {"a bad seed", "# 学号 7\n\n练习：sched-compare -r x\nrrq\nA 3\n",
       "答案文件第3行的练习无法识别：“练习：sched-compare -r x”\n"},
      {"a comment, more than an exercise",
       "#练习：sched-compare -r 1 -s\n",
       "答案文件第1行的练习无法识别：“#练习：sched-compare -r 1 -s”\n"},
      {"no seed", "练习：sched-compare -d fcfs\n",
       "答案文件第1行的练习无法识别：“练习：sched-compare -d fcfs”\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scratch file("unparsed", c.answers);
    // Even with the exercise on the command line: the file is in doubt.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"-r", "1"}}) {
      const ProgramRun run =
          runProgram(with(args, {"-e", "utf-8", "--check=" + file.path()}), "");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(run.exitStatus, 1);
    }
  }
}

namespace {

// The tables of a rendered Markdown text, as cmark-gfm writes them: how many.
int renderedTables(const std::string& markdown, bool& rendered) {
  // cmark-gfm may not be installed. `rendered` is then false and the 0 returned says nothing about
  // the text, so the caller must look at the flag before comparing.
  rendered = std::system("command -v cmark-gfm >/dev/null 2>&1") == 0;
  if (!rendered) return 0;
  const Scratch file("handout.md", markdown);
  const std::string html = tempPath("handout.html");
  const std::string command =
      "cmark-gfm -e table '" + file.path() + "' > '" + html + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string text = slurp(html);
  std::remove(html.c_str());
  int tables = 0;
  for (size_t at = 0; (at = text.find("<table>", at)) != std::string::npos;
       ++at) {
    // The loop steps one byte past the start of each match; without that, find would return the
    // same table forever.
    ++tables;
  }
  return tables;
}

}  // namespace

TEST(Handout, InMarkdownADocumentToPrint) {
  const ProgramRun run =
      runProgram(with(EXERCISE, {"--worksheet", "-f", "markdown"}), "");
  ASSERT_EQ(run.exitStatus, 0);
  const std::vector<std::string> lines = linesOf(run.out);
  EXPECT_EQ(lines[0],
            "练习：sched-compare -r 314 --cycles=3 -d rrq,srtf -q 2");
  const std::string pageBreak = "<div style=\"page-break-after: always\"></div>";
  std::vector<std::string> kept;  // headings and page breaks, in order
  for (const std::string& line : lines) {
    // Keeps the headings and breaks in one list, so that the comparison below also fails when a
    // break stands in the wrong place.
    if (line.rfind("#", 0) == 0 || line == pageBreak) kept.push_back(line);
    // Every row of a table has the cells of its headings.
    if (line.rfind("| 进程 | 完成", 0) == 0) {
      EXPECT_EQ(line, "| 进程 | 完成 | 周转 | 带权周转 | 等待 | 响应 |");
    }
    // An empty second cell marks an answer row; the row for A in the problem table has a value
    // there.
    if (line.rfind("| A |  |", 0) == 0) {
      EXPECT_EQ(line, "| A |  |  |  |  |  |");
    }
  }
  std::vector<std::string> expected;
  for (int k = 1; k <= 3; ++k) {
    // Breaks go between cycles and not before the first, so three cycles have two.
    if (k > 1) expected.push_back(pageBreak);
    expected.push_back("# 第" + std::to_string(k) + "题");
    expected.push_back("## 标准时间片轮转（q=2）");
    expected.push_back("## 最短剩余时间优先");
  }
  EXPECT_EQ(joined(kept), joined(expected));
  bool rendered = false;
  const int tables = renderedTables(run.out, rendered);
  if (rendered) {
    // For each cycle, one table with the problem and one to fill in for each of the two
    // disciplines.
    EXPECT_EQ(tables, 3 * 3);
  }
  // In GBK only when asked for.
  const ProgramRun gbk = runProgram(
      with(EXERCISE, {"--worksheet", "-f", "markdown", "-e", "gbk"}), "");
  // Three GBK characters of two bytes each, the same opening that the first line above has in
  // UTF-8. The run above had no -e and still gave UTF-8, while a plain text handout without -e is
  // in GBK.
  EXPECT_EQ(gbk.out.substr(0, 6), "\xc1\xb7\xcf\xb0\xa3\xba");
}

TEST(Gradebook, ThreeFilesInTextCsvAndJson) {
  const Key key = keyOf(EXERCISE);
  const ProgramRun handout =
      runProgram(with(EXERCISE, {"--worksheet", "-e", "utf-8"}), "");
  // The space, comma and quotes in the name make the CSV output quote it and the JSON output
  // escape it; both must read back as the same path.
  const Scratch right("学生 甲,\"1\".txt", filledIn(handout.out, key));
  // One finish wrong and one left blank.
  const Scratch wrong("wrong", filledIn(handout.out, key, 3, 12));
  const std::string missing = tempPath("missing");
  // Answers without an exercise line, and no exercise on the command line either, so there is
  // nothing to mark them by.
  const Scratch bare("bare", "rrq\nA 15\n");
  const std::vector<std::string> files = {right.path(), wrong.path(), missing,
                                          bare.path()};
  struct Row {
    std::string file;
    int right, total, unanswered, problems;
  };
  // The same expectations serve all three formats. A file with a problem counts 0 of 0, so it adds
  // nothing to either number.
  const Row rows[] = {{right.path(), 30, 30, 0, 0},
                      {wrong.path(), 28, 30, 1, 0},
                      {missing, 0, 0, 0, 1},
                      {bare.path(), 0, 0, 0, 1}};

  const ProgramRun text = runProgram(with({"--grade", "-e", "utf-8"}, files), "");
  std::string expected;
  for (const Row& r : rows) {
    expected += r.file + "：对 " + std::to_string(r.right) + "/" +
                std::to_string(r.total) +
                (r.problems ? "（答案文件有问题）" : "") + "\n";
  }
  EXPECT_EQ(text.out, expected);
  EXPECT_EQ(text.err, "");
  // The two files with problems make the status 1, yet the others are still marked and every file
  // keeps its place in the order given. Standard error stays empty because the problem is told in
  // the file's own line.
  EXPECT_EQ(text.exitStatus, 1);

  const ProgramRun csv = runProgram(with({"--grade", "-f", "csv"}, files), "");
  EXPECT_EQ(csv.exitStatus, 1);
  // The CSV starts with a UTF-8 byte order mark, which is cut off before parsing so that it does
  // not become part of the first heading.
  ASSERT_EQ(csv.out.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<CsvRecord> records;
  std::string error;
  ASSERT_TRUE(readCsv(csv.out.substr(3), records, error)) << error;
  // The heading record and one for each of the four files.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0],
            (CsvRecord{"文件", "对", "总数", "没有作答", "有问题"}));
  for (size_t i = 0; i < 4; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(records[i + 1],
              (CsvRecord{r.file, std::to_string(r.right),
                         std::to_string(r.total), std::to_string(r.unanswered),
                         std::to_string(r.problems)}));
  }

  const ProgramRun json = runProgram(with({"--grade", "-j"}, files), "");
  EXPECT_EQ(json.exitStatus, 1);
  const std::vector<std::string> docs = linesOf(json.out);
  // One JSON document per line and per file, with no heading, so document i belongs to row i.
  ASSERT_EQ(docs.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Row& r = rows[i];
    JsonValue doc;
    ASSERT_TRUE(parseJson(docs[i], doc, error)) << error;
    EXPECT_EQ(doc["file"].text, r.file);
    EXPECT_EQ(doc["right"].integer(), r.right);
    EXPECT_EQ(doc["total"].integer(), r.total);
    EXPECT_EQ(doc["unanswered"].integer(), r.unanswered);
    EXPECT_EQ(doc["problems"].integer(), r.problems);
  }

  // Every file marked: status 0, whatever the answers.
  const ProgramRun marked =
      runProgram({"--grade", "-e", "utf-8", right.path(), wrong.path()}, "");
  // Unlike --check, which gives 3 for a wrong or missing answer, --grade reports the answers in
  // its output and keeps the status for files it could not mark.
  EXPECT_EQ(marked.exitStatus, 0);
  // The command line's exercise options hold for every file: one that says
  // otherwise has a problem, one that agrees is marked.
  const ProgramRun held = runProgram(
      {"--grade", "-e", "utf-8", "-r", "314", "-q", "3", right.path()}, "");
  // The quantum contradicts the file's line. With --check that is status 2 and a message; here it
  // is the file's problem, and the status is 1.
  EXPECT_EQ(held.out, right.path() + "：对 0/0（答案文件有问题）\n");
  EXPECT_EQ(held.exitStatus, 1);
  const ProgramRun agreed = runProgram(
      {"--grade", "-e", "utf-8", "-r", "314", "-q", "2", right.path()}, "");
  EXPECT_EQ(agreed.out, right.path() + "：对 30/30\n");
  EXPECT_EQ(agreed.exitStatus, 0);
}

TEST(Gradebook, NamesShownWholeAndEscaped) {
  const ProgramRun handout =
      runProgram({"-r", "2", "-n", "1", "-d", "fcfs", "--worksheet"}, "");
  // Forty letters are more than the 32 bytes at which an unreadable file operand is cut in
  // messages; here the name must appear in full. The escape byte would start a color change on a
  // terminal.
  const std::string name = std::string(40, 'x') + "\x1b" + "[31m";
  const Scratch file(name.c_str(), handout.out);
  const ProgramRun run =
      runProgram({"--grade", "-e", "utf-8", file.path()}, "");
  // The last five bytes of the path are the escape byte and "[31m". In the expected text the
  // escape byte becomes the four characters \x1B and the rest stays as it is.
  const std::string shown =
      file.path().substr(0, file.path().size() - 5) + "\\x1B[31m";
  // A blank handout with one process and one discipline: its one finish is unanswered, and the
  // status is still 0.
  EXPECT_EQ(run.out, shown + "：对 0/1\n");
  EXPECT_EQ(run.exitStatus, 0);
}
