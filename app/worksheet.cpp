/*
 * Turns a seeded exercise into a handout, either a text answer file or a Markdown document. One
 * line stating the exercise comes first; then each cycle is drawn and prepared into the shared
 * process table and rendered from it before the next cycle replaces it. Text goes line by line
 * through the current console writers, while Markdown is built as one UTF-8 string per cycle and
 * converted, if need be, only when written. A failed write surfaces as a StreamFailure, which ends
 * the run with status 1.
 */
#include "app/worksheet.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/exercise.h"
#include "app/exercise_line.h"
#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "explain/gbk_text.h"
#include "explain/markdown_report.h"
#include "explain/problem_table.h"
#include "sched/disciplines.h"

namespace {

// Each section's parameters as its title carries them ("q=2"), and the
// statement of the cycle, whose list of titles views them.
struct Statement {
  std::vector<std::string> parameters;
  // Separators are entries too, so three sections give five parts.
  std::vector<LinePart> titles;
};

Statement statementOf(const SectionList& sections) {
  Statement st;
  st.parameters.reserve(static_cast<size_t>(sections.count));
  for (int32_t s = 0; s < sections.count; ++s) {
    st.parameters.push_back(sectionParameters(sections, s));
  }
  // A second pass, because the titles view the strings: growing the vector after a view was taken
  // could move a short string's characters and leave the view dangling.
  for (int32_t s = 0; s < sections.count; ++s) {
    if (s > 0) st.titles.push_back(LIST_SEPARATOR);
    st.titles.push_back(titled(DISCIPLINES[sections.rows[s]].title,
                               st.parameters[static_cast<size_t>(s)]));
  }
  // Returning moves the vectors at most, which keeps their elements in place; a copied Statement
  // would have titles that still view the original's strings.
  return st;
}

// The part is made from pointers into the statement's titles, so callers keep the statement in a
// local that outlives it.
LinePart taskOf(const Statement& st) {
  return partsRun(st.titles.data(), st.titles.data() + st.titles.size());
}

// The problem's table as comment lines of the answer file.
void printCommentedProblem(uint64_t seed, int32_t index, bool withPriority) {
  const ConsoleSetting was = currentConsole();
  std::ostringstream table;
  {
    // Only the output is redirected; the error stream and both encodings stay as they were. The
    // block ends before the text is read back, so that the commented lines below go to the handout
    // and not into the string.
    const ConsoleScope scope(table, *was.err, was.utf8Out, was.utf8Err);
    // Into the string, whatever a console would have written its texts as.
    setConsoleTextWriters(nullptr, was.textErr);
    printProblemTable(SEEDED_PROBLEM_HEADER, {std::to_string(seed), index},
                      withPriority);
  }
  const std::string text = table.str();
  // Splits at line feeds. For "ab\ncd\n" it prints "# ab", then "# cd", and stops at 6, the size,
  // so the final line feed adds no empty comment. A last line without one ends at the text's size.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    printLine({"# ", std::string_view(text).substr(at, end - at)});
    at = end + 1;
  }
}

// A cycle of the answer file: its marker, its statement and problem as
// comments, then each section's header and a line per process, its name
// alone, which the marking reads as not answered until filled in.
void printTextCycle(const Options& options, int32_t index) {
  const SectionList& sections = options.sections;
  const Statement st = statementOf(sections);
  const LinePart task = taskOf(st);
  printLine({});
  printMessage(MARK_CYCLE, {index});
  printLine({"# ", withSlots(WORKSHEET_TASK, &task, &task + 1)});
  printCommentedProblem(options.exercise.seed, index,
                        usesPriority(sections));
  for (int32_t s = 0; s < sections.count; ++s) {
    const DisciplineEntry& d = DISCIPLINES[sections.rows[s]];
    printLine({});
    const std::string& parameters = st.parameters[static_cast<size_t>(s)];
    // A section without parameters takes its discipline's fixed header; otherwise the header is
    // composed from title and parameters.
    if (parameters.empty()) {
      printHeader(d.header);
    } else {
      printMessage(TITLED_HEADER, {d.title, parameters});
    }
    for (int32_t k = 0; k < processCount; ++k) {
      printLine({inputTable[typedSlots[k]].name});
    }
  }
}

std::string utf8Of(TextId id) { return FIXED_TEXTS[id].utf8; }

// Cells "P1" and "0" become "| P1 | 0 |"; an empty cell still gets its bar, so the column count
// holds.
void appendRow(std::string& doc, const std::vector<std::string>& cells) {
  doc += '|';
  for (const std::string& cell : cells) doc += ' ' + cell + " |";
  doc += '\n';
}

// A table's headings and its delimiter row: names to the left, figures to
// the right.
void appendHeadings(std::string& doc, const std::vector<TextId>& headings) {
  // Three headings give the delimiter row "| --- | ---: | ---: |".
  std::vector<std::string> cells;
  std::string delimiter = "|";
  for (size_t c = 0; c < headings.size(); ++c) {
    cells.push_back(utf8Of(headings[c]));
    delimiter += c == 0 ? " --- |" : " ---: |";
  }
  appendRow(doc, cells);
  doc += delimiter + "\n";
}

// A cycle of the printed handout, in UTF-8.
std::string markdownCycle(const Options& options, int32_t index) {
  const SectionList& sections = options.sections;
  const bool withPriority = usesPriority(sections);
  const Statement st = statementOf(sections);
  const LinePart task = taskOf(st);
  std::string doc;
  // The break precedes every cycle but the first, so no blank page follows the last.
  if (index > 1) doc += "\n<div style=\"page-break-after: always\"></div>\n";
  // The leading line feed leaves a blank line after the break's HTML block, without which Markdown
  // would take the heading as part of that block.
  doc += "\n# " + filledText(MARK_CYCLE, true, {index}) + "\n\n";
  doc += filledText(WORKSHEET_TASK, true, {task}) + "\n\n";
  std::vector<TextId> problem = {HEADING_NAME, HEADING_ARRIVAL,
                                 HEADING_SERVICE};
  if (withPriority) problem.push_back(HEADING_PRIORITY);
  appendHeadings(doc, problem);
  for (int32_t k = 0; k < processCount; ++k) {
    const ProcessRecord& r = inputTable[typedSlots[k]];
    // The service figure is read from the remaining field; runWorksheet runs no discipline between
    // preparing the cycle and this point.
    std::vector<std::string> cells = {markdownName(r.name.view()),
                                      std::to_string(r.arrival),
                                      std::to_string(r.remaining)};
    if (withPriority) cells.push_back(std::to_string(r.priority));
    appendRow(doc, cells);
  }
  const std::vector<TextId> answers = {
      HEADING_NAME,     HEADING_FINISH,  HEADING_TURNAROUND,
      HEADING_WEIGHTED, HEADING_WAITING, HEADING_RESPONSE};
  // One blank per heading after the name: six headings, five blanks.
  const std::vector<std::string> empty(answers.size() - 1, "");
  for (int32_t s = 0; s < sections.count; ++s) {
    doc += "\n## " + sectionTitleUtf8(sections, s) + "\n\n";
    appendHeadings(doc, answers);
    for (int32_t k = 0; k < processCount; ++k) {
      std::vector<std::string> cells = {
          markdownName(inputTable[typedSlots[k]].name.view())};
      cells.insert(cells.end(), empty.begin(), empty.end());
      appendRow(doc, cells);
    }
    std::vector<std::string> means = {utf8Of(STATISTICS_MEANS)};
    means.insert(means.end(), empty.begin(), empty.end());
    appendRow(doc, means);
  }
  return doc;
}

void writeDocument(std::ostream& out, const std::string& doc, bool utf8) {
  const std::string bytes = utf8 ? doc : utf8AsGbk(doc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the check brings out an error that buffering would otherwise hide until later.
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

}  // namespace

int runWorksheet(std::ostream& out, std::ostream& err, bool utf8Out,
                 bool utf8Err, const Options& options) {
  const ConsoleScope scope(out, err, utf8Out, utf8Err);
  schedParameters = options.parameters;
  const ExerciseOptions& exercise = options.exercise;
  const bool markdown = options.format == ReportFormat::markdown;
  const std::string statement =
      "sched-compare " + exerciseArguments(options);
  const bool withPriority = usesPriority(options.sections);
  try {
    if (markdown) {
      writeDocument(out, filledText(EXERCISE_LINE, true, {statement}) + "\n",
                    utf8Out);
    } else {
      printMessage(EXERCISE_LINE, {statement});
    }
    // Declared outside the loop, so the seed is set once and not again for each cycle.
    uint64_t state = exercise.seed;
    for (int32_t index = 1; index <= exercise.cycles; ++index) {
      drawCycle(state, exercise, withPriority);
      prepareCycle();
      if (markdown) {
        writeDocument(out, markdownCycle(options, index), utf8Out);
      } else {
        printTextCycle(options, index);
      }
    }
  } catch (const StreamFailure& failure) {
    // Reporting the failure may fail as well, for instance when both streams are closed; that
    // second failure is swallowed and the status is still 1.
    try {
      printErrorMessage(failure.message, {});
    } catch (const StreamFailure&) {
    }
    return 1;
  }
  return 0;
}
