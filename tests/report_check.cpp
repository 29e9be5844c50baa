/*
 * Checks what the production scheduler prints, both for a single cycle and for a whole dialogue,
 * and reports the result as a string that is empty on success and otherwise says what went wrong.
 * A cycle's report is split into lines and checked section by section against rules any valid
 * schedule must meet, without a model. The dialogue checks build an expected transcript through a
 * callback that validates the report of each cycle it is given. The fuzz entry point decodes bytes
 * into options, a failure mode and input, then runs the dialogue whole or over stream buffers that
 * fail at a chosen byte. A separate check compares production with the literal models.
 */
#include "tests/report_check.h"

#include <algorithm>
#include <cstdint>
#include <ios>
#include <istream>
#include <map>
#include <sstream>
#include <utility>

#include "app/dialogue.h"
#include "core/fixed_texts.h"
#include "core/process_record.h"
#include "core/token_reader.h"
#include "sched/disciplines.h"
#include "tests/console_guard.h"
#include "tests/explain_check.h"
#include "tests/fuzz_input.h"
#include "tests/parameters_guard.h"
#include "tests/reference_model.h"

namespace {

// Text after the last line feed is not returned as a line; it only makes `complete` false. Empty
// text gives no lines and counts as complete.
std::vector<std::string> splitLines(const std::string& text, bool& complete) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  complete = start == text.size();
  return lines;
}

bool parseNumber(const std::string& s, int64_t& value) {
  // Twelve characters at most, so std::stoll below cannot overflow an int64_t and throw.
  if (s.empty() || s.size() > 12) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t j = i; j < s.size(); ++j) {
    if (s[j] < '0' || s[j] > '9') return false;
  }
  // A padded number such as "07" is refused, because a report that pads its figures has the wrong
  // bytes even if the value is right.
  if (s.size() - i > 1 && s[i] == '0') return false;
  value = std::stoll(s);
  return true;
}

struct Result {
  std::string name;
  int64_t arrival;
  int64_t finish;
};

// "name (arrival,finish)"; names hold no blank, so the first " (" splits.
bool parseResult(const std::string& line, Result& r) {
  const size_t open = line.find(" (");
  const size_t comma = line.find(',', open);
  // An empty line has no " (" and returns here before back() is called on it. A final ')' must lie
  // after the comma, so neither length passed to substr below can wrap round.
  if (open == std::string::npos || comma == std::string::npos ||
      line.back() != ')') {
    return false;
  }
  r.name = line.substr(0, open);
  return parseNumber(line.substr(open + 2, comma - open - 2), r.arrival) &&
         parseNumber(line.substr(comma + 1, line.size() - comma - 2), r.finish);
}

// Processes that share a name and an arrival cannot be told apart in a
// report, so each such group is checked as a whole: the same number of lines,
// and the finishes, matched in ascending order to the ascending services,
// none too early (such a matching exists exactly when this one works).
std::string checkSection(const std::vector<TypedProcess>& ps,
                         const std::vector<std::string>& lines, size_t first) {
  std::map<std::pair<std::string, int64_t>, std::vector<int64_t>> services;
  for (const TypedProcess& p : ps)
    services[{p.name, p.arrival}].push_back(p.service);
  std::map<std::pair<std::string, int64_t>, std::vector<int64_t>> finishes;
  int64_t lastFinish = INT64_MIN;
  // The caller has already matched the number of lines to the sections, so these indexes stay
  // within `lines`.
  for (size_t i = first; i < first + ps.size(); ++i) {
    Result r;
    if (!parseResult(lines[i], r)) return "malformed result line: " + lines[i];
    // Equal finishes are allowed, since a process of no service can finish at the same clock as
    // another.
    if (r.finish < lastFinish) return "finish times go back: " + lines[i];
    lastFinish = r.finish;
    finishes[{r.name, r.arrival}].push_back(r.finish);
  }
  for (auto& [key, group] : services) {
    // Looking up a key that was never printed adds an empty group, so a missing process shows up
    // as listed 0 times.
    std::vector<int64_t>& done = finishes[key];
    if (done.size() != group.size()) {
      return "process " + key.first + " listed " + std::to_string(done.size()) +
             " times, typed " + std::to_string(group.size());
    }
    std::sort(group.begin(), group.end());
    std::sort(done.begin(), done.end());
    // For arrival 3 and services 2 and 5 the finishes must reach 5 and 8: 6 and 8 pass, while 7
    // and 7 fail on the second.
    for (size_t k = 0; k < group.size(); ++k) {
      if (done[k] < key.second + group[k]) {
        return "process " + key.first + " finishes before its service is done";
      }
    }
  }
  if (finishes.size() != services.size()) return "a process that was not typed";
  return "";
}

}  // namespace

std::string checkCycleReport(const std::vector<TypedProcess>& ps,
                             const std::string& report,
                             const SectionList& sections) {
  bool complete = false;
  const std::vector<std::string> lines = splitLines(report, complete);
  if (!complete) return "report does not end with a line feed";
  // One header and one line per process. Five processes in three sections make 18 lines, with
  // headers at 0, 6 and 12.
  const size_t sectionSize = ps.size() + 1;
  const size_t count = static_cast<size_t>(sections.count);
  if (lines.size() != count * sectionSize) return "wrong number of lines";
  for (size_t s = 0; s < count; ++s) {
    const size_t at = s * sectionSize;
    if (lines[at] != FIXED_TEXTS[DISCIPLINES[sections.rows[s]].header].gbk) {
      return "header " + std::to_string(s + 1) + " wrong: " + lines[at];
    }
    const std::string failure = checkSection(ps, lines, at + 1);
    if (!failure.empty())
      return "section " + std::to_string(s + 1) + ": " + failure;
  }
  return "";
}

// Returns the report the dialogue should show for this cycle, and puts the first problem found in
// `failure`, leaving one already there untouched. The report comes from production itself, so
// comparing transcripts alone would not notice a wrong schedule; the checks made here do.
std::string checkedFreshReport(const std::vector<TypedProcess>& ps,
                               std::string& failure,
                               const ExplainOptions& options) {
  const ParametersGuard use(options.parameters);
  // The structural check counts on header and result lines only, so it runs on a report with both
  // explanations off. The explained text is produced separately at the end.
  const ExplainOptions plain{false, false, options.sections,
                             options.parameters};
  const std::string report = runProductionCycle(ps, plain);
  std::string problem = checkCycleReport(ps, report, options.sections);
  const bool explained = options.statistics || options.timeline;
  for (int32_t s = 0; s < options.sections.count; ++s) {
    const auto d = static_cast<Discipline>(options.sections.rows[s]);
    if (problem.empty() && explained) problem = checkExplainInvariants(d, ps);
  }
  if (failure.empty() && !problem.empty()) {
    failure = problem + "\nin the cycle:\n" + typedCycle(ps) + "with " +
              shownParameters() + "\n";
  }
  return explained ? runProductionCycle(ps, options) : report;
}

std::string checkDialogue(const std::string& input,
                          const ExplainOptions& options) {
  const ConsoleGuard restore;
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runDialogue(in, out, err, false, false, options);
  std::string failure;
  const Transcript want = expectedTranscript(
      input,
      [&failure, &options](const std::vector<TypedProcess>& ps) {
        return checkedFreshReport(ps, failure, options);
      },
      usesPriority(options.sections));
  // A bad cycle is told first, since its message carries the processes and parameters needed to
  // repeat it.
  if (!failure.empty()) return failure;
  if (out.str() != want.out) return "standard output differs";
  if (err.str() != want.err) return "standard error differs";
  return status == want.status ? "" : "wrong exit status";
}

namespace {

// The disciplines the dialogue fuzzing chooses from: every row of the table.
std::vector<int32_t> dialogueRows() {
  std::vector<int32_t> rows;
  for (int32_t r = 0; r < DISCIPLINE_COUNT; ++r) rows.push_back(r);
  return rows;
}

// Gives the first `limit` bytes of the text, then fails as a standard file
// buffer does when a read fails.
class FailingInput : public std::streambuf {
 public:
  FailingInput(const std::string& text, size_t limit)
      : text_(text.substr(0, limit)), fails_(limit < text.size()) {
    // The get area points straight into text_, which must therefore stay unchanged while the
    // buffer is in use. With a limit of 0 the area is empty and the first read already reaches
    // underflow.
    char* begin = &text_[0];
    setg(begin, begin, begin + text_.size());
  }

 protected:
  int_type underflow() override {
    // The read functions of std::istream catch this and set badbit, which is how a failed read
    // differs from a plain end of input.
    if (fails_) throw std::ios_base::failure("read failed");
    return traits_type::eof();
  }

 private:
  std::string text_;
  bool fails_;
};

// Takes the first `limit` bytes written, then refuses every further one.
class FailingOutput : public std::streambuf {
 public:
  explicit FailingOutput(size_t limit) : limit_(limit) {}
  const std::string& taken() const { return taken_; }

 protected:
  // No put area is ever set, so each character written comes through here and the limit holds to
  // the exact byte.
  int_type overflow(int_type c) override {
    // An eof argument carries no character to store; returning 0, which is not eof, reports
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
    if (taken_.size() >= limit_) return traits_type::eof();
    taken_.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  size_t limit_;
  std::string taken_;
};

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// With output failing after `limit` bytes (`input` whole), or the input
// failing after `limit` bytes.
std::string checkFailingDialogue(const std::string& input, bool outputFails,
                                 size_t limit, const ExplainOptions& options) {
  const ConsoleGuard restore;
  FailingInput inBuffer(input, outputFails ? input.size() : limit);
  FailingOutput outBuffer(outputFails ? limit : SIZE_MAX);
  std::istream in(&inBuffer);
  std::ostream out(&outBuffer);
  std::ostringstream err;
  int status = 0;
  try {
    status = runDialogue(in, out, err, false, false, options);
  } catch (...) {
    return "an exception escaped the dialogue";
  }
  std::string failure;
  const Transcript want = expectedTranscript(
      outputFails ? input : input.substr(0, limit),
      [&failure, &options](const std::vector<TypedProcess>& ps) {
        return checkedFreshReport(ps, failure, options);
      },
      usesPriority(options.sections));
  if (!failure.empty()) return failure;
  // A limit that is never passed is no failure: if 10 bytes are expected and the limit is 10, the
  // run must match the full transcript and its status.
  const bool failed =
      outputFails ? limit < want.out.size() : limit < input.size();
  if (!failed) {
    if (outBuffer.taken() != want.out) return "standard output differs";
    if (err.str() != want.err) return "standard error differs";
    return status == want.status ? "" : "wrong exit status";
  }
  const std::string message =
      gbkText(outputFails ? WRITE_FAILED : READ_FAILED) + "\n";
  // A read that fails inside a list is said instead of its end.
  std::string errBefore = want.err;
  if (!outputFails && want.cutShort) {
    // Drops the last line. The search starts before the final line feed, so "a\nb\n" becomes
    // "a\n"; with a single line rfind gives npos, npos + 1 is 0, and everything goes.
    errBefore.erase(errBefore.rfind('\n', errBefore.size() - 2) + 1);
  }
  // Output stops where the failure came: after exactly `limit` bytes, or,
  // when the input failed, wherever the dialogue needed the byte it could
  // not read (past the last token of a cycle, say, to see that it ended).
  if (outputFails ? outBuffer.taken() != want.out.substr(0, limit)
                  : !startsWith(want.out, outBuffer.taken())) {
    return "output before the failure differs";
  }
  // Some of the error lines of the input before the failure, then the
  // failure's.
  const std::string e = err.str();
  // When less was written than the message is long, `before` is 0 rather than wrapping round, and
  // the comparison below fails as it should.
  const size_t before = e.size() - std::min(e.size(), message.size());
  if (e.substr(before) != message) return "no error line for the failure";
  if (!startsWith(errBefore, e.substr(0, before))) {
    return "error lines before the failure differ";
  }
  return status == 1 ? "" : "exit status not 1 after a failure";
}

}  // namespace

// The first byte picks the mode (0 whole, 1 output fails, 2 input fails) and the two explanation
// flags; the next two give the limit, low byte first, so 16 and 1 mean 272. From 12 up, the bytes
// that follow also choose sections and parameters. A first byte of 17 gives mode 2, the first flag
// on, and chosen options. Fewer than three bytes are all input.
std::string checkDialogueFuzz(const uint8_t* data, size_t size) {
  if (size < 3) return checkDialogue(std::string(data, data + size));
  const int mode = data[0] % 3;
  const int blocks = data[0] / 3 % 4;
  ExplainOptions options{(blocks & 1) != 0, (blocks & 2) != 0};
  const size_t limit = data[1] | size_t{data[2]} << 8;
  size_t at = 3;
  if (data[0] >= 12) {
    at += optionsFromBytes(data + at, size - at, dialogueRows(),
                           options.sections, options.parameters);
  }
  const std::string input(data + at, data + size);
  if (mode == 0) return checkDialogue(input, options);
  return checkFailingDialogue(input, mode == 1, limit, options);
}

// Runs under whatever parameters the caller has in force and stops at the first discipline that
// differs, giving both texts and the input.
std::string checkAgainstModels(const std::vector<TypedProcess>& ps) {
  for (Discipline d : EVERY_DISCIPLINE) {
    const std::string want = referenceSection(d, ps);
    const std::string got = runProduction(d, ps);
    if (got != want) {
      return std::string(disciplineName(d)) + " differs with " +
             shownParameters() + "\ninput:\n" + typedCycle(ps, true) +
             "literal:\n" + want + "production:\n" + got;
    }
  }
  return "";
}
