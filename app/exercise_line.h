// The exercise an answer file states, "练习：sched-compare ARGS": its
// arguments written from the options (a handout's first line), and the line
// read back from a file through the option parser and held against the
// exercise options of the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/option_parser.h"

struct AnswerSheet;

// The arguments that define the exercise of `options` (which draws with
// -r), in the order -r, -n, --max-arrival, --max-service, --max-priority,
// --cycles, -d, -q, -Q, each only where it is not the default:
// "-r 314 --cycles=3 -d rrq,srtf -q 2".
std::string exerciseArguments(const Options& options);

// The exercise stated before the first answer of a file, if any.
struct StatedExercise {
  enum class Found { none, readable, unreadable };
  Found found = Found::none;
  int64_t line = 0;       // from 1
  std::string_view text;  // the line, for its error line
  Options options;        // the exercise, when readable
};

// The first line of the sheet, before any line that is neither blank nor a
// comment, that states an exercise: readable when its statement is
// "sched-compare" then arguments (split at blanks, without quoting) that the
// option parser takes, draw with -r and give no other option or operand.
StatedExercise statedExercise(const AnswerSheet& sheet);

// Whether every exercise option that the command line gave has the value
// the file states.
bool agreesWith(const Options& commandLine, const Options& stated);

// The command line's options drawing the stated exercise instead.
void takeStatedExercise(Options& options, const Options& stated);
