// The command line: the blocks that explain each section, the encoding of the
// fixed texts, and the requests for help or the version. Parsed by the
// conventions of getopt_long (combined short options, unique prefixes of long
// ones, "--" ends the options), by hand, so that it builds everywhere.
#pragma once

#include <iosfwd>
#include <string>

#include "core/line_writers.h"

enum class Encoding { automatic, utf8, gbk };

struct Options {
  bool statistics = false;
  bool timeline = false;
  bool help = false;
  bool version = false;
  bool json = false;
  Encoding encoding = Encoding::automatic;
  // The first argument that was not understood, as given; empty when all were.
  std::string unknown;
};

Options parseOptions(int argc, const char* const* argv);

// What the platform found for standard output and standard error: whether
// each wants UTF-8, and a console's own writer for the fixed texts (or null).
struct ConsoleChoice {
  bool utf8Out;
  bool utf8Err;
  ConsoleTextWriter textOut;
  ConsoleTextWriter textErr;
};

// Does what the command line asks: the usage text, the version, one error
// line for an argument not understood (status 2), or the dialogue. An
// explicit encoding wins over the console's choice. Returns the exit status.
int runCommandLine(int argc, const char* const* argv, std::istream& in,
                   std::ostream& out, std::ostream& err,
                   const ConsoleChoice& console);
