// The handout of an exercise drawn from a seed: the line that states its
// exercise, then for each cycle its statement (the sections to schedule by
// and what to work out), its problem's table and an empty answer table per
// section; as text an answer file to fill in and mark back, with -f
// markdown a document to print.
#pragma once

#include <iosfwd>

#include "app/option_parser.h"

// Writes the handout of the options' exercise to `out` (text in the fixed
// texts' encoding of `utf8Out`; Markdown in UTF-8 unless it is false),
// error lines to `err`. Returns 0, or 1 when writing failed.
int runWorksheet(std::ostream& out, std::ostream& err, bool utf8Out,
                 bool utf8Err, const Options& options);
