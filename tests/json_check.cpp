/*
 * Runs the command line in-process on fuzzed bytes and returns the first disagreement as text, or
 * an empty string. One check gives the same input to -j and -s, parses each line of the first
 * output and walks the second beside it, with a line index passed by reference that only moves
 * forward. The other turns the bytes into arguments, parses them twice, then runs them on counting
 * stream buffers and judges status and error lines by the parsed verdict. A document that lacks an
 * expected key ends the check with the exception of JsonValue, not with a message.
 */
#include "tests/json_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "app/option_parser.h"
#include "app/options.h"
#include "core/fixed_texts.h"
#include "explain/json_report.h"
#include "sched/disciplines.h"
#include "tests/console_guard.h"
#include "tests/json_parser.h"

namespace {

struct Run {
  int status;
  std::string out;
  std::string err;
};

// A stream's bytes counted, and at most the first `keep` of them kept; past
// `limit` bytes every further write is refused, as a full disk refuses it.
class CountedOutput : public std::streambuf {
 public:
  CountedOutput(size_t keep, size_t limit) : keep_(keep), limit_(limit) {}
  const std::string& kept() const { return kept_; }
  // A last line without its line feed counts too: "a\nb" holds one line feed and gives 2.
  size_t lines() const { return lineFeeds_ + (unended_ ? 1 : 0); }
  bool refused() const { return refused_; }

 protected:
  int_type overflow(int_type c) override {
    // An eof argument brings no byte to write; the result 0 differs from eof and so reports
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
    const char byte = traits_type::to_char_type(c);
    // No put area is set, so single characters arrive here; passing them to xsputn keeps them
    // under the same count and limit.
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const size_t wanted = static_cast<size_t>(n);
    // The count cannot pass the limit, so the subtraction does not wrap. With a limit of 10 and 8
    // bytes counted, a write of 5 takes 2 and is marked refused.
    const size_t taken = std::min(wanted, limit_ - count_);
    if (taken < wanted) refused_ = true;
    kept_.append(s, std::min(taken, keep_ - kept_.size()));
    for (size_t i = 0; i < taken; ++i) lineFeeds_ += s[i] == '\n' ? 1 : 0;
    // When nothing was taken there is no last byte to look at, and the earlier state stands.
    if (taken > 0) unended_ = s[taken - 1] != '\n';
    count_ += taken;
    // A result below n makes the std::ostream above set badbit, which is how the program can
    // notice the refusal.
    return static_cast<std::streamsize>(taken);
  }

 private:
  size_t keep_;
  size_t limit_;
  size_t count_ = 0;
  size_t lineFeeds_ = 0;
  bool unended_ = false;
  bool refused_ = false;
  std::string kept_;
};

Run runInProcess(const std::vector<std::string>& arguments,
                 const std::string& input) {
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  // The null entry ends the array as argv[argc] does for main, and is left out of the count passed
  // below.
  argv.push_back(nullptr);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleGuard restore;
  const ConsoleChoice console{true, true, nullptr, nullptr, false, false};
  const int status = runCommandLine(static_cast<int>(arguments.size()),
                                    argv.data(), in, out, err, console);
  return {status, out.str(), err.str()};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

// A figure printed with two decimals, or "-" for none, against the value.
bool sameFigure(const std::string& printed, const JsonValue& value) {
  if (printed == "-") return value.isNull();
  if (value.isNull()) return false;
  char* end = nullptr;
  const double shown = std::strtod(printed.c_str(), &end);
  // Half a hundredth, and what reading both as doubles may add to it.
  const double slack = 1e-14 * std::max(1.0, std::fabs(value.number));
  // strtod must have used the whole text, so "2.78x" fails. Against 2.78333, "2.78" is off by
  // 0.00333 and passes, while "2.79" is off by 0.00667 and fails.
  return *end == '\0' && std::fabs(shown - value.number) <= 0.005 + slack;
}

std::string headerOf(const std::string& discipline) {
  const int32_t row = disciplineNamed(discipline);
  return row < 0 ? std::string() : FIXED_TEXTS[DISCIPLINES[row].header].utf8;
}

// One section of a document against the text from line `at` on, which it
// moves past the section.
std::string checkSection(const JsonValue& section,
                         const std::vector<std::string>& text, size_t& at) {
  const std::string header = headerOf(section["discipline"].text);
  while (at < text.size() && text[at] != header) ++at;
  // The search goes forward only, so a section out of the text's order also ends here.
  if (at == text.size()) return "no header " + header + " in the text";
  const std::vector<JsonValue>& results = section["results"].items;
  const size_t n = results.size();
  // Header, n results, statistics header and headings, n rows, means: 14 lines for n = 5. Tested
  // once here, it lets the text[at] below go without bounds checks.
  if (at + 1 + n + 2 + n + 1 > text.size()) return header + " cut short";
  ++at;
  // The text has a name's bytes, the document the name as UTF-8.
  for (const JsonValue& r : results) {
    const std::string tail =
        " (" + r["arrival"].text + "," + r["finish"].text + ")";
    const std::string& line = text[at];
    // The length comes first, as the subtraction in the next operand would wrap for a shorter
    // line.
    if (line.size() < tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0 ||
        nameAsUtf8(line.substr(0, line.size() - tail.size())) !=
            r["name"].text) {
      return "result line " + line + " vs " + r["name"].text + tail;
    }
    ++at;
  }
  if (text[at] != FIXED_TEXTS[STATISTICS_HEADER].utf8) {
    return "no statistics after " + header;
  }
  at += 2;  // and the headings
  // With priorities, a column of them follows the service.
  for (const JsonValue& r : results) {
    std::vector<std::string> f = fieldsOf(text[at]);
    bool hasPriority = false;
    // The members are scanned because operator[] throws for an absent key.
    for (const auto& m : r.members) hasPriority |= m.first == "priority";
    if (hasPriority && f.size() == 10) {
      if (f[3] != r["priority"].text) return "priority in row " + text[at];
      // With the priority gone, the nine fields left have the same positions in both layouts.
      f.erase(f.begin() + 3);
    }
    const char* const exact[] = {"name",  "arrival", "service",
                                 "start", "finish",  "turnaround"};
    if (f.size() != 9) return "statistics row " + text[at];
    f[0] = nameAsUtf8(f[0]);
    for (size_t i = 0; i < 6; ++i) {
      if (f[i] != r[exact[i]].text) {
        return std::string(exact[i]) + " in row " + text[at];
      }
    }
    // The weighted turnaround is the one rounded figure of the row, hence the tolerance for it
    // alone.
    if (!sameFigure(f[6], r["weighted"]) || f[7] != r["waiting"].text ||
        f[8] != r["response"].text) {
      return "figures in row " + text[at];
    }
    ++at;
  }
  const std::vector<std::string> means = fieldsOf(text[at]);
  const JsonValue& m = section["means"];
  if (means.size() != 5 || !sameFigure(means[1], m["turnaround"]) ||
      !sameFigure(means[2], m["weighted"]) ||
      !sameFigure(means[3], m["waiting"]) ||
      !sameFigure(means[4], m["response"])) {
    return "means row " + text[at];
  }
  ++at;
  return "";
}

}  // namespace

std::string checkJsonFuzz(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"sched-compare", "-e", "utf-8"};
  size_t at = 0;
  if (size >= 2) {
    // Low byte first, ten bits kept: bytes 0x05 0x01 give 0x105, which picks rows 0, 2 and 8. A
    // single byte is not a mask and stays input.
    const unsigned mask = (data[0] | unsigned{data[1]} << 8) & 0x3FF;
    std::string list;
    for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
      if ((mask >> i & 1) == 0) continue;
      if (!list.empty()) list += ',';
      list += DISCIPLINES[i].name;
    }
    if (!list.empty()) args.push_back("--disciplines=" + list);
    at = 2;
  }
  const std::string input(data + at, data + size);
  std::vector<std::string> json = args;
  // The two argument lists part only here, so a difference in status or errors comes from -j
  // against -s.
  json.push_back("-j");
  args.push_back("-s");
  const Run documents = runInProcess(json, input);
  const Run report = runInProcess(args, input);
  // The status need not be 0: input that one run refuses must be refused alike by the other.
  if (documents.status != report.status) return "the statuses differ";
  if (documents.err != report.err) return "the error lines differ";
  const std::vector<std::string> text = linesOf(report.out);
  // Kept outside the loop, so that a second document is matched against the text after the first
  // one's sections.
  size_t line = 0;
  for (const std::string& d : linesOf(documents.out)) {
    JsonValue doc;
    std::string error;
    if (!parseJson(d, doc, error)) return "a document does not parse: " + error;
    for (const JsonValue& section : doc["sections"].items) {
      const std::string failure = checkSection(section, text, line);
      if (!failure.empty()) return failure + "\ninput:\n" + input;
    }
  }
  return "";
}

namespace {

// What a run of the command line that checkOptionsFuzz compares: its status,
// whether its output outgrew the budget, the number of error lines and the
// start of them, for the message.
struct CountedRun {
  int status;
  bool outputRefused;
  size_t errorLines;
  std::string errorStart;
};

// A drawn exercise may ask for hundreds of gigabytes (a million cycles of a
// hundred processes traced), and its work grows with what it writes: output
// past this budget is refused, and the run must then stop as it does on a
// full disk.
constexpr size_t OUTPUT_BUDGET = size_t{4} << 20;

CountedRun runCounted(const std::vector<std::string>& arguments,
                      const std::string& input) {
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::istringstream in(input);
  // Standard output is counted up to the budget with nothing kept; standard error has no practical
  // limit and keeps 4096 bytes, though its line count covers everything.
  CountedOutput outBuffer(0, OUTPUT_BUDGET);
  CountedOutput errBuffer(4096, SIZE_MAX);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  const ConsoleGuard restore;
  const ConsoleChoice console{true, true, nullptr, nullptr, false, false};
  const int status = runCommandLine(static_cast<int>(arguments.size()),
                                    argv.data(), in, out, err, console);
  return {status, outBuffer.refused(), errBuffer.lines(), errBuffer.kept()};
}

// Both encodings are accepted because the arguments may choose either. The line feed is part of
// the comparison, so further text after it fails.
bool isText(const std::string& line, TextId id) {
  return line == FIXED_TEXTS[id].utf8 + std::string("\n") ||
         line == FIXED_TEXTS[id].gbk + std::string("\n");
}

}  // namespace

std::string checkOptionsFuzz(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"sched-compare"};
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  // The last argument has no zero byte after it. Bytes "-s" and a zero give "-s" and an empty
  // argument; no bytes at all give just the program name.
  if (size > 0) args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  const Options first = parseOptions(argc, argv.data());
  const Options again = parseOptions(argc, argv.data());
  if (first.refusal != again.refusal || first.refused != again.refused ||
      namedFiles(first) != namedFiles(again)) {
    return "two verdicts";
  }
  // Refusals, help and version are still run when files are named, since their verdict comes
  // before any cycle.
  if (first.refusal == Refusal::none && !first.help && !first.version &&
      !namedFiles(first).empty()) {
    return "";  // the files are not the fuzzer's to read
  }
  // The fourth column is given exactly when a chosen section uses priorities, so the cycle is well
  // formed either way and status 0 can be demanded.
  const CountedRun run =
      runCounted(args, usesPriority(first.sections) ? "2\nA 0 3 1\nB 1 2 2\n"
                                                    : "2\nA 0 3\nB 1 2\n");
  if (first.refusal != Refusal::none) {
    if (run.status != 2)
      return "a refusal with status " + std::to_string(run.status);
    if (run.errorLines != 1) return "a refusal in lines: " + run.errorStart;
    return "";
  }
  if (run.outputRefused) {
    if (run.status != 1) {
      return "status " + std::to_string(run.status) + " on a full output";
    }
    if (run.errorLines != 1 || !isText(run.errorStart, WRITE_FAILED)) {
      return "a full output said as: " + run.errorStart;
    }
    return "";
  }
  if (run.status != 0) {
    return "status " + std::to_string(run.status) + ": " + run.errorStart;
  }
  if (run.errorLines != 0) return "an error line: " + run.errorStart;
  return "";
}
