#include "core/run_log.h"

#include <algorithm>

bool runLogOn = false;

std::vector<RunTrain> loggedRuns[MAX_PROCESSES];

namespace {

int64_t finishes[MAX_PROCESSES];
std::vector<int32_t> finished;

}  // namespace

void startRunLog() {
  for (std::vector<RunTrain>& r : loggedRuns) r.clear();
  finished.clear();
}

void recordRun(int32_t slot, const RunTrain& train) { appendRun(slot, train); }

void recordFinish(const ProcessRecord& record) {
  finishes[record.slot] = record.finish;
  finished.push_back(record.slot);
}

int64_t finishOf(int32_t slot) { return finishes[slot]; }

const std::vector<int32_t>& finishOrder() { return finished; }
