#include "sched/preemptive_priority.h"

#include <cstdint>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

namespace {

ProcessRecord pprioTable[MAX_PROCESSES];
int64_t pprioClock = 0;
int32_t pprioDoneCount = 0;
// Records before it have arrived by the clock; it is the next arrival.
int32_t pprioNextArrival = 0;

// The ready record with the smallest priority number; on a tie the earlier
// in table order, which is the earlier arrival and then the one typed first.
// So a newcomer that only ties with the running record leaves it running. -1
// when nothing is ready.
int32_t findMostUrgent() {
  int32_t best = -1;
  for (int32_t i = 0; i < pprioNextArrival; ++i) {
    const ProcessRecord& r = pprioTable[i];
    if (r.taken) continue;
    if (best < 0 || r.priority < pprioTable[best].priority) best = i;
  }
  return best;
}

void admitArrivals() {
  while (pprioNextArrival < processCount &&
         pprioTable[pprioNextArrival].arrival <= pprioClock) {
    ++pprioNextArrival;
  }
}

// Runs the record until it finishes or the next arrival, whichever is first;
// between two events nothing can change the choice.
void runUntilNextEvent(ProcessRecord& r) {
  int64_t length = r.remaining;
  if (pprioNextArrival < processCount) {
    const int64_t untilArrival =
        pprioTable[pprioNextArrival].arrival - pprioClock;
    if (untilArrival < length) length = untilArrival;
  }
  logRun(r, pprioClock, length);
  pprioClock += length;
  r.remaining -= static_cast<int32_t>(length);
  if (r.remaining > 0) return;
  r.taken = true;
  r.finish = static_cast<int32_t>(pprioClock);
  logFinish(r);
  ++pprioDoneCount;
  printResultLine(r);
}

}  // namespace

void runPreemptivePriority() {
  printHeader(PREEMPTIVE_PRIORITY_HEADER);
  for (int32_t i = 0; i < processCount; ++i) {
    copyForWork(inputTable[i], pprioTable[i]);
    pprioTable[i].taken = false;  // here: finished
  }
  pprioClock = pprioTable[0].arrival;
  pprioDoneCount = 0;
  pprioNextArrival = 0;
  while (pprioDoneCount < processCount) {
    admitArrivals();
    const int32_t best = findMostUrgent();
    if (best < 0) {
      pprioClock = pprioTable[pprioNextArrival].arrival;
    } else {
      runUntilNextEvent(pprioTable[best]);
    }
  }
}
