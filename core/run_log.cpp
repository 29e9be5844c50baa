#include "core/run_log.h"

bool runLogOn = false;

std::vector<LoggedRun> loggedRuns;

namespace {

int64_t finishes[MAX_PROCESSES];
std::vector<int32_t> finished;

// The log sorted by slot, and how much of it: -1 while the lists still hold
// the last section's.
std::vector<RunTrain> slotRuns[MAX_PROCESSES];
int64_t sortedOut = -1;

// The sums by slot, and the size of the log they were taken over (-1: none).
int64_t slotUnits[MAX_PROCESSES];
int64_t slotFirstStart[MAX_PROCESSES];
int64_t summedOver = -1;

int64_t logSize() { return static_cast<int64_t>(loggedRuns.size()); }

void sortOutBySlot() {
  if (sortedOut < 0) {
    for (std::vector<RunTrain>& r : slotRuns) r.clear();
    sortedOut = 0;
  }
  for (; sortedOut < logSize(); ++sortedOut) {
    const LoggedRun& run = loggedRuns[static_cast<size_t>(sortedOut)];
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

void sumBySlot() {
  if (summedOver == logSize()) return;
  std::fill(slotUnits, slotUnits + MAX_PROCESSES, int64_t{0});
  std::fill(slotFirstStart, slotFirstStart + MAX_PROCESSES, int64_t{0});
  // Backwards, so that the start left for a slot is its earliest.
  for (size_t i = loggedRuns.size(); i-- > 0;) {
    const LoggedRun& run = loggedRuns[i];
    slotUnits[run.slot] += run.train.length * run.train.count;
    slotFirstStart[run.slot] = run.train.start;
  }
  summedOver = logSize();
}

}  // namespace

void startRunLog() {
  loggedRuns.clear();
  finished.clear();
  sortedOut = -1;
  summedOver = -1;
}

void recordRun(int32_t slot, const RunTrain& train) {
  if (!loggedRuns.empty()) {
    LoggedRun& last = loggedRuns.back();
    // Not onto a dispatch that took no time: grown, it could then join the
    // stretch before it, which runsOf would not do.
    if (last.slot == slot && train.count == 1 && last.train.count == 1 &&
        last.train.start + last.train.length == train.start &&
        train.length > 0 && last.train.length > 0) {
      last.train.length += train.length;
      return;
    }
  }
  loggedRuns.push_back({train, slot});
}

void recordFinish(const ProcessRecord& record) {
  finishes[record.slot] = record.finish;
  finished.push_back(record.slot);
}

const std::vector<RunTrain>& runsOf(int32_t slot) {
  if (sortedOut != logSize()) sortOutBySlot();
  return slotRuns[slot];
}

int64_t unitsOf(int32_t slot) {
  sumBySlot();
  return slotUnits[slot];
}

int64_t firstStartOf(int32_t slot) {
  sumBySlot();
  return slotFirstStart[slot];
}

int64_t finishOf(int32_t slot) { return finishes[slot]; }

const std::vector<int32_t>& finishOrder() { return finished; }
