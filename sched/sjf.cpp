#include "sched/sjf.h"

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

int32_t sjfClock = 0;
int32_t sjfDoneCount = 0;

namespace {

// The ready record with the least remaining time, the earlier in table order
// on a tie; SJF_NO_CANDIDATE when nothing unfinished has arrived yet.
int32_t findShortestReady() {
  int32_t best = SJF_NO_CANDIDATE;
  for (int32_t i = 0; i < processCount; ++i) {
    const ProcessRecord& r = sjfTable[i];
    if (r.taken || r.arrival > sjfClock) continue;
    if (best == SJF_NO_CANDIDATE || r.remaining < sjfTable[best].remaining) {
      best = i;
    }
  }
  return best;
}

// The earliest pending arrival: the first unfinished record in table order.
int32_t firstPendingArrival() {
  int32_t i = 0;
  while (sjfTable[i].taken) ++i;
  return sjfTable[i].arrival;
}

void runToCompletion(ProcessRecord& r) {
  logRun(r, sjfClock, r.remaining);
  sjfClock += r.remaining;
  r.taken = true;
  r.finish = sjfClock;
  logFinish(r);
  ++sjfDoneCount;
  printResultLine(r);
}

}  // namespace

void runSjf() {
  printHeader(SJF_HEADER);
  sjfClock += sjfTable[0].arrival;
  runToCompletion(sjfTable[0]);
  while (sjfDoneCount < processCount) {
    const int32_t best = findShortestReady();
    if (best == SJF_NO_CANDIDATE) {
      sjfClock = firstPendingArrival();
    } else {
      runToCompletion(sjfTable[best]);
    }
  }
}
