#include "app/dialogue.h"

#include <algorithm>
#include <ios>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/exercise.h"
#include "core/characters.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "core/token_reader.h"
#include "explain/csv_report.h"
#include "explain/json_report.h"
#include "explain/markdown_report.h"
#include "explain/marking.h"
#include "explain/problem_table.h"
#include "sched/disciplines.h"

namespace {

// How reading a cycle ended: with all of it, with an error line and the
// count prompt to come again, or at the end of the input, at the count (quiet)
// or inside the list (said, and the program's status is 1).
enum class Outcome { cycleRead, rejected, endOfInput, listCutShort };

// Stable for any count, so equal arrivals keep the order in which they were
// typed: each record is sorted by one key, its arrival then its position,
// which is cheaper to sort than positions compared through the records.
// Then each record moves to its place through a scratch table and back,
// and is given its place as its slot.
void sortByArrival() {
  constexpr uint64_t POSITIONS = 128;  // more than MAX_PROCESSES
  static_assert(MAX_PROCESSES <= POSITIONS, "a position fits below the key");
  uint64_t keys[MAX_PROCESSES];
  for (int32_t i = 0; i < processCount; ++i) {
    const auto fromLeast = static_cast<uint64_t>(
        int64_t{inputTable[i].arrival} - int64_t{INT32_MIN});
    keys[i] = fromLeast * POSITIONS + static_cast<uint64_t>(i);
  }
  std::sort(keys, keys + processCount);
  static ProcessRecord sorted[MAX_PROCESSES];
  for (int32_t i = 0; i < processCount; ++i) {
    const auto typed = static_cast<int32_t>(keys[i] % POSITIONS);
    sorted[i] = std::move(inputTable[typed]);
    typedSlots[typed] = i;
  }
  for (int32_t i = 0; i < processCount; ++i) {
    inputTable[i] = std::move(sorted[i]);
    inputTable[i].slot = i;
  }
}

// Whether any input was refused in this run, which makes its status 1.
bool refusedAny = false;

// Whether the prompts are printed: not for a report to be saved (--quiet).
bool promptsOn = true;

// An error line about the input. Text typed at a terminal and sent without a
// line feed (Ctrl-D in mid-line) leaves the cursor after it: the line starts
// on a new line of its own then.
void inputError(std::streambuf& in, TextId message,
                std::initializer_list<LinePart> slots) {
  if (errorLineWouldBeGlued(in)) printError({""});
  printErrorMessage(message, slots);
}

// The same for a line of more than one message.
void inputError(std::streambuf& in, std::initializer_list<LinePart> messages) {
  if (errorLineWouldBeGlued(in)) printError({""});
  printError(messages);
}

// After an error line: the rest of the line it was found on goes too, and at
// a terminal whatever else was typed ahead.
Outcome reject(std::streambuf& in) {
  refusedAny = true;
  discardLine(in);
  discardUnreadInput(in);
  return Outcome::rejected;
}

// A message about a token, and the same message ending in a plea for
// half-width digits and spaces, for when full-width ones were typed.
struct TokenMessage {
  TextId plain;
  TextId halfWidth;

  TextId given(bool fullWidth) const { return fullWidth ? halfWidth : plain; }
};
constexpr TokenMessage COUNT_REFUSED{COUNT_NOT_AN_INTEGER,
                                     COUNT_NOT_AN_INTEGER_HALF_WIDTH};
constexpr TokenMessage FIELD_REFUSED{FIELD_OUT_OF_RANGE,
                                     FIELD_OUT_OF_RANGE_HALF_WIDTH};

Outcome readCount(TokenSource& in) {
  int32_t count = 0;
  ShownToken token;
  const ReadStatus status = readInteger(in, count, token);
  if (status == ReadStatus::endOfInput) return Outcome::endOfInput;
  if (status == ReadStatus::notAnInteger) {
    inputError(in, COUNT_REFUSED.given(token.fullWidth), {shown(token.bytes)});
    return reject(in);
  }
  if (status == ReadStatus::outOfRange) {
    inputError(in, COUNT_OUT_OF_RANGE, {shown(token.bytes)});
    return reject(in);
  }
  if (count < 1 || count > MAX_PROCESSES) {
    inputError(in, COUNT_OUT_OF_RANGE, {count});
    return reject(in);
  }
  processCount = count;
  return Outcome::cycleRead;
}

// The input ended with only `whole` processes of the list read.
Outcome listCutShort(std::streambuf& in, int32_t whole) {
  inputError(in, LIST_CUT_SHORT, {processCount - whole});
  return Outcome::listCutShort;
}

// A field of a process: the message for a token that is no integer, and the
// field's name for one out of range.
struct Field {
  TokenMessage notAnInteger;
  TextId name;
};
constexpr Field ARRIVAL{
    {ARRIVAL_NOT_AN_INTEGER, ARRIVAL_NOT_AN_INTEGER_HALF_WIDTH}, ARRIVAL_FIELD};
constexpr Field SERVICE{
    {SERVICE_NOT_AN_INTEGER, SERVICE_NOT_AN_INTEGER_HALF_WIDTH}, SERVICE_FIELD};
constexpr Field PRIORITY{
    {PRIORITY_NOT_AN_INTEGER, PRIORITY_NOT_AN_INTEGER_HALF_WIDTH},
    PRIORITY_FIELD};

// An optional sign and ASCII digits.
bool wholeNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-'))
    text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The error line for field `field` of process k (from 1), named `name`,
// whose token was refused with `status`. Without a priority discipline, a
// name that is a number is most likely a priority typed after the process
// before: the line says so.
void fieldRefused(TokenSource& in, ReadStatus status, int32_t k,
                  std::string_view name, const Field& field,
                  const ShownToken& token, bool withPriority) {
  const bool fullWidth = token.fullWidth || hasFullWidthTypo(name);
  const LinePart notInteger[] = {k, shown(token.bytes)};
  const LinePart outOfRange[] = {k, field.name, shown(token.bytes)};
  const LinePart refusal =
      status == ReadStatus::notAnInteger
          ? withSlots(field.notAnInteger.given(fullWidth),
                      std::begin(notInteger), std::end(notInteger))
          : withSlots(FIELD_REFUSED.given(fullWidth), std::begin(outOfRange),
                      std::end(outOfRange));
  const LinePart number[] = {shown(name)};
  if (!withPriority && wholeNumber(name)) {
    inputError(in, {refusal, withSlots(NAME_IS_A_NUMBER, std::begin(number),
                                       std::end(number))});
  } else {
    inputError(in, {refusal});
  }
}

// A field of process k (from 1), named `name`, with the error line for a
// token that is not one; `token` is the list's, to tell what was read. Its
// error line is apart, so that this part is small enough to be inlined.
ReadStatus readField(TokenSource& in, int32_t& value, int32_t k,
                     std::string_view name, const Field& field,
                     ShownToken& token, bool withPriority) {
  const ReadStatus status = readInteger(in, value, token);
  if (status == ReadStatus::notAnInteger || status == ReadStatus::outOfRange) {
    fieldRefused(in, status, k, name, field, token, withPriority);
  }
  return status;
}

void prompt(std::streambuf& in, TextId text) {
  if (!promptsOn) return;
  printHeader(text);
  promptIs(in, text);
}

// At a terminal a refused process costs only itself: after its error line
// the processes before it are kept, the rest of its line goes with whatever
// was typed ahead, and the list is asked for again from process k. Elsewhere
// false, and the cycle is refused as a whole.
bool askAgainFrom(TokenSource& in, int32_t k, bool withPriority,
                  const char* nameAt) {
  if (!readingTerminal(in)) return false;
  if (nameAt != nullptr) recallFrom(in, nameAt);
  reject(in);
  if (promptsOn) {
    const TextId text = withPriority ? CONTINUE_LIST_PRIORITY : CONTINUE_LIST;
    printMessage(text, {k});
    promptIs(in, text, k);
  }
  return true;
}

constexpr const Field* FIELDS[] = {nullptr, &ARRIVAL, &SERVICE, &PRIORITY};

// Each process as name, arrival and service time, and its priority when
// `withPriority`. Each name is given to its record at its exact size, from
// the input's buffer or, when it was not there whole, from one buffer that
// keeps its capacity.
Outcome readProcessList(TokenSource& in, bool withPriority) {
  static std::string spill;
  ShownToken token;
  releaseWorkingNames();
  for (int32_t i = 0; i < processCount;) {
    ProcessRecord& r = inputTable[i];
    std::string_view name;
    ReadStatus status = readWord(in, name, spill, MAX_NAME_BYTES);
    // Where the name stands among the bytes at hand, while they are the ones
    // it was read from.
    const size_t refills = in.refills();
    if (status == ReadStatus::tooLong) {
      inputError(in, NAME_TOO_LONG, {i + 1});
    } else {
      r.name = name;
    }
    const int32_t k = i + 1;
    if (status == ReadStatus::ok) {
      status =
          readField(in, r.arrival, k, r.name, ARRIVAL, token, withPriority);
    }
    if (status == ReadStatus::ok) {
      status =
          readField(in, r.remaining, k, r.name, SERVICE, token, withPriority);
    }
    if (status == ReadStatus::ok && withPriority) {
      status = readField(in, r.priority, k, r.name, PRIORITY, token, true);
    }
    if (status == ReadStatus::endOfInput) return listCutShort(in, i);
    if (status != ReadStatus::ok) {
      const bool inPlace = status != ReadStatus::tooLong &&
                           in.refills() == refills &&
                           name.data() != spill.data();
      if (askAgainFrom(in, k, withPriority, inPlace ? name.data() : nullptr)) {
        continue;
      }
      return reject(in);
    }
    r.taken = false;
    ++i;
  }
  return Outcome::cycleRead;
}

// A negative service time would make a process finish before it arrived.
// The first such process in the order typed, or -1.
int32_t firstNegativeService() {
  for (int32_t i = 0; i < processCount; ++i) {
    if (inputTable[i].remaining < 0) return i;
  }
  return -1;
}

void negativeServiceRefused(int32_t i) {
  const ProcessRecord& r = inputTable[i];
  printErrorMessage(NEGATIVE_SERVICE, {i + 1, shown(r.name), r.remaining});
}

// Every clock of every discipline stays at or below the latest arrival plus
// all the time the processes can take (a zero service still costs the round
// robins one unit) plus one idle unit per process for the feedback queue.
bool exceedsTimeBound() {
  int64_t latest = INT32_MIN;
  int64_t total = processCount;
  for (int32_t i = 0; i < processCount; ++i) {
    latest = std::max<int64_t>(latest, inputTable[i].arrival);
    total += std::max<int64_t>(inputTable[i].remaining, 1);
  }
  return latest + total > INT32_MAX;
}

// Only the very first bytes of the input may be a byte-order mark; they are
// looked at once the first prompt is out, since at a terminal looking waits
// for the user.
Outcome readCycle(TokenSource& in, bool first, bool withPriority) {
  prompt(in, COUNT_PROMPT);
  if (first) skipByteOrderMark(in);
  Outcome outcome = readCount(in);
  if (outcome != Outcome::cycleRead) return outcome;
  prompt(in, withPriority ? LIST_PROMPT_PRIORITY : LIST_PROMPT);
  outcome = readProcessList(in, withPriority);
  if (outcome != Outcome::cycleRead) return outcome;
  const int32_t negative = firstNegativeService();
  if (negative >= 0) {
    if (errorLineWouldBeGlued(in)) printError({""});
    negativeServiceRefused(negative);
    return reject(in);
  }
  if (exceedsTimeBound()) {
    inputError(in, TIME_OUT_OF_RANGE, {});
    return reject(in);
  }
  return Outcome::cycleRead;
}

}  // namespace

ReadStatus judgeField(std::string_view token, InputField field, int32_t k,
                      std::string_view name) {
  std::stringbuf bytes{std::string(token)};
  TokenStream in(bytes);
  if (field == InputField::name) {
    std::string spill;
    std::string_view word;
    const ReadStatus status = readWord(in, word, spill, MAX_NAME_BYTES);
    if (status == ReadStatus::tooLong) {
      inputError(in, NAME_TOO_LONG, {k});
    }
    return status;
  }
  int32_t value = 0;
  ShownToken shown;
  // A table has a cell for each field: a number in a name cell is no
  // priority typed one field too far, so no hint.
  return readField(in, value, k, name, *FIELDS[static_cast<int>(field)], shown,
                   true);
}

std::vector<int32_t> judgeList() {
  std::vector<int32_t> refused;
  for (int32_t i = 0; i < processCount; ++i) {
    if (inputTable[i].remaining >= 0) continue;
    negativeServiceRefused(i);
    refused.push_back(i + 1);
  }
  if (exceedsTimeBound()) {
    printErrorMessage(TIME_OUT_OF_RANGE, {});
    refused.push_back(0);
  }
  return refused;
}

void prepareCycle() { sortByArrival(); }

namespace {

void runSections(const ExplainOptions& explain) {
  if (explain.statistics || explain.timeline || explain.trace) {
    runExplainedSimulations(explain);
    return;
  }
  runEachSection(explain.sections, RunKept::nothing, [](int32_t) {});
}

}  // namespace

void runSimulations(const ExplainOptions& explain, int32_t problem) {
  openReportBatch();
  try {
    if (problem > 0) {
      printProblemTable(PROBLEM_HEADER, {problem},
                        usesPriority(explain.sections));
    }
    runSections(explain);
  } catch (...) {
    // A failure other than the report's own (which leaves nothing held)
    // still lets out the lines before it, as line by line they would be.
    try {
      closeReportBatch();
    } catch (const StreamFailure&) {
    }
    throw;
  }
  closeReportBatch();
}

namespace {

// Reports the failure on the error stream, unless that stream is the one
// that failed.
void reportFailure(TextId message, std::initializer_list<LinePart> slots) {
  abandonRuns();
  runLogOn = false;
  try {
    printErrorMessage(message, slots);
  } catch (const StreamFailure&) {
  }
}

// Where the prompts and the report go when the JSON documents replace them.
class Discard : public std::streambuf {
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The worst verdict of the cycles marked so far.
Verdict worstMark = Verdict::right;

void markPreparedCycle(int32_t index, const ExplainOptions& explain,
                       std::ostream& out) {
  const Verdict v = markCycle(*explain.answers, index, explain, out);
  if (v == Verdict::fileProblem || worstMark == Verdict::right) worstMark = v;
}

// After a run's last cycle: what the answers hold for cycles it did not have.
void markPastTheRun(int32_t cycles, const ExplainOptions& explain) {
  if (explain.answers == nullptr) return;
  const Verdict v =
      markCyclesPastTheRun(*explain.answers, cycles, explain.sections);
  if (v == Verdict::fileProblem) worstMark = v;
}

// The status of a run whose input ended where it may: 1 when any input was
// refused or the answers had a problem, 3 when an answer was wrong or
// missing, else 0.
int statusAtEnd() {
  if (refusedAny || worstMark == Verdict::fileProblem) return 1;
  return static_cast<int>(worstMark);
}

// Returns the exit status, as statusAtEnd says, or 1 when the input ended
// inside a list.
int runCycles(TokenSource& source, const ExplainOptions& explain,
              std::ostream& out) {
  refusedAny = false;
  worstMark = Verdict::right;
  const bool withPriority = usesPriority(explain.sections);
  promptsOn = !explain.quiet;
  // A spreadsheet's header comes first, whatever follows.
  const bool utf8 = currentConsole().utf8Out;
  if (!explain.json && explain.format == ReportFormat::csv &&
      explain.answers == nullptr) {
    printCsvHeader(out, utf8);
  }
  int32_t accepted = 0;
  prepareLineEditor(source);
  for (bool first = true;; first = false) {
    const Outcome outcome = readCycle(source, first, withPriority);
    if (outcome == Outcome::endOfInput || outcome == Outcome::listCutShort) {
      markPastTheRun(accepted, explain);
    }
    if (outcome == Outcome::endOfInput) {
      if (refusedTypedLine(source)) refusedAny = true;
      return statusAtEnd();
    }
    if (outcome == Outcome::listCutShort) return 1;
    if (outcome == Outcome::rejected) continue;
    prepareCycle();
    ++accepted;
    if (explain.answers != nullptr) {
      markPreparedCycle(accepted, explain, out);
    } else if (explain.json) {
      printCycleDocument(out, explain);
    } else if (explain.format == ReportFormat::csv) {
      printCsvCycle(out, explain, accepted, utf8);
    } else if (explain.format == ReportFormat::markdown) {
      printMarkdownCycle(out, explain, accepted, utf8);
    } else {
      runSimulations(explain, explain.quiet ? accepted : 0);
    }
  }
}

// The drawn cycles one after the other from one stream of draws; with
// --problem only their input.
int runDrawnCycles(const ExerciseOptions& exercise,
                   const ExplainOptions& explain, std::ostream& out) {
  const bool withPriority = usesPriority(explain.sections);
  const bool utf8 = currentConsole().utf8Out;
  const bool csv = !explain.json && explain.format == ReportFormat::csv;
  if (csv && !exercise.problemOnly && explain.answers == nullptr) {
    printCsvHeader(out, utf8);
  }
  const std::string seed = std::to_string(exercise.seed);
  uint64_t state = exercise.seed;
  refusedAny = false;
  worstMark = Verdict::right;
  for (int32_t index = 1; index <= exercise.cycles; ++index) {
    drawCycle(state, exercise, withPriority);
    if (exercise.problemOnly) {
      printProblem(withPriority);
      continue;
    }
    prepareCycle();
    if (explain.answers != nullptr) {
      markPreparedCycle(index, explain, out);
    } else if (explain.json) {
      const std::string keys =
          "\"seed\":" + seed + ",\"index\":" + std::to_string(index) + ",";
      printCycleDocument(out, explain, keys);
    } else if (csv) {
      printCsvCycle(out, explain, index, utf8);
    } else if (explain.format == ReportFormat::markdown) {
      printMarkdownCycle(out, explain, index, utf8);
    } else {
      printProblemTable(SEEDED_PROBLEM_HEADER, {seed, index}, withPriority);
      runSimulations(explain);
    }
  }
  markPastTheRun(exercise.cycles, explain);
  return statusAtEnd();
}

// Sets up the writers and the parameters for a run of cycles and reports
// what stops it; returns the run's status.
template <typename Run>
int runGuarded(std::ostream& out, std::ostream& err, bool utf8Out, bool utf8Err,
               const ExplainOptions& explain, bool silenceOut, Run run) {
  Discard discard;
  std::ostream silent(&discard);
  const ConsoleScope scope(silenceOut ? silent : out, err, utf8Out, utf8Err);
  schedParameters = explain.parameters;
  try {
    return run();
  } catch (const StreamFailure& failure) {
    reportFailure(failure.message, {});
    return 1;
  } catch (const InputFileFailure& failure) {
    reportFailure(INPUT_FILE_UNREADABLE, {shown(failure.file), failure.reason});
    return 1;
  } catch (const std::ios_base::failure&) {
    // What a standard file buffer throws when a read fails.
    reportFailure(READ_FAILED, {});
    return 1;
  }
}

}  // namespace

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err,
                bool utf8Out, bool utf8Err, const ExplainOptions& explain) {
  // The console's input is read in place; any other buffer through a copy.
  auto* const source = dynamic_cast<TokenSource*>(in.rdbuf());
  TokenStream copied(*in.rdbuf());
  const bool document = explain.json || explain.format != ReportFormat::text;
  return runGuarded(out, err, utf8Out, utf8Err, explain, document, [&] {
    return runCycles(source != nullptr ? *source : copied, explain, out);
  });
}

int runExercise(std::ostream& out, std::ostream& err, bool utf8Out,
                bool utf8Err, const ExplainOptions& explain,
                const ExerciseOptions& exercise) {
  const bool silenceOut =
      (explain.json || explain.format != ReportFormat::text) &&
      !exercise.problemOnly;
  return runGuarded(out, err, utf8Out, utf8Err, explain, silenceOut,
                    [&] { return runDrawnCycles(exercise, explain, out); });
}
