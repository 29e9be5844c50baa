#include "app/options.h"

#include <cctype>
#include <iterator>
#include <ostream>
#include <string_view>

#include "app/dialogue.h"
#include "core/line_writers.h"

namespace {

constexpr const char* VERSION_LINE = "sched-compare " SCHED_COMPARE_VERSION;

enum class Long { stats, timeline, encoding, help, version, json, none };

constexpr std::string_view LONG_NAMES[] = {"stats", "timeline", "encoding",
                                           "help",  "version",  "json"};

// The long option that `name` is, or a unique prefix of.
Long longOption(std::string_view name) {
  Long found = Long::none;
  for (int i = 0; i < static_cast<int>(std::size(LONG_NAMES)); ++i) {
    if (LONG_NAMES[i] == name) return static_cast<Long>(i);
    if (!name.empty() && LONG_NAMES[i].substr(0, name.size()) == name) {
      if (found != Long::none) return Long::none;  // ambiguous
      found = static_cast<Long>(i);
    }
  }
  return found;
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

// The arguments and the one being read.
struct Arguments {
  int argc;
  const char* const* argv;
  int at;
};

bool refuse(Options& options, const std::string& given) {
  options.unknown = given;
  return false;
}

// The value of --encoding or -e: `attached` when the argument holds it, else
// the next argument.
bool takeEncoding(Arguments& args, Options& options, const char* attached,
                  bool hasAttached) {
  const std::string arg = args.argv[args.at];
  if (hasAttached) {
    return encodingNamed(attached, options.encoding) || refuse(options, arg);
  }
  if (args.at + 1 >= args.argc) return refuse(options, arg);
  const char* value = args.argv[++args.at];
  return encodingNamed(value, options.encoding) ||
         refuse(options, arg + " " + value);
}

bool longArgument(Arguments& args, Options& options, std::string_view body) {
  const size_t equals = body.find('=');
  const Long which = longOption(body.substr(0, equals));
  const bool hasValue = equals != std::string_view::npos;
  if (which == Long::encoding) {
    const char* value = hasValue ? args.argv[args.at] + 2 + equals + 1 : "";
    return takeEncoding(args, options, value, hasValue);
  }
  if (which == Long::none || hasValue) {
    return refuse(options, args.argv[args.at]);
  }
  options.statistics |= which == Long::stats;
  options.timeline |= which == Long::timeline;
  options.help |= which == Long::help;
  options.version |= which == Long::version;
  options.json |= which == Long::json;
  return true;
}

bool shortArguments(Arguments& args, Options& options) {
  for (const char* c = args.argv[args.at] + 1; *c != '\0'; ++c) {
    switch (*c) {
      case 's':
        options.statistics = true;
        break;
      case 't':
        options.timeline = true;
        break;
      case 'h':
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case 'j':
        options.json = true;
        break;
      case 'e':
        return takeEncoding(args, options, c + 1, c[1] != '\0');
      default:
        return refuse(options, args.argv[args.at]);
    }
  }
  return true;
}

bool wantsUtf8(Encoding encoding, bool automatic) {
  return encoding == Encoding::automatic ? automatic
                                         : encoding == Encoding::utf8;
}

// The usage text, the version or the error line; 1 when it could not be
// written.
int printOnly(const Options& options) {
  try {
    if (!options.unknown.empty()) {
      printError({UNKNOWN_ARGUMENT, options.unknown, UNKNOWN_ARGUMENT_TAIL});
      return 2;
    }
    if (options.help) {
      printHeader(HELP);
    } else {
      printLine({VERSION_LINE});
    }
  } catch (const StreamFailure&) {
    return options.unknown.empty() ? 1 : 2;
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
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      understood = refuse(options, argv[args.at]);  // no operands are taken
    } else if (arg == "--") {
      optionsEnded = understood = true;
    } else if (arg[1] == '-') {
      understood = longArgument(args, options, arg.substr(2));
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
  if (!options.unknown.empty() || options.help || options.version) {
    setConsole(out, err, utf8Out, utf8Err);
    return printOnly(options);
  }
  ExplainOptions explain{options.statistics, options.timeline};
  explain.json = options.json;
  return runDialogue(in, out, err, utf8Out, utf8Err, explain);
}
