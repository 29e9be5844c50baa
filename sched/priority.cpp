#include "sched/priority.h"

#include <cstdint>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

namespace {

ProcessRecord prioTable[MAX_PROCESSES];
int64_t prioClock = 0;
int32_t prioDoneCount = 0;

// The ready record with the smallest priority number; on a tie the earlier
// in table order, which is the earlier arrival and then the one typed first.
// -1 when nothing is ready.
int32_t findMostUrgent() {
  int32_t best = -1;
  for (int32_t i = 0; i < processCount && prioTable[i].arrival <= prioClock;
       ++i) {
    const ProcessRecord& r = prioTable[i];
    if (r.taken) continue;
    if (best < 0 || r.priority < prioTable[best].priority) best = i;
  }
  return best;
}

// The earliest pending arrival: the first unfinished record in table order.
int64_t firstPendingArrival() {
  int32_t i = 0;
  while (prioTable[i].taken) ++i;
  return prioTable[i].arrival;
}

void runToCompletion(ProcessRecord& r) {
  logRun(r, prioClock, r.remaining);
  prioClock += r.remaining;
  r.taken = true;
  r.finish = static_cast<int32_t>(prioClock);
  logFinish(r);
  ++prioDoneCount;
  printResultLine(r);
}

}  // namespace

void runPriority() {
  printHeader(PRIORITY_HEADER);
  for (int32_t i = 0; i < processCount; ++i) {
    copyForWork(inputTable[i], prioTable[i]);
    prioTable[i].taken = false;  // here: finished
  }
  prioClock = prioTable[0].arrival;
  prioDoneCount = 0;
  while (prioDoneCount < processCount) {
    const int32_t best = findMostUrgent();
    if (best < 0) {
      prioClock = firstPendingArrival();
    } else {
      runToCompletion(prioTable[best]);
    }
  }
}
