#include "sched/mlfq.h"

#include <algorithm>

#include "core/line_writers.h"

RecordQueue level1;
RecordQueue level2;
RecordQueue level3;
RecordQueue level4;
int32_t mlfqClock = 0;
int32_t mlfqDoneCount = 0;

namespace {

constexpr int32_t LEVEL_COUNT = 4;
constexpr int32_t BOTTOM_QUANTUM = 4;

RecordQueue* const levels[LEVEL_COUNT] = {&level1, &level2, &level3, &level4};

bool allLevelsEmpty() {
  return level1.empty() && level2.empty() && level3.empty() && level4.empty();
}

void complete(RecordQueue& level, int32_t ran) {
  ProcessRecord& f = level.front();
  mlfqClock += ran;
  f.remaining = 0;
  f.finish = mlfqClock;
  mlfqFinished[mlfqDoneCount] = std::move(f);
  ++mlfqDoneCount;
  level.pop();
}

// Admits, in table order, every record that has arrived by now. Admitted
// records form a prefix of the sorted table because the clock never goes
// back, so `nextAdmit` replaces a scan of the whole table.
bool admitArrivals(int32_t& nextAdmit) {
  bool admitted = false;
  while (nextAdmit < processCount &&
         inputTable[nextAdmit].arrival <= mlfqClock) {
    inputTable[nextAdmit].taken = true;
    level1.push(inputTable[nextAdmit]);
    admitted = true;
    ++nextAdmit;
  }
  return admitted;
}

// Runs k whole rounds of the bottom level at once while only it is busy. Exact
// because in those rounds each dispatch takes the full quantum, no record
// finishes (each keeps more than 4k units) and no admission test can succeed
// (the last of them happens before the next arrival); after k whole rounds
// the level is back in the same order. Returns false when not even one round
// qualifies, and the caller dispatches step by step.
bool skipBottomRounds(int32_t nextAdmit) {
  const int64_t m = static_cast<int64_t>(level4.size());
  int32_t least = INT32_MAX;
  for (int64_t i = 0; i < m; ++i) {
    least = std::min(least, level4.front().remaining);
    level4.push(std::move(level4.front()));
    level4.pop();
  }
  int64_t k = (least - 1) / BOTTOM_QUANTUM;
  if (nextAdmit < processCount) {
    // Dispatch d (from 0) starts at clock + 4d and must start before arrival.
    const int64_t gap = int64_t{inputTable[nextAdmit].arrival} - mlfqClock;
    const int64_t dispatches = (gap - 1) / BOTTOM_QUANTUM + 1;
    k = std::min(k, dispatches / m);
  }
  if (k <= 0) return false;
  for (int64_t i = 0; i < m; ++i) {
    level4.front().remaining -= static_cast<int32_t>(k * BOTTOM_QUANTUM);
    level4.push(std::move(level4.front()));
    level4.pop();
  }
  mlfqClock += static_cast<int32_t>(k * BOTTOM_QUANTUM * m);
  return true;
}

void printSection() {
  printHeader(MLFQ_HEADER);
  for (int32_t i = 0; i < processCount; ++i) printResultLine(mlfqFinished[i]);
}

}  // namespace

void mlfqStep() {
  for (int32_t k = 1; k <= LEVEL_COUNT; ++k) {
    RecordQueue& level = *levels[k - 1];
    if (level.empty()) continue;
    const int32_t q = k;
    ProcessRecord& f = level.front();
    if (f.remaining - q > 0) {
      f.remaining -= q;
      RecordQueue& lower = *levels[std::min(k, LEVEL_COUNT - 1)];
      lower.push(std::move(f));
      level.pop();
      mlfqClock += q;
    } else {
      complete(level, std::min(f.remaining, q));
    }
    return;
  }
}

void runMlfq() {
  mlfqClock += inputTable[0].arrival;
  level1.push(inputTable[0]);
  inputTable[0].taken = true;
  int32_t nextAdmit = 1;
  int32_t bottomWait = 0;  // level-4 dispatches before the next skip attempt
  while (mlfqDoneCount < processCount) {
    const bool admitted = admitArrivals(nextAdmit);
    if (!admitted && allLevelsEmpty()) {
      // Idle: the clock would tick one unit per iteration up to the arrival.
      mlfqClock = inputTable[nextAdmit].arrival;
      continue;
    }
    const bool bottomOnly = level1.empty() && level2.empty() && level3.empty();
    if (!admitted && bottomOnly && bottomWait <= 0) {
      if (skipBottomRounds(nextAdmit)) continue;
      // A failed attempt means a completion or an arrival within one round.
      bottomWait = static_cast<int32_t>(level4.size());
    }
    if (bottomOnly) --bottomWait;
    mlfqStep();
    if (!admitted && allLevelsEmpty()) ++mlfqClock;
  }
  printSection();
}
