#include "sched/priority.h"

#include <cstdint>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "sched/ready_heap.h"

ProcessRecord prioTable[MAX_PROCESSES];

namespace {

int64_t prioClock = 0;
int32_t prioDoneCount = 0;

// The ready records, the smallest priority number on top; on a tie the
// earlier in table order, which is the earlier arrival and then the one
// typed first. Arrivals are sorted: the records from `prioNextAdmit` on have
// not arrived yet.
KeyedReadyHeap prioReady;
int32_t prioNextAdmit = 0;

void admitArrivals() {
  for (; prioNextAdmit < processCount &&
         prioTable[prioNextAdmit].arrival <= prioClock;
       ++prioNextAdmit) {
    prioReady.push(prioNextAdmit, prioTable[prioNextAdmit].priority);
  }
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

// Here `taken` means finished.
void preparePriority() { copyInputFor(prioTable); }

void runPriority() {
  printHeader(PRIORITY_HEADER);
  prioClock = prioTable[0].arrival;
  prioDoneCount = 0;
  prioReady.clear();
  prioNextAdmit = 0;
  while (prioDoneCount < processCount) {
    admitArrivals();
    if (prioReady.empty()) {
      // Every record before the next admission has run.
      prioClock = prioTable[prioNextAdmit].arrival;
    } else {
      runToCompletion(prioTable[prioReady.pop()]);
    }
  }
}
