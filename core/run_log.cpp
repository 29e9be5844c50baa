#include "core/run_log.h"

#include <algorithm>

bool runLogOn = false;

namespace {

std::vector<RunTrain> runs[MAX_PROCESSES];
int64_t finishes[MAX_PROCESSES];
std::vector<int32_t> finished;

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
