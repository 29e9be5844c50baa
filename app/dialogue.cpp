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
#include "core/characters.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "core/token_reader.h"
#include "explain/json_report.h"
#include "sched/disciplines.h"
#include "sched/fcfs.h"
#include "sched/feedback_round_robin.h"
#include "sched/mlfq.h"
#include "sched/round_robin.h"
#include "sched/sjf.h"

namespace {

// How reading a cycle ended: with all of it, with an error line and the
// count prompt to come again, or at the end of the input, at the count (quiet)
// or inside the list (said, and the program's status is 1).
enum class Outcome { cycleRead, rejected, endOfInput, listCutShort };

void resetClocks() {
  mlfqClock = 0;
  sjfClock = 0;
  fcfsClock = 0;
  rrClock = 0;
  frrClock = 0;
}

void resetDoneCounts() {
  mlfqDoneCount = 0;
  sjfDoneCount = 0;
  rrDoneCount = 0;
  frrDoneCount = 0;
}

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
    sorted[i] = std::move(inputTable[keys[i] % POSITIONS]);
  }
  for (int32_t i = 0; i < processCount; ++i) {
    inputTable[i] = std::move(sorted[i]);
    inputTable[i].slot = i;
  }
}

// The four working tables, filled in one pass over the input.
void fillWorkingTables() {
  for (int32_t i = 0; i < processCount; ++i) {
    const ProcessRecord& r = inputTable[i];
    copyForWork(r, sjfTable[i]);
    copyForWork(r, fcfsTable[i]);
    copyForWork(r, rrTable[i]);
    copyForWork(r, frrTable[i]);
  }
}

// Whether any input was refused in this run, which makes its status 1.
bool refusedAny = false;

// An error line about the input. Text typed at a terminal and sent without a
// line feed (Ctrl-D in mid-line) leaves the cursor after it: the line starts
// on a new line of its own then.
void inputError(std::streambuf& in, std::initializer_list<LinePart> parts) {
  if (errorLineWouldBeGlued(in)) printError({""});
  printError(parts);
}

void inputError(std::streambuf& in, const std::vector<LinePart>& parts) {
  if (errorLineWouldBeGlued(in)) printError({""});
  printErrorParts(parts);
}

// After an error line: the rest of the line it was found on goes too, and at
// a terminal whatever else was typed ahead.
Outcome reject(std::streambuf& in) {
  refusedAny = true;
  discardLine(in);
  discardUnreadInput(in);
  return Outcome::rejected;
}

// The end of a message about a token: a plea for half-width digits and
// spaces when full-width ones were typed.
TextId retry(bool fullWidth) {
  return fullWidth ? TOKEN_RETRY_HALF_WIDTH : TOKEN_RETRY;
}

Outcome readCount(TokenSource& in) {
  int32_t count = 0;
  ShownToken token;
  const ReadStatus status = readInteger(in, count, token);
  if (status == ReadStatus::endOfInput) return Outcome::endOfInput;
  if (status == ReadStatus::notAnInteger) {
    inputError(
        in, {COUNT_NOT_AN_INTEGER, shown(token.bytes), retry(token.fullWidth)});
    return reject(in);
  }
  if (status == ReadStatus::outOfRange) {
    inputError(in, {COUNT_OUT_OF_RANGE, shown(token.bytes), RETRY});
    return reject(in);
  }
  if (count < 1 || count > MAX_PROCESSES) {
    inputError(in, {COUNT_OUT_OF_RANGE, count, RETRY});
    return reject(in);
  }
  processCount = count;
  return Outcome::cycleRead;
}

// The input ended with only `whole` processes of the list read.
Outcome listCutShort(std::streambuf& in, int32_t whole) {
  inputError(in, {LIST_CUT_SHORT, processCount - whole, LIST_CUT_SHORT_TAIL});
  return Outcome::listCutShort;
}

// A field of a process: the message for a token that is no integer, and the
// field's name for one out of range.
struct Field {
  TextId notAnInteger;
  TextId name;
};
constexpr Field ARRIVAL{ARRIVAL_NOT_AN_INTEGER, ARRIVAL_FIELD};
constexpr Field SERVICE{SERVICE_NOT_AN_INTEGER, SERVICE_FIELD};
constexpr Field PRIORITY{PRIORITY_NOT_AN_INTEGER, PRIORITY_FIELD};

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
  const TextId end = retry(token.fullWidth || hasFullWidthTypo(name));
  std::vector<LinePart> parts;
  if (status == ReadStatus::notAnInteger) {
    parts = {PROCESS_NOT_AN_INTEGER, k, field.notAnInteger, shown(token.bytes),
             end};
  } else {
    parts = {
        PROCESS_NOT_AN_INTEGER, k,  OF_PROCESS, field.name, FIELD_OUT_OF_RANGE,
        shown(token.bytes),     end};
  }
  if (!withPriority && wholeNumber(name)) {
    parts.insert(parts.end(),
                 {NAME_IS_A_NUMBER, shown(name), NAME_IS_A_NUMBER_TAIL});
  }
  inputError(in, parts);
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

// At a terminal a refused process costs only itself: after its error line
// the processes before it are kept, the rest of its line goes with whatever
// was typed ahead, and the list is asked for again from process k. Elsewhere
// false, and the cycle is refused as a whole.
bool askAgainFrom(TokenSource& in, int32_t k, bool withPriority,
                  const char* nameAt) {
  if (!readingTerminal(in)) return false;
  if (nameAt != nullptr) recallFrom(in, nameAt);
  reject(in);
  printLine({CONTINUE_FROM, k,
             withPriority ? CONTINUE_LIST_PRIORITY : CONTINUE_LIST});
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
      inputError(in, {NAME_TOO_LONG, i + 1, NAME_TOO_LONG_TAIL});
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
  printError({NEGATIVE_SERVICE, i + 1, NEGATIVE_SERVICE_NAME, shown(r.name),
              NEGATIVE_SERVICE_VALUE, r.remaining, RETRY});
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
  printHeader(COUNT_PROMPT);
  if (first) skipByteOrderMark(in);
  Outcome outcome = readCount(in);
  if (outcome != Outcome::cycleRead) return outcome;
  printHeader(withPriority ? LIST_PROMPT_PRIORITY : LIST_PROMPT);
  outcome = readProcessList(in, withPriority);
  if (outcome != Outcome::cycleRead) return outcome;
  const int32_t negative = firstNegativeService();
  if (negative >= 0) {
    if (errorLineWouldBeGlued(in)) printError({""});
    negativeServiceRefused(negative);
    return reject(in);
  }
  if (exceedsTimeBound()) {
    inputError(in, {TIME_OUT_OF_RANGE});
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
      inputError(in, {NAME_TOO_LONG, k, NAME_TOO_LONG_TAIL});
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
    printError({TIME_OUT_OF_RANGE});
    refused.push_back(0);
  }
  return refused;
}

void prepareCycle() {
  resetClocks();
  sortByArrival();
  fillWorkingTables();
  resetDoneCounts();
}

namespace {

void runSections(const ExplainOptions& explain) {
  if (explain.statistics || explain.timeline) {
    runExplainedSimulations(explain);
    return;
  }
  const SectionList& sections = explain.sections;
  for (int32_t s = 0; s < sections.count; ++s) {
    DISCIPLINES[sections.rows[s]].run();
  }
}

}  // namespace

void runSimulations(const ExplainOptions& explain) {
  openReportBatch();
  try {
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

// A failure can stop a simulation part way, with records still queued; the
// queues are emptied so that the dialogue can run again in this process.
void emptyQueues() {
  for (RecordQueue& q : mlfqLevels) q = RecordQueue();
  frrQueue = RecordQueue();
}

// Reports the failure on the error stream, unless that stream is the one
// that failed.
void reportFailure(std::initializer_list<LinePart> message) {
  emptyQueues();
  runLogOn = false;
  try {
    printError(message);
  } catch (const StreamFailure&) {
  }
}

// Where the prompts and the report go when the JSON documents replace them.
class Discard : public std::streambuf {
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Returns the exit status: 1 at the end of the input when any input was
// refused on the way, so that a script can tell.
int runCycles(TokenSource& source, const ExplainOptions& explain,
              std::ostream& out) {
  refusedAny = false;
  const bool withPriority = usesPriority(explain.sections);
  prepareLineEditor(source);
  for (bool first = true;; first = false) {
    resetClocks();
    const Outcome outcome = readCycle(source, first, withPriority);
    if (outcome == Outcome::endOfInput) return refusedAny ? 1 : 0;
    if (outcome == Outcome::listCutShort) return 1;
    if (outcome == Outcome::rejected) continue;
    prepareCycle();
    if (explain.json) {
      printCycleDocument(out, explain);
    } else {
      runSimulations(explain);
    }
  }
}

}  // namespace

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err,
                bool utf8Out, bool utf8Err, const ExplainOptions& explain) {
  // Kept for the life of the program, since the writers keep pointing here.
  static Discard discard;
  static std::ostream silent(&discard);
  setConsole(explain.json ? silent : out, err, utf8Out, utf8Err);
  schedParameters = explain.parameters;
  // The console's input is read in place; any other buffer through a copy.
  auto* const source = dynamic_cast<TokenSource*>(in.rdbuf());
  TokenStream copied(*in.rdbuf());
  try {
    return runCycles(source != nullptr ? *source : copied, explain, out);
  } catch (const StreamFailure& failure) {
    reportFailure({failure.message});
    return 1;
  } catch (const InputFileFailure& failure) {
    reportFailure({INPUT_FILE_UNREADABLE, shown(failure.file),
                   INPUT_FILE_REASON, failure.reason});
    return 1;
  } catch (const std::ios_base::failure&) {
    // What a standard file buffer throws when a read fails.
    reportFailure({READ_FAILED});
    return 1;
  }
}
