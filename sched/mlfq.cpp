#include "sched/mlfq.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/run_log.h"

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

void complete(RecordQueue& level, int32_t ran) {
  ProcessRecord& f = level.front();
  logRun(f, mlfqClock, ran);
  mlfqClock += ran;
  f.remaining = 0;
  f.finish = mlfqClock;
  logFinish(f);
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

// With nothing in the system and nothing admitted, each iteration would do
// nothing but tick the clock one unit, until the next arrival is reached.
void skipIdleStretch(int32_t nextAdmit) {
  mlfqClock = inputTable[nextAdmit].arrival;
}

// A lone record in the upper levels, at level k, would run the quanta k, ...,
// 3 back to back, dropping a level after each, since nothing else there
// competes and it outranks the bottom level. When it finishes in none of them
// and no arrival is due before the last one starts, those dispatches change
// only the clock, its remaining time and its level: it ends at the back of
// the bottom level. Returns false when that does not hold.
bool skipLoneDescent(int32_t nextAdmit) {
  if (level1.size() + level2.size() + level3.size() != 1) return false;
  int32_t k = 1;
  while (levels[k - 1]->empty()) ++k;
  int32_t ran = 0;  // the quanta k to 3
  for (int32_t q = k; q < LEVEL_COUNT; ++q) ran += q;
  // Admission tests run before each dispatch after the first; the last one
  // before the level-3 dispatch, at clock + ran - 3.
  const bool arrivalDue =
      nextAdmit < processCount &&
      int64_t{inputTable[nextAdmit].arrival} <= int64_t{mlfqClock} + ran - 3;
  ProcessRecord& x = levels[k - 1]->front();
  if (k == LEVEL_COUNT - 1 || arrivalDue || x.remaining <= ran) return false;
  x.remaining -= ran;
  logRun(x, mlfqClock, ran);
  mlfqClock += ran;
  requeueFront(*levels[k - 1], level4);
  return true;
}

// Runs at once the plain dispatches that come next while only the bottom
// level is busy: dispatches that take a full quantum and finish no record,
// before which no admission test succeeds. They change nothing but the clock
// and the remaining times, and the bottom level is then a plain round robin.
// Returns false when the very next dispatch is not plain.
bool skipPlainBottomDispatches(int32_t nextAdmit) {
  int64_t bound = INT64_MAX;
  if (nextAdmit < processCount) {
    // Dispatch t (from 0) is preceded by an admission test at clock + 4t.
    const int64_t gap = int64_t{inputTable[nextAdmit].arrival} - mlfqClock;
    bound = (gap - 1) / BOTTOM_QUANTUM + 1;
  }
  const int64_t plain =
      runPlainStepsUpTo(level4, BOTTOM_QUANTUM, bound, mlfqClock);
  if (plain <= 0) return false;
  mlfqClock += static_cast<int32_t>(plain * BOTTOM_QUANTUM);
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
      logRun(f, mlfqClock, q);
      RecordQueue& lower = *levels[std::min(k, LEVEL_COUNT - 1)];
      requeueFront(level, lower);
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
  while (mlfqDoneCount < processCount) {
    const bool admitted = admitArrivals(nextAdmit);
    // Every admitted record is on exactly one level until it completes.
    if (!admitted && nextAdmit == mlfqDoneCount) {
      skipIdleStretch(nextAdmit);
      continue;
    }
    if (skipLoneDescent(nextAdmit)) continue;
    const bool bottomOnly = level1.empty() && level2.empty() && level3.empty();
    if (!admitted && bottomOnly && skipPlainBottomDispatches(nextAdmit)) {
      continue;
    }
    mlfqStep();
    if (!admitted && nextAdmit == mlfqDoneCount) ++mlfqClock;
  }
  printSection();
}
