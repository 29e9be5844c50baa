/*
 * Turns the options of an exercise into a written argument line and back, so that an answer sheet
 * can say which exercise it answers. Writing leaves out whatever equals a default. Reading splits
 * the statement into words, hands them to the ordinary option parser and accepts the result only
 * if it asks for nothing else. The comparison with the command line has to come before the
 * takeover, which overwrites without checking. Disciplines are written and compared as collapsed
 * rows, so the number of quanta doesn't matter there.
 */
#include "app/exercise_line.h"

#include <algorithm>
#include <vector>

#include "explain/marking.h"

namespace {

// The rows that -d named, in its order: each slice discipline comes once a
// quantum, one after the other.
std::vector<int32_t> namedRows(const SectionList& sections) {
  std::vector<int32_t> rows;
  for (int32_t s = 0; s < sections.count; ++s) {
    // Only neighbours are compared, so the order survives: rows rrq, rrq, srtf from two quanta
    // become rrq, srtf.
    if (rows.empty() || rows.back() != sections.rows[s]) {
      rows.push_back(sections.rows[s]);
    }
  }
  return rows;
}

template <typename Number>
std::string listOf(const Number* begin, const Number* end) {
  std::string list;
  for (const Number* n = begin; n != end; ++n) {
    if (n != begin) list += ',';
    list += std::to_string(*n);
  }
  return list;
}

bool sameLevels(const SchedParameters& a, const SchedParameters& b) {
  // The four-iterator form is false when the counts differ, and array entries past levelCount are
  // ignored.
  return std::equal(a.levels, a.levels + a.levelCount, b.levels,
                    b.levels + b.levelCount);
}

// Nothing but the exercise: a line that also asks for a report, a format or
// a file is not one a handout writes.
bool onlyExercise(const Options& o) {
  const Options d;
  return o.statistics == d.statistics && o.timeline == d.timeline &&
         o.help == d.help && o.version == d.version && o.json == d.json &&
         o.trace == d.trace && o.inputOrder == d.inputOrder &&
         o.quiet == d.quiet && o.format == d.format &&
         o.encoding == d.encoding && o.problem == d.problem &&
         o.check == d.check && o.worksheet == d.worksheet &&
         o.grade == d.grade && o.files.empty();
}

std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    // Skipping a whole run of blanks first means no empty word can arise; trailing blanks end the
    // loop.
    const size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

bool readStatement(std::string_view statement, Options& options) {
  const std::vector<std::string> words = wordsOf(statement);
  if (words.empty() || words[0] != "sched-compare") return false;
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  // The null ends the array as in main's argv and is not counted in the size passed below. The
  // pointers lead into `words`, which must stay unchanged until parsing is over.
  argv.push_back(nullptr);
  options = parseOptions(static_cast<int>(words.size()), argv.data());
  // The views of the operands would outlive the words.
  const bool readable = options.refusal == Refusal::none &&
                        options.exercise.on && onlyExercise(options);
  // Cleared only after onlyExercise has looked at it; any earlier and a line with an operand would
  // pass as readable.
  options.files.clear();
  return readable;
}

}  // namespace

std::string exerciseArguments(const Options& options) {
  const ExerciseOptions& e = options.exercise;
  const ExerciseOptions d;
  // The seed has no default to leave out, so -r is written even for 0.
  std::string args = "-r " + std::to_string(e.seed);
  if (e.processes != d.processes) args += " -n " + std::to_string(e.processes);
  if (e.maxArrival != d.maxArrival) {
    args += " --max-arrival=" + std::to_string(e.maxArrival);
  }
  if (e.maxService != d.maxService) {
    args += " --max-service=" + std::to_string(e.maxService);
  }
  if (e.maxPriority != d.maxPriority) {
    args += " --max-priority=" + std::to_string(e.maxPriority);
  }
  if (e.cycles != d.cycles) args += " --cycles=" + std::to_string(e.cycles);
  const std::vector<int32_t> rows = namedRows(options.sections);
  if (rows != namedRows(SectionList{})) {
    args += " -d ";
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) args += ',';
      // The table's own spelling is used, so a discipline typed as RRQ comes back as rrq.
      args += DISCIPLINES[rows[i]].name;
    }
  }
  const std::vector<int32_t>& q = options.quanta;
  if (q != std::vector<int32_t>{1}) {
    args += " -q " + listOf(q.data(), q.data() + q.size());
  }
  const SchedParameters& p = options.parameters;
  if (!sameLevels(p, SchedParameters{})) {
    args += " -Q " + listOf(p.levels, p.levels + p.levelCount);
  }
  return args;
}

StatedExercise statedExercise(const AnswerSheet& sheet) {
  StatedExercise stated;
  std::string_view statement;
  if (sheet.exercise.number == 0 ||
      !exerciseStatement(sheet.exercise.text, statement)) {
    return stated;
  }
  stated.line = sheet.exercise.number;
  // A view, so the text behind the sheet must outlive the result. Line and text are set for an
  // unreadable statement too.
  stated.text = sheet.exercise.text;
  stated.found = readStatement(statement, stated.options)
                     ? StatedExercise::Found::readable
                     : StatedExercise::Found::unreadable;
  return stated;
}

bool agreesWith(const Options& commandLine, const Options& stated) {
  const ExerciseGiven& given = commandLine.given;
  const ExerciseOptions& c = commandLine.exercise;
  const ExerciseOptions& s = stated.exercise;
  // Each test passes when the option was not given. Going by the given flags rather than by
  // defaults lets an explicit -n 5 clash with a stated -n 6.
  return (!given.seed || c.seed == s.seed) &&
         (!given.processes || c.processes == s.processes) &&
         (!given.maxArrival || c.maxArrival == s.maxArrival) &&
         (!given.maxService || c.maxService == s.maxService) &&
         (!given.maxPriority || c.maxPriority == s.maxPriority) &&
         (!given.cycles || c.cycles == s.cycles) &&
         (!given.disciplines ||
          namedRows(commandLine.sections) == namedRows(stated.sections)) &&
         (!given.quanta || commandLine.quanta == stated.quanta) &&
         (!given.levels ||
          sameLevels(commandLine.parameters, stated.parameters));
}

void takeStatedExercise(Options& options, const Options& stated) {
  // problemOnly lives in the struct replaced next but says what to print, not what to draw, so the
  // command line's value is put back.
  const bool problemOnly = options.exercise.problemOnly;
  options.exercise = stated.exercise;
  options.exercise.problemOnly = problemOnly;
  options.sections = stated.sections;
  options.quanta = stated.quanta;
  options.parameters = stated.parameters;
}
