// Answers checked: a file of answers read once, each cycle's share of it
// matched to the cycle's sections and processes, and the marking, which says
// for each section what is right, each wrong field, each missing process and
// the trace line where the student's schedule leaves the right one, as text
// or as one JSON document per cycle.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "explain/explained_cycle.h"

// The file's lines, line feeds and a carriage return before them taken off,
// and for each cycle the indices of its lines, found once, so that marking
// many cycles reads each line once.
struct AnswerSheet {
  std::vector<std::string> lines;
  std::map<int32_t, std::vector<size_t>> linesOfCycle;
};

// The sheet of these bytes, a file's whole contents.
AnswerSheet answerSheetOf(std::string bytes);

// Reads `file` whole; false with the system's reason when it cannot be read.
bool loadAnswerSheet(const std::string& file, AnswerSheet& sheet,
                     std::string& reason);

// What the line states after "练习：" (in either encoding, blanks and one
// "#" allowed before it), the exercise the file answers; false for any
// other line.
bool exerciseStatement(std::string_view line, std::string_view& statement);

// The counts of the cycles marked so far: processes right, processes asked
// for, and those of them not answered.
struct MarkTally {
  int64_t right = 0;
  int64_t total = 0;
  int64_t unanswered = 0;
};

// How a cycle's marking came out, worst last: its status is the program's.
enum class Verdict { right = 0, fileProblem = 1, wrong = 3 };

// Runs the sections of `explain` on the prepared cycle numbered `index`
// (from 1), with nothing of theirs on the report stream, and marks the
// sheet's answers for it: the marking on the report stream, or with `json`
// its document on `out`; each problem of the sheet's lines for this cycle is
// an error line; with the options' tally, its counts are added there.
// fileProblem wins over wrong, which covers anything missing.
Verdict markCycle(const AnswerSheet& sheet, int32_t index,
                  const ExplainOptions& explain, std::ostream& out);

// A weighted turnaround or a mean as answered, rounded half up to two
// decimals as the tables print their figures ("2.5" gives "2.50", "2.666"
// "2.67"); false when it is no decimal number.
bool roundedAnswer(std::string_view answer, std::string& rounded);
