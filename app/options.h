// The command line: the sections of each cycle and the slices of the
// disciplines that have them, the blocks that explain each section, the
// encoding of the fixed texts, and the requests for help or the version.
// Parsed by the conventions of getopt_long (combined short options, unique
// prefixes of long ones, a value attached or in the next argument, "--" ends
// the options), by hand, so that it builds everywhere.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/line_writers.h"
#include "sched/disciplines.h"

enum class Encoding { automatic, utf8, gbk };

// Why the command line was refused; each has its own error line.
enum class Refusal {
  none,
  unknownArgument,
  unknownDiscipline,
  duplicateDiscipline,
  badQuantum,
  badLevels,
  needsValue,
  unknownEncoding,
  unknownOrder
};

struct Options {
  bool statistics = false;
  bool timeline = false;
  bool help = false;
  bool version = false;
  bool json = false;
  bool inputOrder = false;  // --order=input
  Encoding encoding = Encoding::automatic;
  SectionList sections;
  SchedParameters parameters;
  std::vector<int32_t> quanta = {1};  // -q's list, in its order
  // The first thing that was refused, and what its error line shows: the
  // argument, the discipline's name, the value or the option as given.
  Refusal refusal = Refusal::none;
  std::string refused;
  // The file operands, in order, "-" for standard input; none: standard input.
  std::vector<std::string> files;
};

// The sections come out with each slice discipline once per quantum of -q,
// in the list's order, at its place in -d's order.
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
// line for what it refused (status 2), or the dialogue, reading `in` or,
// when there are file operands, those files (see readInputFiles). An explicit
// encoding wins over the console's choice. Returns the exit status.
int runCommandLine(int argc, const char* const* argv, std::istream& in,
                   std::ostream& out, std::ostream& err,
                   const ConsoleChoice& console);
