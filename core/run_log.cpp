#include "core/run_log.h"

#include <algorithm>

bool runLogOn = false;

namespace {

std::vector<RunTrain> runs[MAX_PROCESSES];
int64_t finishes[MAX_PROCESSES];
std::vector<int32_t> finished;

// Units of the train that start before `time`.
int64_t unitsBefore(const RunTrain& t, int64_t time) {
  const int64_t offset = time - t.start;
  if (offset <= 0 || t.count == 0) return 0;
  const int64_t started =
      t.period == 0 ? 1 : std::min(t.count, (offset - 1) / t.period + 1);
  const int64_t last = offset - (started - 1) * t.period;
  return (started - 1) * t.length + std::min(t.length, last);
}

}  // namespace

void startRunLog() {
  for (std::vector<RunTrain>& r : runs) r.clear();
  finished.clear();
}

void recordRun(int32_t slot, const RunTrain& train) {
  std::vector<RunTrain>& r = runs[slot];
  // A stretch that goes on where the last one ended is the same stretch.
  if (train.count == 1 && !r.empty() && r.back().count == 1 &&
      r.back().start + r.back().length == train.start && train.length > 0) {
    r.back().length += train.length;
    return;
  }
  r.push_back(train);
}

void recordFinish(const ProcessRecord& record) {
  finishes[record.slot] = record.finish;
  finished.push_back(record.slot);
}

const std::vector<RunTrain>& runsOf(int32_t slot) { return runs[slot]; }

int64_t finishOf(int32_t slot) { return finishes[slot]; }

const std::vector<int32_t>& finishOrder() { return finished; }

int64_t unitsWithin(const RunTrain& train, int64_t from, int64_t to) {
  return unitsBefore(train, to) - unitsBefore(train, from);
}
