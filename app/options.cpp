#include "app/options.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/dialogue.h"
#include "core/line_writers.h"
#include "core/token_reader.h"

namespace {

constexpr const char* VERSION_LINE = "sched-compare " SCHED_COMPARE_VERSION;

bool wantsUtf8(Encoding encoding, bool automatic) {
  return encoding == Encoding::automatic ? automatic
                                         : encoding == Encoding::utf8;
}

// The refusals that show the value between quotes, with the message's
// start, which VALUE_TAIL ends.
struct QuotedValue {
  Refusal why;
  TextId start;
};
constexpr QuotedValue QUOTED_VALUES[] = {
    {Refusal::badQuantum, BAD_QUANTUM},
    {Refusal::badLevels, BAD_LEVELS},
    {Refusal::badSeed, BAD_SEED},
    {Refusal::badProcesses, BAD_PROCESSES},
    {Refusal::badMaxArrival, BAD_MAX_ARRIVAL},
    {Refusal::badMaxService, BAD_MAX_SERVICE},
    {Refusal::badMaxPriority, BAD_MAX_PRIORITY},
    {Refusal::badCycles, BAD_CYCLES},
};

const QuotedValue* quotedValue(Refusal why) {
  for (const QuotedValue& q : QUOTED_VALUES) {
    if (q.why == why) return &q;
  }
  return nullptr;
}

void printRefusal(const Options& options) {
  const Refusal why = options.refusal;
  // Shown as input is (see shown), so that the message is one line and
  // nothing reaches a terminal as an escape; where the message does not
  // quote the value, an empty one is written "", so that it can be seen.
  const QuotedValue* const quotedAs = quotedValue(why);
  const bool quoted = quotedAs != nullptr;
  std::vector<LinePart> parts;
  const auto showAfter = [&](TextId before) {
    parts.push_back(before);
    parts.push_back(options.refused.empty() && !quoted
                        ? LinePart("\"\"")
                        : shown(options.refused));
  };
  if (quoted) {
    showAfter(quotedAs->start);
    parts.push_back(VALUE_TAIL);
    printErrorParts(parts);
    return;
  }
  switch (why) {
    case Refusal::unknownArgument:
      showAfter(UNKNOWN_ARGUMENT);
      parts.push_back(UNKNOWN_ARGUMENT_TAIL);
      break;
    case Refusal::unknownDiscipline:
      showAfter(UNKNOWN_DISCIPLINE);
      parts.push_back(AVAILABLE);
      for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
        if (i > 0) parts.push_back(LIST_SEPARATOR);
        parts.push_back(LinePart(DISCIPLINES[i].name));
      }
      parts.push_back(FULL_STOP);
      break;
    case Refusal::duplicateDiscipline:
      showAfter(DUPLICATE_DISCIPLINE);
      parts.push_back(FULL_STOP);
      break;
    case Refusal::needsValue:
      showAfter(OPTION_NEEDS_VALUE);
      parts.push_back(OPTION_NEEDS_VALUE_TAIL);
      break;
    case Refusal::unknownEncoding:
      showAfter(UNKNOWN_ENCODING);
      parts.push_back(UNKNOWN_ENCODING_TAIL);
      break;
    case Refusal::unknownOrder:
      showAfter(UNKNOWN_ORDER);
      parts.push_back(UNKNOWN_ORDER_TAIL);
      break;
    case Refusal::exerciseTooLong:
      parts.push_back(EXERCISE_TOO_LONG);
      break;
    case Refusal::randomWithFile:
      parts.push_back(RANDOM_WITH_FILE);
      break;
    default:
      return;
  }
  printErrorParts(parts);
}

// The error line (status 2), or the usage text or the version (status 1 when
// it could not be written, which is said on the error stream).
int printOnly(const Options& options) {
  if (options.refusal != Refusal::none) {
    try {
      printRefusal(options);
    } catch (const StreamFailure&) {
    }
    return 2;
  }
  try {
    if (options.help) {
      printHeader(HELP);
    } else {
      printLine({VERSION_LINE});
    }
  } catch (const StreamFailure& failure) {
    try {
      printError({failure.message});
    } catch (const StreamFailure&) {
    }
    return 1;
  }
  return 0;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::istream& in,
                   std::ostream& out, std::ostream& err,
                   const ConsoleChoice& console) {
  const Options options = parseOptions(argc, argv);
  const bool utf8Out = wantsUtf8(options.encoding, console.utf8Out);
  const bool utf8Err = wantsUtf8(options.encoding, console.utf8Err);
  if (options.encoding == Encoding::automatic) {
    setConsoleTextWriters(console.textOut, console.textErr);
  }
  if (options.refusal != Refusal::none || options.help || options.version) {
    setConsole(out, err, utf8Out, utf8Err);
    return printOnly(options);
  }
  std::istream files(options.files.empty() ? in.rdbuf()
                                           : &readInputFiles(options.files));
  ExplainOptions explain{options.statistics, options.timeline, options.sections,
                         options.parameters};
  explain.json = options.json;
  explain.trace = options.trace;
  if (options.exercise.on) {
    return runExercise(out, err, utf8Out, utf8Err, explain, options.exercise);
  }
  explain.inputOrder = options.inputOrder;
  return runDialogue(files, out, err, utf8Out, utf8Err, explain);
}
