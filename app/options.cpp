#include "app/options.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/dialogue.h"
#include "app/help.h"
#include "core/line_writers.h"
#include "core/token_reader.h"

namespace {

constexpr const char* VERSION_LINE = "sched-compare " SCHED_COMPARE_VERSION;

bool wantsUtf8(Encoding encoding, bool automatic) {
  return encoding == Encoding::automatic ? automatic
                                         : encoding == Encoding::utf8;
}

void printRefusal(const Options& options) {
  const Refusal why = options.refusal;
  // Shown as input is (see shown), so that the message is one line and
  // nothing reaches a terminal as an escape; where the message does not
  // quote the value, an empty one is written "", so that it can be seen.
  const bool quoted = why == Refusal::badQuantum || why == Refusal::badLevels;
  const LinePart value = options.refused.empty() && !quoted
                             ? LinePart("\"\"")
                             : shown(options.refused);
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
    case Refusal::badQuantum:
      printErrorMessage(BAD_QUANTUM, {value});
      break;
    case Refusal::badLevels:
      printErrorMessage(BAD_LEVELS, {value});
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
    case Refusal::none:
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

int runCommandLine(int argc, const char* const* argv, std::istream& in,
                   std::ostream& out, std::ostream& err,
                   const ConsoleChoice& console) {
  const Options options = parseOptions(argc, argv);
  // A document for another program is UTF-8 wherever it goes, unless GBK
  // is asked for, and goes out as bytes, never through a console's writer.
  const bool document = !options.json && options.format != ReportFormat::text;
  const bool utf8Out = document ? options.encoding != Encoding::gbk
                                : wantsUtf8(options.encoding, console.utf8Out);
  const bool utf8Err = wantsUtf8(options.encoding, console.utf8Err);
  if (options.encoding == Encoding::automatic) {
    setConsoleTextWriters(document ? nullptr : console.textOut,
                          console.textErr);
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
  explain.inputOrder = options.inputOrder;
  explain.format = options.format;
  explain.quiet = options.quiet;
  return runDialogue(files, out, err, utf8Out, utf8Err, explain);
}
