// What the command line asks for: the sections of each cycle and the slices
// of the disciplines that have them, the blocks that explain each section,
// the encoding of the fixed texts, the requests for help or the version, the
// file operands, or the first thing it refused. Read without any I/O, by the
// conventions of getopt_long (combined short options, unique prefixes of long
// ones, a value attached or in the next argument, "--" ends the options), by
// hand, so that it builds and is tested everywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/exercise.h"
#include "explain/explained_cycle.h"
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
  unknownOrder,
  unknownFormat,
  badSeed,
  badProcesses,
  badMaxArrival,
  badMaxService,
  badMaxPriority,
  badCycles,
  exerciseTooLong,
  randomWithFile,
  problemWithCheck
};

// Which options of the exercise the command line gave, whatever their value,
// so that an answer file's own exercise can be told apart from a default.
struct ExerciseGiven {
  bool seed = false;
  bool processes = false;
  bool maxArrival = false;
  bool maxService = false;
  bool maxPriority = false;
  bool cycles = false;
  bool disciplines = false;
  bool quanta = false;
  bool levels = false;
};

struct Options {
  bool statistics = false;
  bool timeline = false;
  bool help = false;
  bool version = false;
  bool json = false;
  bool trace = false;
  bool inputOrder = false;  // --order=input
  bool quiet = false;
  // -f: text (as without it), json (as -j), csv or markdown; the last wins.
  ReportFormat format = ReportFormat::text;
  Encoding encoding = Encoding::automatic;
  // Each slice discipline once per quantum of -q, in the list's order, at
  // its place in -d's order.
  SectionList sections;
  SchedParameters parameters;
  ExerciseOptions exercise;  // -r and the settings of its generator
  bool problem = false;      // --problem: only the drawn input
  bool check = false;        // --check: the answers in checkFile are marked
  std::string checkFile;
  bool worksheet = false;  // --worksheet: with -r, the handout to fill in
  bool grade = false;      // --grade: the file operands are answer files
  ExerciseGiven given;
  std::vector<int32_t> quanta = {1};  // -q's list, in its order
  // The first thing that was refused, and what its error line shows: the
  // argument, the discipline's name, the value or the option as given.
  Refusal refusal = Refusal::none;
  std::string refused;
  // The file operands, in order, "-" for standard input; none: standard input.
  // Views of the arguments, which outlive the run: thousands of long
  // operands are held once, in argv.
  std::vector<std::string_view> files;
};

// Every file the command line names: the operands (input, or --grade's
// answer files), then the values of the options that name one (the answer
// file of --check). Whatever a run may open is here; an option whose value
// is a file adds it.
std::vector<std::string_view> namedFiles(const Options& options);

// argv[1 .. argc - 1], up to and including the first argument refused. The
// encoding is read first, in a pass of its own over the whole line, so that
// a refusal of any other option is written in it. Without a refusal, the
// sections come out as Options says.
Options parseOptions(int argc, const char* const* argv);
