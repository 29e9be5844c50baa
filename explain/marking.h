// Answers checked: a file of answers read once, each cycle's share of it
// matched to the cycle's sections and processes, and the marking, which says
// for each section what is right, each wrong field, each missing process and
// the trace line where the student's schedule leaves the right one, as text
// or as one JSON document per cycle.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "explain/answer_lines.h"
#include "explain/explained_cycle.h"

// An answer file read a cycle at a time as the run reaches it, so that no
// more of it than a line is ever held: its cycles come in the order of the
// run, each "第K题" after the one before it.
struct AnswerSheet {
  // The first line that states the exercise (see exerciseStatement) before
  // any line that is neither blank nor a comment; number 0 when none does.
  AnswerLine exercise;

  // Where the lines come from, and how far they were read.
  std::string file;  // as named, for a read that fails later on
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> opened;
  std::unique_ptr<AnswerLines> lines;
  AnswerLine ahead;  // read while looking for the exercise, not yet taken
  bool hasAhead = false;
  bool ended = false;
  // The cycle the next lines are under: 1 before any "第K题", else the K of
  // the last one in order, whose line is `marker` (0 for none).
  int32_t cycle = 1;
  int64_t marker = 0;
};

// The sheet of these bytes, a file's whole contents, which must outlive it.
AnswerSheet answerSheetOf(std::string_view bytes);

enum class SheetRead { read, unreadable, device };

// Opens `file` and reads up to the exercise it states: unreadable with the
// system's reason, or a device, which is refused unread, since one such as
// /dev/zero never ends. The rest is read as the cycles are marked.
SheetRead loadAnswerSheet(const std::string& file, AnswerSheet& sheet,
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
// (from 1, each cycle after the one before), with nothing of theirs on the
// report stream, and marks the sheet's answers for it, read from the sheet
// up to the next cycle's "第K题": the marking on the report stream, or with `json`
// its document on `out`; each problem of the sheet's lines for this cycle is
// an error line; with the options' tally, its counts are added there.
// A "第K题" out of order is said, and the lines under it are read for their
// form only. fileProblem wins over wrong, which covers anything missing.
Verdict markCycle(AnswerSheet& sheet, int32_t index,
                  const ExplainOptions& explain, std::ostream& out);

// After the last cycle of a run that had `cycles` of them, the rest of the
// sheet: an error line for each cycle past them, at its first line, and for
// each of its lines that is too long or none of the forms of an answer.
// fileProblem when it said anything.
Verdict markCyclesPastTheRun(AnswerSheet& sheet, int32_t cycles,
                             const SectionList& sections);

// A weighted turnaround or a mean as answered, rounded half up to two
// decimals as the tables print their figures ("2.5" gives "2.50", "2.666"
// "2.67"); false when it is no decimal number.
bool roundedAnswer(std::string_view answer, std::string& rounded);
