/*
 * Turns one request string from the page into one JSON string. answerRequest cuts the request into
 * header words and byte-counted parts, and the first word picks the path: the console program is
 * run on in-memory streams, or cells of the page's table are judged by the dialogue's own
 * functions. What comes back is gathered in plain structs, which the AsJson functions then write
 * out. A run with traces and figures passes them through global pointers that runEngine sets
 * before the run and clears after it, and judgeTable fills the global process table, so requests
 * must be handled one at a time.
 */
#include "web/engine.h"

#include <iterator>
#include <sstream>

#include "app/dialogue.h"
#include "app/option_parser.h"
#include "app/options.h"
#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/token_reader.h"
#include "explain/json_report.h"
#include "explain/marking.h"
#include "sched/disciplines.h"

namespace {

// The page's own messages, as it names them, given to it once.
struct PageText {
  const char* key;
  TextId text;
};
constexpr PageText PAGE_MESSAGES[] = {
    {"noProcess", PAGE_NO_PROCESS},
    {"noDiscipline", PAGE_NO_DISCIPLINE},
    {"failed", PAGE_FAILED},
    {"tooLong", PAGE_TOO_LONG},
    {"pasted", PAGE_PASTED},
    {"priorityFirst", PAGE_PRIORITY_FIRST},
    {"mean", STATISTICS_MEANS},
    {"linkTooLong", PAGE_LINK_TOO_LONG},
    {"linkCut", PAGE_LINK_CUT},
    {"trace", PAGE_TRACE},
    {"traceSteps", PAGE_TRACE_STEPS},
    {"stepBack", PAGE_STEP_BACK},
    {"stepOn", PAGE_STEP_ON},
    {"traceRest", PAGE_TRACE_REST},
    {"comparison", COMPARISON_TITLE},
    {"cell", PAGE_CELL},
    {"remove", PAGE_REMOVE},
    {"removeProcess", PAGE_REMOVE_PROCESS},
    {"resultsTyped", PAGE_RESULTS_TYPED},
    {"resultsFinished", PAGE_RESULTS_FINISHED},
    {"downloadSvg", PAGE_DOWNLOAD_SVG},
    {"downloadPng", PAGE_DOWNLOAD_PNG},
    {"answers", PAGE_ANSWERS},
    {"answerCell", PAGE_ANSWER_CELL},
    {"check", PAGE_CHECK},
    {"reveal", PAGE_REVEAL},
    {"copied", PAGE_COPIED},
    {"reportTooLong", PAGE_REPORT_TOO_LONG},
    {"pressCopy", PAGE_PRESS_COPY},
    {"link", PAGE_LINK},
    {"report", PAGE_REPORT},
    {"gantt", PAGE_GANTT},
    {"processor", PAGE_PROCESSOR},
    {"laneTip", PAGE_LANE_TIP},
    {"runTip", PAGE_RUN_TIP},
    {"meansChart", PAGE_MEANS_CHART},
    {"meanTip", PAGE_MEAN_TIP},
};

// The headings of the page's tables: a section's results (as its statistics
// block has them, without priorities) and the comparison of the means.
constexpr TextId RESULT_HEADINGS[] = {
    HEADING_NAME,     HEADING_ARRIVAL, HEADING_SERVICE,
    HEADING_START,    HEADING_FINISH,  HEADING_TURNAROUND,
    HEADING_WEIGHTED, HEADING_WAITING, HEADING_RESPONSE};
constexpr TextId COMPARISON_HEADINGS[] = {
    HEADING_DISCIPLINE, HEADING_MEAN_TURNAROUND, HEADING_MEAN_WEIGHTED,
    HEADING_MEAN_WAITING, HEADING_MEAN_RESPONSE};
// The two heading lists differ in length, so a row holds a pointer and a count rather than an
// array. The arrays are constants with static lifetime, so the pointers stay valid.
struct Headings {
  const char* key;
  const TextId* texts;
  size_t count;
};
constexpr Headings HEADINGS[] = {
    {"results", RESULT_HEADINGS, std::size(RESULT_HEADINGS)},
    {"comparison", COMPARISON_HEADINGS, std::size(COMPARISON_HEADINGS)}};

// The fields of a process as the page names them, in the dialogue's order.
struct FieldName {
  std::string_view key;
  InputField field;
};
constexpr FieldName FIELD_NAMES[] = {{"name", InputField::name},
                                     {"arrival", InputField::arrival},
                                     {"service", InputField::service},
                                     {"priority", InputField::priority}};

// The return after the switch serves a value that no case matches, which then gets the name's
// title.
TextId fieldTitle(InputField field) {
  switch (field) {
    case InputField::name:
      return PAGE_NAME_FIELD;
    case InputField::arrival:
      return ARRIVAL_FIELD;
    case InputField::service:
      return SERVICE_FIELD;
    case InputField::priority:
      return PRIORITY_FIELD;
  }
  return PAGE_NAME_FIELD;
}

// Input as a message shows it: cut to SHOWN_TOKEN_BYTES on a character, an
// ellipsis after a cut, each control byte as \xHH; in UTF-8, as linesOf
// makes the program's lines.
std::string shownText(std::string_view bytes) {
  return nameAsUtf8(shownInputText(bytes, true));
}

// The lines of what the program wrote, as UTF-8 whatever bytes of the
// input they show: a byte that does not decode is read as the program's JSON
// reads a name's (see nameAsUtf8), so that the answer is always UTF-8.
std::vector<std::string> linesOf(const std::string& text) {
  // A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
  // and "b". Empty text gives an empty list.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nameAsUtf8(line));
  }
  return lines;
}

// The console's streams while the engine writes to its own, put back when
// it is done, so that no writer is left pointing at a stream gone.
class OwnConsole {
 public:
  OwnConsole() : scope_(out_, err_, true, true) {}
  OwnConsole(const OwnConsole&) = delete;
  OwnConsole& operator=(const OwnConsole&) = delete;
  // Has to be called while this object is alive, as the text is in its own stream. What goes to
  // out_ is captured too, but is not read back.
  std::vector<std::string> errorLines() const { return linesOf(err_.str()); }

 private:
  std::ostringstream out_;
  std::ostringstream err_;
  const ConsoleScope scope_;  // after the streams it points at, gone before
};

// One finished run. The refusal is worked out from the same command line by a separate parse, so
// it tells which option was at fault where the status is a bare number.
struct Run {
  int status;
  std::string out;
  std::string err;
  Refusal refusal;
  bool full;  // the output stopped at its most
};

// Output kept up to `most` bytes; the write that would pass them fails, as
// on a full disk, and the program stops there.
class KeptOutput : public std::streambuf {
 public:
  explicit KeptOutput(size_t most) : most_(most) {}
  const std::string& text() const { return text_; }
  bool full() const { return full_; }

 protected:
  // No put area is ever set, so single characters arrive here one by one. They go through xsputn,
  // which keeps the limit in one place. An eof argument carries no byte to store, and 0 reports
  // success because it differs from eof.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // text_ never grows past most_, so the subtraction cannot wrap, while adding the sizes could
    // when most_ is SIZE_MAX. A write is taken whole or not at all: with a limit of 10 and 8 bytes
    // held, a write of 3 is refused and the text stays at 8. The short count makes the ostream
    // above set its bad state, so later writes through it fail as well.
    if (static_cast<size_t>(n) > most_ - text_.size()) {
      full_ = true;
      return 0;
    }
    text_.append(s, static_cast<size_t>(n));
    return n;
  }

 private:
  size_t most_;
  std::string text_;
  bool full_ = false;
};

// The command line: the program's name, the engine's flags, then the
// page's arguments, so that no argument of the page's ("--", say) changes
// what the flags mean.
std::vector<std::string> commandLine(std::vector<std::string> arguments,
                                     std::initializer_list<const char*> extra) {
  // The second insertion goes in front of the first, so the name ends up foremost: the page's "-q
  // 2" with the flag "-j" becomes "sched-compare -j -q 2". The list is taken by value, so the
  // caller's stays as it was.
  arguments.insert(arguments.begin(), extra.begin(), extra.end());
  arguments.insert(arguments.begin(), "sched-compare");
  return arguments;
}

// Runs the program once in memory, with `input` as its standard input. The default limit of
// SIZE_MAX leaves the output unbounded in practice.
Run runProgram(const std::string& input,
               const std::vector<std::string>& arguments,
               std::initializer_list<const char*> extra,
               AnswerSheet* answers = nullptr,
               size_t mostOut = SIZE_MAX) {
  // argv points into these strings, so the list must outlive both uses of argv below and must not
  // change after the pointers are taken.
  const std::vector<std::string> line = commandLine(arguments, extra);
  std::vector<const char*> argv;
  for (const std::string& a : line) argv.push_back(a.c_str());
  // A null pointer closes the list, as in main's argv; argc is taken from `line` and so leaves it
  // out.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(line.size());
  std::istringstream in(input);
  KeptOutput kept(mostOut);
  std::ostream out(&kept);
  std::ostringstream err;
  const ConsoleChoice console{true, true, nullptr, nullptr, false, false};
  // runCommandLine gives the writers these streams and puts back what was
  // before, however it ends.
  const int status =
      runCommandLine(argc, argv.data(), in, out, err, console, answers);
  // The options are parsed a second time here, since runCommandLine returns just a status and the
  // caller needs to know which option was refused.
  return {status, kept.text(), err.str(),
          parseOptions(argc, argv.data()).refusal, kept.full()};
}

// What the page's arguments ask for beyond sections and slices (a file
// operand, the usage text, the version), which the engine does not do, as
// the refusal shows it; empty when nothing.
std::string foreignRequest(const std::vector<std::string>& arguments) {
  // No engine flags are added here. With them, the engine's own --worksheet would look like
  // something the page had asked for.
  const std::vector<std::string> line = commandLine(arguments, {});
  std::vector<const char*> argv;
  for (const std::string& a : line) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const Options o = parseOptions(static_cast<int>(line.size()), argv.data());
  // A command line that does not parse counts as nothing foreign, so the caller goes on to run it
  // and the program writes its own message about the refusal.
  if (o.refusal != Refusal::none) return "";
  if (!o.files.empty()) return shownText(o.files[0]);
  if (o.help) return "--help";
  if (o.check) return "--check";
  if (o.worksheet) return "--worksheet";
  if (o.grade) return "--grade";
  if (o.version) return "--version";
  return "";
}

// The page's field for an option refused.
std::string_view refusedOption(Refusal why) {
  switch (why) {
    case Refusal::unknownDiscipline:
    case Refusal::duplicateDiscipline:
      return "disciplines";
    case Refusal::badQuantum:
      return "quantum";
    case Refusal::badLevels:
      return "levels";
    default:
      return "arguments";
  }
}

// Whole lines are compared, so a line that merely contains a prompt's text is kept in the report.
bool isPrompt(const std::string& line) {
  for (TextId id : {COUNT_PROMPT, LIST_PROMPT, LIST_PROMPT_PRIORITY}) {
    if (line == FIXED_TEXTS[id].utf8) return true;
  }
  return false;
}

// Appends to `out` in place, so that a full answer and a bare list of refusals share one form. An
// empty list gives [].
void appendRefusals(std::string& out, const std::vector<EngineRefusal>& all) {
  out += '[';
  for (size_t i = 0; i < all.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"process\":" + std::to_string(all[i].process) + ",\"field\":";
    appendJsonString(out, all[i].field);
    out += ",\"message\":";
    appendJsonString(out, all[i].message);
    out += '}';
  }
  out += ']';
}

// An accepted cell or table is answered {"refusals":[]}, which is not empty and so is not mistaken
// for a malformed request.
std::string refusalsAsJson(const std::vector<EngineRefusal>& all) {
  std::string out = "{\"refusals\":";
  appendRefusals(out, all);
  return out + "}";
}

// A name holds no white space and no control character; a lone surrogate,
// which the page hands over as its three bytes (ED A0..BF ..), counts as one.
bool nameTakesNoBlank(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    // The cast matters where char is signed: bytes of a UTF-8 letter would be negative and pass
    // for control characters.
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte <= 0x20 || byte == 0x7F) return false;
    // ED also opens ordinary characters, so the second byte decides: ED 95 9C, a Korean syllable,
    // passes because 95 is below A0, while ED A0 80 is refused.
    if (byte == 0xED && i + 1 < name.size() &&
        static_cast<unsigned char>(name[i + 1]) >= 0xA0) {
      return false;
    }
  }
  return true;
}

// The tokens of a cell, as the console splits them.
std::vector<std::string_view> tokensOf(std::string_view text) {
  // The views point into `text`, which must outlive them. Text that is empty or all space gives no
  // tokens, and "  3 4 " gives "3" and "4". After the skip at least one byte is not a space, so no
  // token is empty and each round moves on.
  std::vector<std::string_view> tokens;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (true) {
    p = tokenReading::pastSpace(p, end);
    if (p == end) return tokens;
    const char* last = p;
    while (last != end && !tokenReading::isSpaceByte(*last)) ++last;
    tokens.emplace_back(p, static_cast<size_t>(last - p));
    p = last;
  }
}

std::string_view trimmed(std::string_view text) {
  const char* first =
      tokenReading::pastSpace(text.data(), text.data() + text.size());
  // Measured from the first byte that is not a space. For text that is all space this is 0, and
  // the loop below then reads nothing.
  size_t size = text.size() - static_cast<size_t>(first - text.data());
  while (size > 0 && tokenReading::isSpaceByte(first[size - 1])) --size;
  return {first, size};
}

// The request's header words, and its parts cut from what follows by the
// lengths the header ends with.
struct Request {
  // Both lists are views into the request, so its bytes must stay in place until they have been
  // copied or used.
  std::vector<std::string_view> words;
  std::vector<std::string_view> parts;
};

// Digits alone are taken, so a sign or an empty word, such as two spaces in a row leave in the
// header, is refused. `value` may be half built when this returns false and must not be used then.
bool parseLength(std::string_view word, size_t& value) {
  if (word.empty() || word.size() > 10) return false;
  value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  return true;
}

// Splits the request; `numbers` of the header's words after the question
// come before the lengths.
bool parseRequest(std::string_view request, size_t numbers, Request& r) {
  // For "run 5 2\nabcde-j" the words are run, 5 and 2, and the parts are "abcde" and "-j". Because
  // parts are cut by length, they may hold spaces and newlines without any escaping.
  const size_t lineEnd = request.find('\n');
  if (lineEnd == std::string_view::npos) return false;
  std::string_view header = request.substr(0, lineEnd);
  // The bound includes header.size(), so a space at the end of the header leaves an empty last
  // word instead of being passed over. Where a length is expected, that word makes the request
  // fail.
  for (size_t at = 0; at <= header.size();) {
    size_t space = header.find(' ', at);
    if (space == std::string_view::npos) space = header.size();
    r.words.push_back(header.substr(at, space - at));
    at = space + 1;
  }
  // Once this has passed, callers may index words up to `numbers`. Those words are not checked
  // here; each question judges its own.
  if (r.words.size() < 1 + numbers) return false;
  size_t at = lineEnd + 1;
  for (size_t w = 1 + numbers; w < r.words.size(); ++w) {
    size_t length = 0;
    // `at` never exceeds the request's size, so the subtraction cannot wrap, and comparing with
    // what is left avoids the sum of `at` and a large length.
    if (!parseLength(r.words[w], length) || length > request.size() - at) {
      return false;
    }
    r.parts.push_back(request.substr(at, length));
    at += length;
  }
  // Bytes left over after the last part mean that the lengths and the body disagree, so the
  // request is refused.
  return at == request.size();
}

std::string textsAsJson() {
  std::string out = "{\"disciplines\":" + disciplinesAsJson();
  out += ",\"mostProcesses\":" + std::to_string(MAX_PROCESSES);
  out += ",\"fields\":{";
  for (const FieldName& f : FIELD_NAMES) {
    // The comma is left out before the name field, which works because that field stands first in
    // FIELD_NAMES. Reordering the table would break the JSON.
    if (f.field != InputField::name) out += ',';
    appendJsonString(out, f.key);
    out += ':';
    appendJsonString(out, FIXED_TEXTS[fieldTitle(f.field)].utf8);
  }
  out += "},\"headings\":{";
  for (const Headings& h : HEADINGS) {
    // The first entry is known by its address, so the loop variable must stay a reference; a copy
    // would have another address and put a comma before the first key.
    if (&h != HEADINGS) out += ',';
    appendJsonString(out, h.key);
    out += ":[";
    for (size_t i = 0; i < h.count; ++i) {
      if (i > 0) out += ',';
      appendJsonString(out, FIXED_TEXTS[h.texts[i]].utf8);
    }
    out += ']';
  }
  out += "},\"messages\":{";
  for (const PageText& t : PAGE_MESSAGES) {
    if (&t != PAGE_MESSAGES) out += ',';
    appendJsonString(out, t.key);
    out += ':';
    appendJsonString(out, FIXED_TEXTS[t.text].utf8);
  }
  return out + "}}";
}

// An empty string means a malformed request, which answerRequest turns into the error object.
std::string answerOf(std::string_view request) {
  const std::string_view question =
      request.substr(0, request.find_first_of(" \n"));
  Request r;
  if (question == "run" || question == "report") {
    // Part 0 is the input and has to be there, though it may be of length 0. The parts after it,
    // if any, are the arguments.
    if (!parseRequest(request, 0, r) || r.parts.empty()) return "";
    const std::vector<std::string> arguments(r.parts.begin() + 1,
                                             r.parts.end());
    return answerAsJson(runEngine(std::string(r.parts[0]), arguments,
                                  question == "report", NO_TRACE));
  }
  if (question == "trace") {
    size_t k = 0;
    // The order of these tests matters: parseRequest with one number guarantees words[1] before it
    // is read. The limit keeps the cast to int32_t exact, and as no sign is accepted, the negative
    // EVERY_TRACE and NO_TRACE cannot be asked for this way.
    if (!parseRequest(request, 1, r) || r.parts.empty() ||
        !parseLength(r.words[1], k) || k > INT32_MAX) {
      return "";
    }
    const std::vector<std::string> arguments(r.parts.begin() + 1,
                                             r.parts.end());
    return answerAsJson(runEngine(std::string(r.parts[0]), arguments, false,
                                  static_cast<int32_t>(k)));
  }
  if (question == "check") {
    if (!parseRequest(request, 0, r) || r.parts.size() < 2) return "";
    const std::vector<std::string> arguments(r.parts.begin() + 2,
                                             r.parts.end());
    return markingAsJson(checkAnswers(std::string(r.parts[0]),
                                      std::string(r.parts[1]), arguments));
  }
  if (question == "worksheet") {
    if (!parseRequest(request, 0, r)) return "";
    return worksheetAsJson(
        worksheetOf(std::vector<std::string>(r.parts.begin(), r.parts.end())));
  }
  if (question == "cell") {
    size_t k = 0;
    if (!parseRequest(request, 2, r) || r.parts.size() != 2 ||
        !parseLength(r.words[1], k) || k < 1 || k > MAX_PROCESSES) {
      return "";
    }
    // judgeCell would treat an unknown field as the name, so such a word is turned away here.
    bool known = false;
    for (const FieldName& f : FIELD_NAMES) known |= f.key == r.words[2];
    if (!known) return "";
    return refusalsAsJson(
        judgeCell(static_cast<int32_t>(k), r.words[2], r.parts[0], r.parts[1]));
  }
  if (question == "table") {
    // A table of no parts passes these tests, and judgeTable gives it no refusals.
    if (!parseRequest(request, 0, r) || r.parts.size() % 4 != 0 ||
        r.parts.size() > 4 * MAX_PROCESSES) {
      return "";
    }
    return refusalsAsJson(
        judgeTable(std::vector<std::string>(r.parts.begin(), r.parts.end())));
  }
  if (question == "texts" && request == "texts\n") return textsAsJson();
  return "";
}

}  // namespace

EngineAnswer runEngine(const std::string& input,
                       const std::vector<std::string>& arguments,
                       bool withReport, int32_t traced) {
  const std::string foreign = foreignRequest(arguments);
  if (!foreign.empty()) {
    // The same text is given twice, as the message and as a refusal placed at the arguments.
    return {2, {}, {}, {foreign}, {{0, "arguments", foreign}}, {}, {}, ""};
  }
  std::vector<std::vector<SectionFigures>> figures;
  std::vector<std::vector<std::vector<std::string>>> traces;
  std::vector<std::vector<std::vector<std::vector<std::string>>>> labels;
  // The run fills these locals through global pointers. They are cleared again before this
  // function returns, since the locals die with it, and before the report's run, which therefore
  // adds nothing to them.
  cycleFigures = &figures;
  cycleTraceLines = &traces;
  cycleTraceLabels = &labels;
  pageDocuments = true;
  tracedSection = traced;
  // -x is left out when no trace is wanted. When one section's trace is wanted it is still given,
  // and tracedSection says which section.
  const Run json =
      traced == NO_TRACE
          ? runProgram(input, arguments, {"-j", "-e", "utf-8"})
          : runProgram(input, arguments, {"-j", "-x", "-e", "utf-8"});
  tracedSection = EVERY_TRACE;
  pageDocuments = false;
  cycleTraceLabels = nullptr;
  cycleTraceLines = nullptr;
  cycleFigures = nullptr;
  EngineAnswer answer{
      json.status, linesOf(json.out), figures,           linesOf(json.err),
      {},          std::move(traces), std::move(labels), ""};
  // The program stops with one refusal at most, so a single field serves all the error lines;
  // without a refused option they are put down to the input.
  const std::string_view field =
      json.refusal != Refusal::none ? refusedOption(json.refusal) : "input";
  for (const std::string& line : answer.messages) {
    answer.refusals.push_back({0, std::string(field), line});
  }
  if (!withReport) return answer;
  // The report comes from a second full run on the same input and arguments, with -s in place of
  // -j. Its status and error lines are not used.
  const Run text = runProgram(input, arguments, {"-s", "-e", "utf-8"},
                              nullptr, MOST_REPORT_BYTES);
  // What was kept up to the limit is dropped, so the report is either whole or empty.
  if (text.full) {
    answer.reportTooLong = true;
    return answer;
  }
  for (const std::string& line : linesOf(text.out)) {
    if (!isPrompt(line)) answer.report += line + "\n";
  }
  return answer;
}

EngineMarking checkAnswers(const std::string& input, const std::string& answers,
                           const std::vector<std::string>& arguments) {
  const std::string foreign = foreignRequest(arguments);
  if (!foreign.empty()) return {2, {}, {foreign}};
  // The sheet is handed to the run by pointer and must live until the run ends.
  AnswerSheet sheet = answerSheetOf(answers);
  const Run run =
      runProgram(input, arguments, {"-j", "--quiet", "-e", "utf-8"}, &sheet);
  return {run.status, linesOf(run.out), linesOf(run.err)};
}

EngineWorksheet worksheetOf(const std::vector<std::string>& arguments) {
  std::string foreign = foreignRequest(arguments);
  if (foreign.empty()) {
    const std::vector<std::string> line = commandLine(arguments, {});
    std::vector<const char*> argv;
    for (const std::string& a : line) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const Options o = parseOptions(static_cast<int>(line.size()), argv.data());
    // A line that parses but draws no exercise is answered with the option it lacks. One that does
    // not parse goes on to the run below, so that the program explains the refusal itself.
    if (o.refusal == Refusal::none && !o.exercise.on) foreign = "-r";
  }
  if (!foreign.empty()) return {2, "", "", {foreign}};
  const Run text = runProgram("", arguments, {"--worksheet", "-e", "utf-8"});
  // A failure here makes the second run needless, and the texts are left empty. Otherwise the
  // status and messages returned are those of the Markdown run.
  if (text.status != 0) return {text.status, "", "", linesOf(text.err)};
  const Run markdown = runProgram(
      "", arguments, {"--worksheet", "-f", "markdown", "-e", "utf-8"});
  return {markdown.status, text.out, markdown.out, linesOf(markdown.err)};
}

// A string, or a list of them nested to any depth, as JSON.
void appendJsonValue(std::string& out, const std::string& text) {
  appendJsonString(out, text);
}

// Declared ahead because appendJsonList calls it for nested lists. Argument-dependent lookup
// searches namespace std for a vector of strings, not the global namespace, so without this line
// the call would not find the overload defined below.
template <typename T>
void appendJsonValue(std::string& out, const std::vector<T>& items);

// Takes a pointer and a count so that it serves vectors and plain arrays alike, such as a
// section's means.
template <typename T>
void appendJsonList(std::string& out, const T* items, size_t count) {
  out += '[';
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    appendJsonValue(out, items[i]);
  }
  out += ']';
}

template <typename T>
void appendJsonValue(std::string& out, const std::vector<T>& items) {
  appendJsonList(out, items.data(), items.size());
}

// Documents the program wrote, already JSON, as a list.
void appendDocuments(std::string& out, const std::vector<std::string>& docs) {
  // The documents are copied in unescaped, so each must be a complete JSON value; anything else
  // would spoil the whole answer.
  out += '[';
  for (size_t i = 0; i < docs.size(); ++i) {
    if (i > 0) out += ',';
    out += docs[i];
  }
  out += ']';
}

// The line of the answer file a marking's message is about, from 1; 0 for a
// message about no line. Every message about a line opens as the unreadable
// line's does, with the line's number where its slot is.
int64_t answerLineOf(std::string_view message) {
  const std::string_view text = FIXED_TEXTS[ANSWER_UNREADABLE].utf8;
  const std::string_view head = text.substr(0, text.find("%0"));
  if (message.substr(0, head.size()) != head) return 0;
  int64_t line = 0;
  // At most 18 digits are read, which an int64_t holds without overflow. A message with the right
  // head but no digit after it gives 0.
  for (size_t at = head.size(); at < message.size() && at < head.size() + 18 &&
                                message[at] >= '0' && message[at] <= '9';
       ++at) {
    line = line * 10 + (message[at] - '0');
  }
  return line;
}

std::string markingAsJson(const EngineMarking& marking) {
  std::string out =
      "{\"status\":" + std::to_string(marking.status) + ",\"documents\":";
  appendDocuments(out, marking.documents);
  out += ",\"messages\":";
  appendJsonValue(out, marking.messages);
  out += ",\"lines\":[";
  // Runs over the messages, so "lines" has the same length and order as "messages".
  for (size_t i = 0; i < marking.messages.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(answerLineOf(marking.messages[i]));
  }
  return out + "]}";
}

std::string worksheetAsJson(const EngineWorksheet& worksheet) {
  std::string out = "{\"status\":" + std::to_string(worksheet.status);
  out += ",\"text\":";
  appendJsonString(out, worksheet.text);
  out += ",\"markdown\":";
  appendJsonString(out, worksheet.markdown);
  out += ",\"messages\":";
  appendJsonValue(out, worksheet.messages);
  return out + "}";
}

std::string answerAsJson(const EngineAnswer& answer) {
  std::string out = "{\"status\":" + std::to_string(answer.status);
  out += ",\"documents\":";
  appendDocuments(out, answer.documents);
  out += ",\"figures\":[";
  // The outer list goes by document and the inner one by section, the same nesting as "traces" and
  // "traceLabels" further down.
  for (size_t d = 0; d < answer.figures.size(); ++d) {
    if (d > 0) out += ',';
    out += '[';
    for (size_t s = 0; s < answer.figures[d].size(); ++s) {
      const SectionFigures& f = answer.figures[d][s];
      if (s > 0) out += ',';
      out += "{\"weighted\":";
      appendJsonValue(out, f.weighted);
      out += ",\"means\":";
      // The means are a plain array of MEAN_COUNT items, so they go to appendJsonList directly.
      appendJsonList(out, f.means, static_cast<size_t>(MEAN_COUNT));
      out += '}';
    }
    out += ']';
  }
  out += "],\"messages\":";
  appendJsonValue(out, answer.messages);
  out += ",\"refusals\":";
  appendRefusals(out, answer.refusals);
  out += ",\"traces\":";
  appendJsonValue(out, answer.traces);
  out += ",\"traceLabels\":";
  appendJsonValue(out, answer.traceLabels);
  out += ",\"report\":";
  appendJsonString(out, answer.report);
  out += answer.reportTooLong ? ",\"reportTooLong\":true}"
                              : ",\"reportTooLong\":false}";
  return out;
}

std::string disciplinesAsJson() {
  // A default-made list holds the sections used when none are asked for; its rows are indexes into
  // DISCIPLINES, which is why they are compared with i.
  const SectionList defaults;
  std::string out = "[";
  for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
    const DisciplineEntry& d = DISCIPLINES[i];
    bool byDefault = false;
    for (int32_t s = 0; s < defaults.count; ++s) {
      byDefault |= defaults.rows[s] == i;
    }
    if (i > 0) out += ',';
    out += "{\"name\":";
    appendJsonString(out, d.name);
    out += ",\"title\":";
    appendJsonString(out, FIXED_TEXTS[d.title].utf8);
    out += d.usesPriority ? ",\"priority\":true" : ",\"priority\":false";
    out += byDefault ? ",\"default\":true}" : ",\"default\":false}";
  }
  return out + "]";
}

std::vector<EngineRefusal> judgeCell(int32_t k, std::string_view field,
                                     std::string_view name,
                                     std::string_view text) {
  // An unknown `field` leaves this as the name, so callers must check the word first.
  InputField which = InputField::name;
  for (const FieldName& f : FIELD_NAMES) {
    if (f.key == field) which = f.field;
  }
  const std::string key(field);
  const std::vector<std::string_view> tokens = tokensOf(text);
  // Blank text is refused before the other checks, which lets tokens[0] be read below.
  if (tokens.empty()) {
    return {{k, key, filledText(PAGE_FILL_IN, true, {k, fieldTitle(which)})}};
  }
  // The whole text is tested, not its token, so a space before or after a name is refused as well
  // as one inside it.
  if (which == InputField::name && !nameTakesNoBlank(text)) {
    return {{k, key, FIXED_TEXTS[PAGE_NAME_BLANK].utf8}};
  }
  if (tokens.size() > 1) {
    // The cell is shown without its outer spaces but with those between its tokens, so " 3 4 " is
    // quoted as "3 4". The finished message is made UTF-8 because the quoted bytes may not be.
    const std::string message = filledText(
        PAGE_ONE_INTEGER, true, {k, fieldTitle(which), shown(trimmed(text))});
    return {{k, key, nameAsUtf8(message)}};
  }
  // Must stand before judgeField, whose message would otherwise go to the streams in use before,
  // and must live until the lines have been read.
  const OwnConsole console;
  if (judgeField(tokens[0], which, k, name) == ReadStatus::ok) return {};
  const std::vector<std::string> lines = console.errorLines();
  // The last line written is taken as the reason. If nothing was written, the refusal still stands
  // with an empty message.
  return {{k, key, lines.empty() ? std::string() : lines.back()}};
}

std::vector<EngineRefusal> judgeTable(const std::vector<std::string>& cells) {
  const int32_t count = static_cast<int32_t>(cells.size() / 4);
  if (count < 1 || count > MAX_PROCESSES) return {};
  // Fills the global table that judgeList reads, overwriting whatever an earlier request or run
  // left in these rows.
  for (int32_t i = 0; i < count; ++i) {
    ProcessRecord& r = inputTable[i];
    // The order matches the cells after the name: arrival, service, priority. The service time
    // goes into `remaining`.
    int32_t* const numbers[] = {&r.arrival, &r.remaining, &r.priority};
    r.name = std::string_view(cells[4 * i]);
    for (int f = 0; f < 3; ++f) {
      *numbers[f] = 0;
      // Cells are laid out four to a process, so for i = 2 and f = 1 this is cells[9 + 1], the
      // third process's service.
      std::stringbuf bytes(cells[4 * i + 1 + f]);
      TokenStream in(bytes);
      ShownToken token;
      readInteger(in, *numbers[f], token);
    }
  }
  // judgeList takes no arguments, so the count and the rows must both be in place before it is
  // called.
  processCount = count;
  const OwnConsole console;
  const std::vector<int32_t> refused = judgeList();
  const std::vector<std::string> lines = console.errorLines();
  std::vector<EngineRefusal> all;
  // Refusal i is paired with error line i, which relies on judgeList writing one line per refusal
  // in the same order. The loop stops at the shorter list, so neither is read past its end.
  for (size_t i = 0; i < refused.size() && i < lines.size(); ++i) {
    // A positive number is the process whose service is refused; otherwise the refusal is about
    // the table as a whole.
    all.push_back({refused[i], refused[i] > 0 ? "service" : "table", lines[i]});
  }
  return all;
}

std::string answerRequest(std::string_view request) {
  std::string answer = answerOf(request);
  // No valid answer is empty, since each is at least a JSON object with its braces, so emptiness
  // can stand for failure.
  return answer.empty() ? std::string("{\"error\":\"request\"}") : answer;
}
