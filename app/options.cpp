#include "app/options.h"

#include <cctype>
#include <cstdint>
#include <istream>
#include <iterator>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/dialogue.h"
#include "app/help.h"
#include "core/line_writers.h"
#include "core/token_reader.h"

namespace {

constexpr const char* VERSION_LINE = "sched-compare " SCHED_COMPARE_VERSION;

enum class Opt {
  stats,
  timeline,
  encoding,
  help,
  version,
  disciplines,
  quantum,
  quanta,
  json,
  none
};

struct OptionName {
  std::string_view longName;
  char shortName;
  bool takesValue;
};

// In the order of Opt.
constexpr OptionName OPTION_NAMES[] = {
    {"stats", 's', false},   {"timeline", 't', false},
    {"encoding", 'e', true}, {"help", 'h', false},
    {"version", 'V', false}, {"disciplines", 'd', true},
    {"quantum", 'q', true},  {"quanta", 'Q', true},
    {"json", 'j', false},
};

constexpr int OPTION_COUNT = static_cast<int>(std::size(OPTION_NAMES));

const OptionName& named(Opt which) {
  return OPTION_NAMES[static_cast<int>(which)];
}

// The long option that `name` is, or a unique prefix of.
Opt longOption(std::string_view name) {
  Opt found = Opt::none;
  for (int i = 0; i < OPTION_COUNT; ++i) {
    const std::string_view full = OPTION_NAMES[i].longName;
    if (full == name) return static_cast<Opt>(i);
    if (!name.empty() && full.substr(0, name.size()) == name) {
      if (found != Opt::none) return Opt::none;  // ambiguous
      found = static_cast<Opt>(i);
    }
  }
  return found;
}

Opt shortOption(char c) {
  for (int i = 0; i < OPTION_COUNT; ++i) {
    if (OPTION_NAMES[i].shortName == c) return static_cast<Opt>(i);
  }
  return Opt::none;
}

bool encodingNamed(std::string_view value, Encoding& encoding) {
  std::string lower;
  for (char c : value) {
    lower.push_back(
        static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (lower == "utf-8" || lower == "utf8") {
    encoding = Encoding::utf8;
  } else if (lower == "gbk") {
    encoding = Encoding::gbk;
  } else {
    return false;
  }
  return true;
}

// The items of a comma-separated list, empty ones included: "a,,b" has three
// and "" has one.
std::vector<std::string_view> listItems(std::string_view list) {
  std::vector<std::string_view> items;
  for (size_t start = 0;;) {
    const size_t comma = list.find(',', start);
    items.push_back(list.substr(start, comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

// A whole number from 1 to 2147483647 in decimal digits and nothing else.
bool positiveNumber(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
    if (number > INT32_MAX) return false;
  }
  if (number < 1) return false;
  value = static_cast<int32_t>(number);
  return true;
}

bool levelsNamed(std::string_view list, SchedParameters& parameters) {
  const std::vector<std::string_view> items = listItems(list);
  if (items.size() > static_cast<size_t>(MAX_LEVELS)) return false;
  SchedParameters parsed;
  parsed.quantum = parameters.quantum;
  parsed.levelCount = static_cast<int32_t>(items.size());
  for (int32_t i = 0; i < MAX_LEVELS; ++i) parsed.levels[i] = 0;
  for (int32_t i = 0; i < parsed.levelCount; ++i) {
    if (!positiveNumber(items[i], parsed.levels[i])) return false;
  }
  parameters = parsed;
  return true;
}

bool refuse(Options& options, Refusal why, std::string_view given) {
  options.refusal = why;
  options.refused = std::string(given);
  return false;
}

// Each name at most once, so the list never has more sections than the
// table has rows.
bool sectionsNamed(std::string_view list, Options& options) {
  SectionList sections;
  sections.count = 0;
  for (std::string_view name : listItems(list)) {
    const int32_t row = disciplineNamed(name);
    if (row < 0) return refuse(options, Refusal::unknownDiscipline, name);
    for (int32_t s = 0; s < sections.count; ++s) {
      if (sections.rows[s] == row) {
        return refuse(options, Refusal::duplicateDiscipline, name);
      }
    }
    sections.rows[sections.count++] = row;
  }
  options.sections = sections;
  return true;
}

bool takeValue(Opt which, std::string_view value, Options& options) {
  switch (which) {
    case Opt::encoding:
      return encodingNamed(value, options.encoding) ||
             refuse(options, Refusal::unknownEncoding, value);
    case Opt::disciplines:
      return sectionsNamed(value, options);
    case Opt::quantum:
      return positiveNumber(value, options.parameters.quantum) ||
             refuse(options, Refusal::badQuantum, value);
    case Opt::quanta:
      return levelsNamed(value, options.parameters) ||
             refuse(options, Refusal::badLevels, value);
    default:
      return false;
  }
}

void setFlag(Opt which, Options& options) {
  options.statistics |= which == Opt::stats;
  options.timeline |= which == Opt::timeline;
  options.help |= which == Opt::help;
  options.version |= which == Opt::version;
  options.json |= which == Opt::json;
}

// The arguments and the one being read.
struct Arguments {
  int argc;
  const char* const* argv;
  int at;
};

// The value of an option that takes one, from the next argument, whatever
// it is; `written` is the option as given, for the error line when there is
// no next argument.
bool takeNextValue(Arguments& args, Opt which, std::string_view written,
                   Options& options) {
  if (args.at + 1 >= args.argc) {
    return refuse(options, Refusal::needsValue, written);
  }
  return takeValue(which, args.argv[++args.at], options);
}

bool longArgument(Arguments& args, Options& options) {
  const std::string_view arg = args.argv[args.at];
  const std::string_view body = arg.substr(2);
  const size_t equals = body.find('=');
  const bool hasValue = equals != std::string_view::npos;
  const Opt which = longOption(body.substr(0, equals));
  if (which == Opt::none) return refuse(options, Refusal::unknownArgument, arg);
  if (!named(which).takesValue) {
    if (hasValue) return refuse(options, Refusal::unknownArgument, arg);
    setFlag(which, options);
    return true;
  }
  if (hasValue) return takeValue(which, body.substr(equals + 1), options);
  return takeNextValue(args, which, arg, options);
}

// A group of short options; one that takes a value takes the rest of the
// group, or the next argument when it ends the group.
bool shortArguments(Arguments& args, Options& options) {
  const std::string_view arg = args.argv[args.at];
  for (size_t i = 1; i < arg.size(); ++i) {
    const Opt which = shortOption(arg[i]);
    if (which == Opt::none) {
      return refuse(options, Refusal::unknownArgument, arg);
    }
    if (!named(which).takesValue) {
      setFlag(which, options);
    } else if (i + 1 < arg.size()) {
      return takeValue(which, arg.substr(i + 1), options);
    } else {
      const char written[] = {'-', arg[i]};
      return takeNextValue(args, which, {written, 2}, options);
    }
  }
  return true;
}

bool wantsUtf8(Encoding encoding, bool automatic) {
  return encoding == Encoding::automatic ? automatic
                                         : encoding == Encoding::utf8;
}

// Bytes of the command line as an error line shows them: cut as a token is,
// with every control byte written as \xHH, so that the message is one line
// and nothing reaches a terminal as an escape. Where the message does not
// quote the value, an empty one is written "", so that it can be seen.
std::string escaped(std::string_view given, bool quoteEmpty) {
  if (given.empty() && quoteEmpty) return "\"\"";
  constexpr char HEX[] = "0123456789ABCDEF";
  std::string shown;
  for (char ch : given.substr(0, SHOWN_TOKEN_BYTES)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      shown += "\\x";
      shown.push_back(HEX[c >> 4]);
      shown.push_back(HEX[c & 0xF]);
    } else {
      shown.push_back(ch);
    }
  }
  return shown;
}

void printRefusal(const Options& options) {
  const Refusal why = options.refusal;
  const bool quoted = why == Refusal::badQuantum || why == Refusal::badLevels;
  const std::string shown = escaped(options.refused, !quoted);
  // What was refused, and the ellipsis when it was cut.
  const LinePart refused[] = {LinePart(shown), ELLIPSIS};
  const LinePart value = partsRun(
      refused, refused + (options.refused.size() > SHOWN_TOKEN_BYTES ? 2 : 1));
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

Options parseOptions(int argc, const char* const* argv) {
  Options options;
  Arguments args{argc, argv, 1};
  bool optionsEnded = false;
  for (; args.at < argc; ++args.at) {
    const std::string_view arg = argv[args.at];
    bool understood = false;
    if (arg.empty()) {
      // An empty argument is refused like any other unknown one.
      understood = refuse(options, Refusal::unknownArgument, arg);
    } else if (optionsEnded || arg == "-" || arg[0] != '-') {
      options.files.emplace_back(arg);
      understood = true;
    } else if (arg == "--") {
      optionsEnded = understood = true;
    } else if (arg[1] == '-') {
      understood = longArgument(args, options);
    } else {
      understood = shortArguments(args, options);
    }
    if (!understood) break;
  }
  return options;
}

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
  return runDialogue(files, out, err, utf8Out, utf8Err, explain);
}
