/*
 * Grades answer files one at a time: a file is loaded, the exercise it states is marked into a
 * stream that drops everything, and the tally left over becomes one text, CSV or JSON line. A file
 * with a problem still gets its line and the next one follows, while a failed write ends the run
 * with 1.
 */
#include "app/gradebook.h"

#include <ostream>
#include <streambuf>
#include <string>

#include "app/dialogue.h"
#include "app/exercise_line.h"
#include "core/characters.h"
#include "core/line_writers.h"
#include "explain/csv_report.h"
#include "explain/gbk_text.h"
#include "explain/json_report.h"
#include "explain/marking.h"

namespace {

// Where the markings go: only their counts are kept.
class Discard : public std::streambuf {
  // Anything but end-of-file means success here, so the stream over this buffer never goes bad;
  // not_eof also covers c being end-of-file itself.
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Grade {
  // Filled through a pointer while the marking runs, so a file given up before that keeps the
  // tally it started with.
  MarkTally tally;
  bool problems = false;
};

Grade gradeOf(const std::string& file, const Options& commandLine,
              bool utf8Out, bool utf8Err) {
  Grade grade;
  AnswerSheet sheet;
  std::string reason;
  if (loadAnswerSheet(file, sheet, reason) != SheetRead::read) {
    grade.problems = true;
    return grade;
  }
  const StatedExercise stated = statedExercise(sheet);
  if (stated.found != StatedExercise::Found::readable ||
      !agreesWith(commandLine, stated.options)) {
    grade.problems = true;
    return grade;
  }
  const Options& o = stated.options;
  // Sections and parameters come from the sheet; the command line's were only compared with them.
  ExplainOptions explain{false, false, o.sections, o.parameters};
  explain.answers = &sheet;
  explain.tally = &grade.tally;
  Discard discard;
  std::ostream silent(&discard);
  // Nothing of the marking reaches a console by its own writer either.
  const ConsoleScope scope(silent, silent, utf8Out, utf8Err);
  setConsoleTextWriters(nullptr, nullptr);
  grade.problems =
      runExercise(silent, silent, utf8Out, utf8Err, explain, o.exercise) == 1;
  return grade;
}

void writeDocument(std::ostream& out, const std::string& doc, bool utf8) {
  const std::string bytes = utf8 ? doc : utf8AsGbk(doc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushed for each document, so that a failure held back by buffering shows here and not after
  // more files are graded.
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

constexpr const char* CRLF = "\r\n";

}  // namespace

int runGradebook(std::ostream& out, std::ostream& err, bool utf8Out,
                 bool utf8Err, const Options& options) {
  // JSON wins: "-f csv -j" leaves the format at csv but sets json, so csv is false and no header
  // row comes before the documents.
  const bool csv = !options.json && options.format == ReportFormat::csv;
  bool anyProblem = false;
  try {
    if (csv) {
      const ConsoleScope scope(out, err, utf8Out, utf8Err);
      writeDocument(out,
                    std::string(utf8Out ? "\xEF\xBB\xBF" : "") +
                        FIXED_TEXTS[GRADE_CSV_HEADER].utf8 + CRLF,
                    utf8Out);
    }
    for (std::string_view operand : options.files) {
      const std::string file(operand);
      const Grade g = gradeOf(file, options, utf8Out, utf8Err);
      anyProblem = anyProblem || g.problems;
      // Made only after gradeOf has returned, since its own scope had the console text writers set
      // to null.
      const ConsoleScope scope(out, err, utf8Out, utf8Err);
      const MarkTally& t = g.tally;
      if (options.json) {
        std::string doc = "{\"file\":";
        appendJsonString(doc, nameAsUtf8(file));
        doc += ",\"right\":" + std::to_string(t.right) +
               ",\"total\":" + std::to_string(t.total) +
               ",\"unanswered\":" + std::to_string(t.unanswered) +
               ",\"problems\":" + (g.problems ? "1" : "0") + "}\n";
        // JSON stays UTF-8 whatever utf8Out says.
        writeDocument(out, doc, true);
      } else if (csv) {
        writeDocument(out,
                      csvField(csvName(file)) + "," + std::to_string(t.right) +
                          "," + std::to_string(t.total) + "," +
                          std::to_string(t.unanswered) + "," +
                          (g.problems ? "1" : "0") + CRLF,
                      utf8Out);
      } else {
        std::string shownFile;
        appendEscaped(shownFile, file, utf8Out);
        printMessage(g.problems ? GRADE_LINE_PROBLEMS : GRADE_LINE,
                     {shownFile, t.right, t.total});
      }
    }
  } catch (const StreamFailure& failure) {
    const ConsoleScope scope(out, err, utf8Out, utf8Err);
    // The error stream may fail as well; that second failure is swallowed and the result is still
    // 1.
    try {
      printErrorMessage(failure.message, {});
    } catch (const StreamFailure&) {
    }
    return 1;
  }
  return anyProblem ? 1 : 0;
}
