#include "app/option_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/process_record.h"

namespace {

bool refuse(Options& options, Refusal why, std::string_view given) {
  options.refusal = why;
  options.refused = std::string(given);
  return false;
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

// A whole number from lo to hi in decimal digits and nothing else.
bool numberBetween(std::string_view text, uint64_t lo, uint64_t hi,
                   uint64_t& value) {
  if (text.empty()) return false;
  uint64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (number > (hi - digit) / 10) return false;
    number = number * 10 + digit;
  }
  if (number < lo) return false;
  value = number;
  return true;
}

bool numberBetween(std::string_view text, int32_t lo, int32_t hi,
                   int32_t& value) {
  uint64_t number = 0;
  if (!numberBetween(text, static_cast<uint64_t>(lo), static_cast<uint64_t>(hi),
                     number)) {
    return false;
  }
  value = static_cast<int32_t>(number);
  return true;
}

bool takeSeed(std::string_view value, Options& options) {
  if (!numberBetween(value, 0, UINT64_MAX, options.exercise.seed)) {
    return refuse(options, Refusal::badSeed, value);
  }
  options.exercise.on = options.given.seed = true;
  return true;
}

bool takeProcesses(std::string_view value, Options& options) {
  options.given.processes = true;
  return numberBetween(value, 1, MAX_PROCESSES, options.exercise.processes) ||
         refuse(options, Refusal::badProcesses, value);
}

bool takeMaxArrival(std::string_view value, Options& options) {
  options.given.maxArrival = true;
  return numberBetween(value, 0, INT32_MAX, options.exercise.maxArrival) ||
         refuse(options, Refusal::badMaxArrival, value);
}

bool takeMaxService(std::string_view value, Options& options) {
  options.given.maxService = true;
  return numberBetween(value, 1, INT32_MAX, options.exercise.maxService) ||
         refuse(options, Refusal::badMaxService, value);
}

bool takeMaxPriority(std::string_view value, Options& options) {
  options.given.maxPriority = true;
  return numberBetween(value, 1, INT32_MAX, options.exercise.maxPriority) ||
         refuse(options, Refusal::badMaxPriority, value);
}

bool takeCycles(std::string_view value, Options& options) {
  options.given.cycles = true;
  return numberBetween(value, 1, MOST_EXERCISE_CYCLES,
                       options.exercise.cycles) ||
         refuse(options, Refusal::badCycles, value);
}

bool takeCheck(std::string_view value, Options& options) {
  options.check = true;
  options.checkFile = std::string(value);
  return true;
}

bool takeEncoding(std::string_view value, Options& options) {
  std::string lower;
  for (char c : value) {
    lower.push_back(
        static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (lower == "utf-8" || lower == "utf8") {
    options.encoding = Encoding::utf8;
  } else if (lower == "gbk") {
    options.encoding = Encoding::gbk;
  } else {
    return refuse(options, Refusal::unknownEncoding, value);
  }
  return true;
}

// An item of a list as people type it after a comma: the blanks and tabs
// around it do not count.
std::string_view withoutBlanks(std::string_view item) {
  const size_t first = item.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return item.substr(first, item.find_last_not_of(" \t") - first + 1);
}

std::string inSmallLetters(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Names every discipline, in the table's order; only as the whole list.
constexpr std::string_view ALL_DISCIPLINES = "all";

// Each discipline at most once, so the list never has more sections than the
// table has rows. Names are matched whatever their case, and a refused one
// is shown in the case it was typed.
bool takeSections(std::string_view list, Options& options) {
  SectionList sections;
  sections.count = 0;
  const auto chosen = [&sections](int32_t row) {
    for (int32_t s = 0; s < sections.count; ++s) {
      if (sections.rows[s] == row) return true;
    }
    return false;
  };
  for (std::string_view item : listItems(list)) {
    const std::string_view name = withoutBlanks(item);
    const std::string lower = inSmallLetters(name);
    if (lower == ALL_DISCIPLINES) {
      // After a name, "all" would name that one again.
      if (sections.count > 0) {
        return refuse(options, Refusal::duplicateDiscipline, name);
      }
      for (int32_t row = 0; row < DISCIPLINE_COUNT; ++row) {
        sections.rows[sections.count++] = row;
      }
      continue;
    }
    const int32_t row = disciplineNamed(lower);
    if (row < 0) return refuse(options, Refusal::unknownDiscipline, name);
    if (chosen(row)) {
      return refuse(options, Refusal::duplicateDiscipline, name);
    }
    sections.rows[sections.count++] = row;
  }
  options.sections = sections;
  options.given.disciplines = true;
  return true;
}

// Each quantum of the list, at most MAX_QUANTA of them, none twice; all of
// them or none.
bool takeQuanta(std::string_view list, Options& options) {
  const std::vector<std::string_view> items = listItems(list);
  if (items.size() > static_cast<size_t>(MAX_QUANTA)) {
    return refuse(options, Refusal::badQuantum, list);
  }
  std::vector<int32_t> quanta;
  for (std::string_view item : items) {
    int32_t quantum = 0;
    if (!positiveNumber(item, quantum) ||
        std::find(quanta.begin(), quanta.end(), quantum) != quanta.end()) {
      return refuse(options, Refusal::badQuantum, list);
    }
    quanta.push_back(quantum);
  }
  options.quanta = quanta;
  options.parameters.quantum = quanta.front();
  options.given.quanta = true;
  return true;
}

// A word of a fixed set (an order, a format), read as a discipline's name is:
// whatever the case of its letters and without the blanks around it; a
// refused one is shown as typed, without them.
bool takeOrder(std::string_view value, Options& options) {
  const std::string_view typed = withoutBlanks(value);
  const std::string word = inSmallLetters(typed);
  if (word != "input" && word != "finish") {
    return refuse(options, Refusal::unknownOrder, typed);
  }
  options.inputOrder = word == "input";
  return true;
}

bool takeFormat(std::string_view value, Options& options) {
  const std::string_view typed = withoutBlanks(value);
  const std::string word = inSmallLetters(typed);
  if (word == "text" || word == "json") {
    options.format = ReportFormat::text;
    options.json = word == "json";
  } else if (word == "csv" || word == "markdown") {
    options.format = word == "csv" ? ReportFormat::csv : ReportFormat::markdown;
    options.json = false;
  } else {
    return refuse(options, Refusal::unknownFormat, typed);
  }
  return true;
}

// Each slice discipline once per quantum, and whether the titles carry the
// parameters: when they are not the defaults.
void expandSections(Options& options) {
  const SectionList named = options.sections;
  SectionList& sections = options.sections;
  sections.count = 0;
  for (int32_t s = 0; s < named.count; ++s) {
    const int32_t row = named.rows[s];
    if (DISCIPLINES[row].parameter != TitleParameter::quantum) {
      sections.quanta[sections.count] = 0;
      sections.rows[sections.count++] = row;
      continue;
    }
    for (int32_t q : options.quanta) {
      sections.quanta[sections.count] = q;
      sections.rows[sections.count++] = row;
    }
  }
  SchedParameters& p = options.parameters;
  p.titledQuantum = options.quanta.size() != 1 || options.quanta[0] != 1;
  const SchedParameters defaults;
  p.titledLevels =
      !std::equal(p.levels, p.levels + p.levelCount, defaults.levels,
                  defaults.levels + defaults.levelCount);
}

// All the levels or none: a refused list leaves the last one given.
bool takeLevels(std::string_view list, Options& options) {
  const std::vector<std::string_view> items = listItems(list);
  if (items.size() > static_cast<size_t>(MAX_LEVELS)) {
    return refuse(options, Refusal::badLevels, list);
  }
  SchedParameters parsed;
  parsed.quantum = options.parameters.quantum;
  parsed.levelCount = static_cast<int32_t>(items.size());
  for (int32_t i = 0; i < MAX_LEVELS; ++i) parsed.levels[i] = 0;
  for (int32_t i = 0; i < parsed.levelCount; ++i) {
    if (!positiveNumber(items[i], parsed.levels[i])) {
      return refuse(options, Refusal::badLevels, list);
    }
  }
  options.parameters = parsed;
  options.given.levels = true;
  return true;
}

// One option: a flag, or an option that takes a value, which it reads into
// the options or refuses (returning false). An early one is settled in a
// pass of its own before any other is judged: it says how the program
// speaks, refusals included.
struct OptionRow {
  std::string_view longName;
  char shortName;
  bool Options::*flag;
  bool (*takeValue)(std::string_view value, Options& options);
  bool early = false;
};

// A new option is a row here (and its field in Options).
constexpr OptionRow OPTION_ROWS[] = {
    {"stats", 's', &Options::statistics, nullptr},
    {"timeline", 't', &Options::timeline, nullptr},
    {"encoding", 'e', nullptr, takeEncoding, true},
    {"help", 'h', &Options::help, nullptr},
    {"version", 'V', &Options::version, nullptr},
    {"disciplines", 'd', nullptr, takeSections},
    {"quantum", 'q', nullptr, takeQuanta},
    {"quanta", 'Q', nullptr, takeLevels},
    {"json", 'j', &Options::json, nullptr},
    {"random", 'r', nullptr, takeSeed},
    {"processes", 'n', nullptr, takeProcesses},
    {"max-arrival", 0, nullptr, takeMaxArrival},
    {"max-service", 0, nullptr, takeMaxService},
    {"max-priority", 0, nullptr, takeMaxPriority},
    {"cycles", 0, nullptr, takeCycles},
    {"problem", 0, &Options::problem, nullptr},
    {"check", 0, nullptr, takeCheck},
    {"trace", 'x', &Options::trace, nullptr},
    {"order", '\0', nullptr, takeOrder},
    {"format", 'f', nullptr, takeFormat},
    {"quiet", '\0', &Options::quiet, nullptr},
    {"worksheet", '\0', &Options::worksheet, nullptr},
    {"grade", '\0', &Options::grade, nullptr},
};

// The row of the long option that `name` is, or a unique prefix of; null
// when there is none or the prefix is ambiguous.
const OptionRow* longOption(std::string_view name) {
  const OptionRow* found = nullptr;
  for (const OptionRow& row : OPTION_ROWS) {
    if (row.longName == name) return &row;
    if (!name.empty() && row.longName.substr(0, name.size()) == name) {
      if (found != nullptr) return nullptr;
      found = &row;
    }
  }
  return found;
}

const OptionRow* shortOption(char c) {
  if (c == '\0') return nullptr;  // a long option alone
  for (const OptionRow& row : OPTION_ROWS) {
    if (row.shortName == c) return &row;
  }
  return nullptr;
}

// The arguments, the one being read, and the pass: the early options' or
// the others'. Each pass walks the whole command line by the same rules, so
// that both agree on which argument is an option's value; what is not of
// its pass it steps over, for the other pass to judge.
struct Arguments {
  int argc;
  const char* const* argv;
  int at;
  bool early;
};

bool ofThisPass(const Arguments& args, const OptionRow& row) {
  return row.early == args.early;
}

// A refusal of the command line's form (an unknown argument, a value after
// a flag, a missing value) is the second pass's, in the order it comes.
bool refuseForm(const Arguments& args, Options& options, Refusal why,
                std::string_view given) {
  return args.early || refuse(options, why, given);
}

bool takeValueOf(const Arguments& args, const OptionRow& row,
                 std::string_view value, Options& options) {
  return !ofThisPass(args, row) || row.takeValue(value, options);
}

void setFlag(const Arguments& args, const OptionRow& row, Options& options) {
  if (ofThisPass(args, row)) options.*(row.flag) = true;
}

// The value of an option that takes one, from the next argument, whatever
// it is; `written` is the option as given, for the error line when there is
// no next argument.
bool takeNextValue(Arguments& args, const OptionRow& row,
                   std::string_view written, Options& options) {
  if (args.at + 1 >= args.argc) {
    if (!ofThisPass(args, row)) return true;
    return refuse(options, Refusal::needsValue, written);
  }
  return takeValueOf(args, row, args.argv[++args.at], options);
}

bool longArgument(Arguments& args, Options& options) {
  const std::string_view arg = args.argv[args.at];
  const std::string_view body = arg.substr(2);
  const size_t equals = body.find('=');
  const bool hasValue = equals != std::string_view::npos;
  const OptionRow* row = longOption(body.substr(0, equals));
  if (row == nullptr) {
    return refuseForm(args, options, Refusal::unknownArgument, arg);
  }
  if (row->takeValue == nullptr) {
    if (hasValue) {
      return refuseForm(args, options, Refusal::unknownArgument, arg);
    }
    setFlag(args, *row, options);
    return true;
  }
  if (hasValue) {
    return takeValueOf(args, *row, body.substr(equals + 1), options);
  }
  return takeNextValue(args, *row, arg, options);
}

// A group of short options; one that takes a value takes the rest of the
// group, or the next argument when it ends the group.
bool shortArguments(Arguments& args, Options& options) {
  const std::string_view arg = args.argv[args.at];
  for (size_t i = 1; i < arg.size(); ++i) {
    const OptionRow* row = shortOption(arg[i]);
    if (row == nullptr) {
      return refuseForm(args, options, Refusal::unknownArgument, arg);
    }
    if (row->takeValue == nullptr) {
      setFlag(args, *row, options);
    } else if (i + 1 < arg.size()) {
      return takeValueOf(args, *row, arg.substr(i + 1), options);
    } else {
      const char written[] = {'-', arg[i]};
      return takeNextValue(args, *row, {written, 2}, options);
    }
  }
  return true;
}


// One pass over the command line; false at its first refusal.
bool parsePass(int argc, const char* const* argv, bool early,
               Options& options) {
  Arguments args{argc, argv, 1, early};
  bool optionsEnded = false;
  for (; args.at < argc; ++args.at) {
    const std::string_view arg = argv[args.at];
    bool understood = false;
    if (arg.empty()) {
      // An empty argument is refused like any other unknown one.
      understood = refuseForm(args, options, Refusal::unknownArgument, arg);
    } else if (optionsEnded || arg == "-" || arg[0] != '-') {
      if (!early) options.files.emplace_back(arg);
      understood = true;
    } else if (arg == "--") {
      optionsEnded = understood = true;
    } else if (arg[1] == '-') {
      understood = longArgument(args, options);
    } else {
      understood = shortArguments(args, options);
    }
    if (!understood) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string_view> namedFiles(const Options& options) {
  std::vector<std::string_view> files = options.files;
  if (options.check) files.emplace_back(options.checkFile);
  return files;
}

Options parseOptions(int argc, const char* const* argv) {
  Options options;
  if (!parsePass(argc, argv, true, options) ||
      !parsePass(argc, argv, false, options)) {
    return options;
  }
  // What only the whole command line tells.
  options.exercise.problemOnly = options.problem;
  // --grade's operands are answer files, not input.
  if (options.exercise.on && !options.files.empty() && !options.grade) {
    refuse(options, Refusal::randomWithFile, {});
  } else if (options.exercise.on && exerciseTooLong(options.exercise)) {
    refuse(options, Refusal::exerciseTooLong, {});
  } else if (options.problem && options.check) {
    refuse(options, Refusal::problemWithCheck, {});
  }
  if (options.refusal == Refusal::none) expandSections(options);
  return options;
}
