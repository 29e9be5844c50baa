// The gradebook of a class: each answer file marked by the exercise it
// states, one line (a CSV row, a JSON document) a file with what it got
// right of what was asked, what it left unanswered and whether it had a
// problem.
#pragma once

#include <iosfwd>

#include "app/option_parser.h"

// Marks each file operand of `options` and writes its line to `out` (text
// in the fixed texts' encoding of `utf8Out`, CSV with -f csv and JSON with
// -j in UTF-8 unless it is false); the markings themselves are not shown.
// A file that cannot be read, states no readable exercise, one that the
// command line's exercise options contradict, or that has a problem in its
// lines, is said to have a problem. Returns 0 when none had, 1 otherwise.
int runGradebook(std::ostream& out, std::ostream& err, bool utf8Out,
                 bool utf8Err, const Options& options);
