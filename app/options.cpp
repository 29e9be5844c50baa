#include "app/options.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/dialogue.h"
#include "app/exercise_line.h"
#include "app/gradebook.h"
#include "app/help.h"
#include "app/worksheet.h"
#include "core/line_writers.h"
#include "core/terminal_sink.h"
#include "core/token_reader.h"
#include "explain/marking.h"
#include "sched/disciplines.h"

namespace {

constexpr const char* VERSION_LINE = "sched-compare " SCHED_COMPARE_VERSION;

bool wantsUtf8(Encoding encoding, bool automatic) {
  return encoding == Encoding::automatic ? automatic
                                         : encoding == Encoding::utf8;
}

// The refusals of a value that their message quotes, each with its message.
struct QuotedValue {
  Refusal why;
  TextId message;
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
  const QuotedValue* const quoted = quotedValue(why);
  const LinePart value = options.refused.empty() && quoted == nullptr
                             ? LinePart("\"\"")
                             : shown(options.refused);
  if (quoted != nullptr) {
    printErrorMessage(quoted->message, {value});
    return;
  }
  switch (why) {
    case Refusal::unknownArgument:
      printErrorMessage(UNKNOWN_ARGUMENT, {value});
      break;
    case Refusal::unknownDiscipline: {
      std::vector<LinePart> names;
      for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
        if (i > 0) names.push_back(LIST_SEPARATOR);
        names.push_back(LinePart(DISCIPLINES[i].name));
      }
      printErrorMessage(
          UNKNOWN_DISCIPLINE,
          {value, partsRun(names.data(), names.data() + names.size())});
      break;
    }
    case Refusal::duplicateDiscipline:
      printErrorMessage(DUPLICATE_DISCIPLINE, {value});
      break;
    case Refusal::needsValue:
      printErrorMessage(OPTION_NEEDS_VALUE, {value});
      break;
    case Refusal::unknownEncoding:
      printErrorMessage(UNKNOWN_ENCODING, {value});
      break;
    case Refusal::unknownOrder:
      printErrorMessage(UNKNOWN_ORDER, {value});
      break;
    case Refusal::unknownFormat:
      printErrorMessage(UNKNOWN_FORMAT, {value});
      break;
    case Refusal::exerciseTooLong:
      printErrorMessage(EXERCISE_TOO_LONG, {});
      break;
    case Refusal::randomWithFile:
      printErrorMessage(RANDOM_WITH_FILE, {});
      break;
    case Refusal::problemWithCheck:
      printErrorMessage(PROBLEM_WITH_CHECK, {});
      break;
    default:
      return;
  }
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
      printHelp();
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

namespace {

// The slices and levels a run sets for its sections, put back as they were
// when it ends however it ends, so that a run in-process (the page's engine,
// a test) leaves none of its own to the next.
class ParametersKept {
 public:
  ParametersKept() : saved_(schedParameters) {}
  ~ParametersKept() { schedParameters = saved_; }
  ParametersKept(const ParametersKept&) = delete;
  ParametersKept& operator=(const ParametersKept&) = delete;

 private:
  const SchedParameters saved_;
};

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::istream& in,
                   std::ostream& givenOut, std::ostream& givenErr,
                   const ConsoleChoice& console, AnswerSheet* answers) {
  const ParametersKept parameters;
  Options options = parseOptions(argc, argv);
  const bool check = options.check || answers != nullptr;
  // A document for another program is UTF-8 wherever it goes, unless GBK
  // is asked for, and goes out as bytes, never through a console's writer.
  // The marking of answers is text in every format.
  const ReportFormat format = check ? ReportFormat::text : options.format;
  const bool document = !options.json && format != ReportFormat::text;
  const bool utf8Out = document ? options.encoding != Encoding::gbk
                                : wantsUtf8(options.encoding, console.utf8Out);
  const bool utf8Err = wantsUtf8(options.encoding, console.utf8Err);
  // A stream that is a terminal shows what came from the input as text,
  // whatever writes it there; any other gets the report's own bytes.
  std::optional<TerminalSink> outSink;
  std::optional<TerminalSink> errSink;
  std::optional<std::ostream> outShown;
  std::optional<std::ostream> errShown;
  if (console.terminalOut)
    outShown.emplace(&outSink.emplace(*givenOut.rdbuf(), utf8Out));
  if (console.terminalErr)
    errShown.emplace(&errSink.emplace(*givenErr.rdbuf(), utf8Err));
  std::ostream& out = outShown ? *outShown : givenOut;
  std::ostream& err = errShown ? *errShown : givenErr;
  // The writers are this call's, and what they were comes back after it.
  const ConsoleScope scope(out, err, utf8Out, utf8Err);
  setReportAtTerminal(console.terminalOut);
  if (options.encoding == Encoding::automatic) {
    setConsoleTextWriters(document ? nullptr : console.textOut,
                          console.textErr);
  }
  if (options.refusal != Refusal::none || options.help || options.version) {
    return printOnly(options);
  }
  if (options.grade) {
    return runGradebook(out, err, utf8Out, utf8Err, options);
  }
  if (options.worksheet && options.exercise.on) {
    return runWorksheet(out, err, utf8Out, utf8Err, options);
  }
  ExplainOptions explain{options.statistics, options.timeline, options.sections,
                         options.parameters};
  explain.json = options.json;
  explain.trace = options.trace;
  explain.inputOrder = options.inputOrder;
  explain.format = format;
  explain.quiet = options.quiet;
  AnswerSheet sheet;
  if (answers != nullptr) {
    explain.answers = answers;
  } else if (options.check) {
    std::string reason;
    const SheetRead read = loadAnswerSheet(options.checkFile, sheet, reason);
    if (read != SheetRead::read) {
      setConsole(out, err, utf8Out, utf8Err);
      try {
        if (read == SheetRead::device) {
          printErrorMessage(ANSWER_FILE_DEVICE, {shown(options.checkFile)});
        } else {
          printErrorMessage(ANSWER_FILE_UNREADABLE,
                            {shown(options.checkFile), reason});
        }
      } catch (const StreamFailure&) {
      }
      return 1;
    }
    explain.answers = &sheet;
    const StatedExercise stated = statedExercise(sheet);
    if (stated.found != StatedExercise::Found::none) {
      setConsole(out, err, utf8Out, utf8Err);
      try {
        if (stated.found == StatedExercise::Found::unreadable) {
          printErrorMessage(EXERCISE_LINE_UNREADABLE,
                            {stated.line, shown(stated.text)});
          return 1;
        }
        if (!options.files.empty() || !agreesWith(options, stated.options)) {
          printErrorMessage(EXERCISE_LINE_CONFLICT, {});
          return 2;
        }
      } catch (const StreamFailure&) {
        return stated.found == StatedExercise::Found::unreadable ? 1 : 2;
      }
      takeStatedExercise(options, stated.options);
      explain.sections = options.sections;
      explain.parameters = options.parameters;
    }
  }
  std::istream files(options.files.empty() ? in.rdbuf()
                                           : &readInputFiles(options.files));
  if (options.exercise.on) {
    return runExercise(out, err, utf8Out, utf8Err, explain, options.exercise);
  }
  return runDialogue(files, out, err, utf8Out, utf8Err, explain);
}
