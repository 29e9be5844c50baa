// Doing what the command line asks for, as parseOptions reads it: the usage
// text, the version, the error line for what it refused, or the dialogue on
// standard input or the files it names, in the encoding it or the console
// chose.
#pragma once

#include <iosfwd>

struct AnswerSheet;

#include "app/option_parser.h"
#include "core/line_writers.h"

// What the platform found for standard output and standard error: whether
// each wants UTF-8, a console's own writer for the fixed texts (or null),
// and whether each is a terminal, which is shown no control byte from the
// input (core/terminal_sink.h).
struct ConsoleChoice {
  bool utf8Out;
  bool utf8Err;
  ConsoleTextWriter textOut;
  ConsoleTextWriter textErr;
  bool terminalOut;
  bool terminalErr;
};

// Does what the command line asks: the usage text, the version, one error
// line for what it refused (status 2), or the dialogue, reading `in` or,
// when there are file operands, those files (see readInputFiles). An explicit
// encoding wins over the console's choice. Returns the exit status.
// With `answers`, they are marked as the file of --check would be, and no
// answer file is read.
int runCommandLine(int argc, const char* const* argv, std::istream& in,
                   std::ostream& out, std::ostream& err,
                   const ConsoleChoice& console,
                   AnswerSheet* answers = nullptr);
