#include "core/run_log.h"

#include <algorithm>
#include <cstddef>

bool runLogOn = false;
bool runLogKeepsTrains = true;

int64_t slotUnits[MAX_PROCESSES];
int64_t slotFirstStart[MAX_PROCESSES];

int64_t loggedFinishes[MAX_PROCESSES];
int32_t finishedSlots[MAX_PROCESSES];
size_t finishedCount = 0;

RunLogEntries runLogEntries{nullptr, nullptr, nullptr};

namespace {

std::vector<LoggedRun> logStorage;  // as large as the entries' room

// The log sorted by slot, and how much of it: -1 while the lists still hold
// the last section's.
std::vector<RunTrain> slotRuns[MAX_PROCESSES];
int64_t sortedOut = -1;

// The size of the log the sums were taken over (-1: none).
int64_t summedOver = -1;

int64_t logSize() { return runLogEntries.end - runLogEntries.begin; }

void sortOutBySlot() {
  if (sortedOut < 0) {
    for (std::vector<RunTrain>& r : slotRuns) r.clear();
    sortedOut = 0;
  }
  for (; sortedOut < logSize(); ++sortedOut) {
    const LoggedRun& run = runLogEntries.begin[sortedOut];
    const RunTrain& train = run.train;
    std::vector<RunTrain>& r = slotRuns[run.slot];
    // A stretch that goes on where the last one ended is the same stretch.
    if (train.count == 1 && !r.empty() && r.back().count == 1 &&
        r.back().start + r.back().length == train.start && train.length > 0) {
      r.back().length += train.length;
    } else {
      r.push_back(train);
    }
  }
}

void clearSums() {
  std::fill(slotUnits, slotUnits + MAX_PROCESSES, int64_t{0});
  std::fill(slotFirstStart, slotFirstStart + MAX_PROCESSES, NOT_STARTED);
}

}  // namespace

void sumTrainsBySlot() {
  if (summedOver == logSize()) return;
  clearSums();
  // Backwards, so that the start left for a slot is its earliest.
  for (const LoggedRun* at = runLogEntries.end; at-- != runLogEntries.begin;) {
    const LoggedRun& run = *at;
    slotUnits[run.slot] += run.train.length * run.train.count;
    slotFirstStart[run.slot] = run.train.start;
  }
  summedOver = logSize();
}

void growRunLog() {
  const ptrdiff_t held = runLogEntries.end - runLogEntries.begin;
  logStorage.resize(std::max<size_t>(1024, 2 * logStorage.size()));
  runLogEntries.begin = logStorage.data();
  runLogEntries.end = runLogEntries.begin + held;
  runLogEntries.limit = runLogEntries.begin + logStorage.size();
}

void startRunLog(bool keepTrains) {
  runLogKeepsTrains = keepTrains;
  runLogEntries.end = runLogEntries.begin;
  // No room without the trains: every run goes to the sums.
  runLogEntries.limit =
      runLogEntries.begin + (runLogKeepsTrains ? logStorage.size() : 0);
  finishedCount = 0;
  sortedOut = -1;
  summedOver = -1;
  if (!runLogKeepsTrains) clearSums();
}

namespace {

// The end of recordStretch when the entries are out of room, or keep none,
// apart so that the usual way saves nothing across a call.
void appendStretchAfterGrowing(int32_t slot, int64_t start, int64_t length) {
  if (!runLogKeepsTrains) {
    addToSums(slot, start, length);
    return;
  }
  growRunLog();
  appendRun(slot, {start, 0, length, 1});
}

}  // namespace

void recordStretch(int32_t slot, int64_t start, int64_t length) {
  LoggedRun* const end = runLogEntries.end;
  if (end == runLogEntries.limit) {
    appendStretchAfterGrowing(slot, start, length);
    return;
  }
  end->train = {start, 0, length, 1};
  end->slot = slot;
  runLogEntries.end = end + 1;
}

void recordTrain(int32_t slot, const RunTrain& train) {
  appendRun(slot, train);
}

const std::vector<RunTrain>& runsOf(int32_t slot) {
  if (sortedOut != logSize()) sortOutBySlot();
  return slotRuns[slot];
}
