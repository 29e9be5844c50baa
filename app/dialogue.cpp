#include "app/dialogue.h"

#include <algorithm>
#include <ios>
#include <istream>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/token_reader.h"
#include "sched/fcfs.h"
#include "sched/feedback_round_robin.h"
#include "sched/mlfq.h"
#include "sched/round_robin.h"
#include "sched/sjf.h"

namespace {

enum class Outcome { cycleRead, rejected, endOfInput };

bool byArrival(const ProcessRecord& a, const ProcessRecord& b) {
  return a.arrival < b.arrival;
}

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
// typed.
void sortByArrival() {
  std::stable_sort(inputTable, inputTable + processCount, byArrival);
}

void fillWorkingTable(ProcessRecord* table) {
  for (int32_t i = 0; i < processCount; ++i)
    copyForWork(inputTable[i], table[i]);
}

// Turns a failed read into its outcome, after the error line it calls for.
Outcome readFailure(ReadStatus status, std::streambuf& in) {
  if (status == ReadStatus::endOfInput) return Outcome::endOfInput;
  printError(NOT_AN_INTEGER);
  discardLine(in);
  return Outcome::rejected;
}

Outcome readCount(std::streambuf& in) {
  int32_t count = 0;
  const ReadStatus status = readInteger(in, count);
  if (status != ReadStatus::ok) return readFailure(status, in);
  if (count < 1 || count > MAX_PROCESSES) {
    printError(COUNT_OUT_OF_RANGE);
    return Outcome::rejected;
  }
  processCount = count;
  return Outcome::cycleRead;
}

Outcome readProcessList(std::streambuf& in) {
  for (int32_t i = 0; i < processCount; ++i) {
    ProcessRecord& r = inputTable[i];
    if (readWord(in, r.name) != ReadStatus::ok) return Outcome::endOfInput;
    ReadStatus status = readInteger(in, r.arrival);
    if (status == ReadStatus::ok) status = readInteger(in, r.remaining);
    if (status != ReadStatus::ok) return readFailure(status, in);
    r.taken = false;
  }
  return Outcome::cycleRead;
}

// A negative service time would make a process finish before it arrived.
bool anyNegativeService() {
  for (int32_t i = 0; i < processCount; ++i) {
    if (inputTable[i].remaining < 0) return true;
  }
  return false;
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

Outcome readCycle(std::streambuf& in) {
  printHeader(COUNT_PROMPT);
  Outcome outcome = readCount(in);
  if (outcome != Outcome::cycleRead) return outcome;
  printHeader(LIST_PROMPT);
  outcome = readProcessList(in);
  if (outcome != Outcome::cycleRead) return outcome;
  if (anyNegativeService()) {
    printError(NEGATIVE_SERVICE);
    return Outcome::rejected;
  }
  if (exceedsTimeBound()) {
    printError(TIME_OUT_OF_RANGE);
    return Outcome::rejected;
  }
  return Outcome::cycleRead;
}

}  // namespace

void prepareCycle() {
  resetClocks();
  sortByArrival();
  fillWorkingTable(sjfTable);
  fillWorkingTable(fcfsTable);
  fillWorkingTable(rrTable);
  fillWorkingTable(frrTable);
  resetDoneCounts();
}

void runSimulations() {
  runMlfq();
  runSjf();
  runFcfs();
  runRoundRobin();
  runFeedbackRoundRobin();
}

namespace {

// Reports the failure on the error stream, unless that stream is the one
// that failed.
void reportFailure(TextId message) {
  try {
    printError(message);
  } catch (const StreamFailure&) {
  }
}

void runCycles(std::streambuf& source) {
  for (;;) {
    resetClocks();
    const Outcome outcome = readCycle(source);
    if (outcome == Outcome::endOfInput) return;
    if (outcome == Outcome::rejected) continue;
    prepareCycle();
    runSimulations();
  }
}

}  // namespace

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err,
                bool utf8Out, bool utf8Err) {
  setConsole(out, err, utf8Out, utf8Err);
  try {
    runCycles(*in.rdbuf());
  } catch (const StreamFailure& failure) {
    reportFailure(failure.message);
    return 1;
  } catch (const std::ios_base::failure&) {
    // What a standard file buffer throws when a read fails.
    reportFailure(READ_FAILED);
    return 1;
  }
  return 0;
}
