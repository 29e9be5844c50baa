#include "sched/sjf.h"

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "sched/ready_heap.h"

ProcessRecord sjfTable[MAX_PROCESSES];
int32_t sjfClock = 0;
int32_t sjfDoneCount = 0;

namespace {

// The records that have arrived and not run, the least remaining time on
// top: the record a scan of the table in order with a strict comparison
// would choose. Arrivals are sorted, so the records not yet admitted are the
// ones from `nextAdmit` on, and a record is admitted once the clock reaches
// it.
KeyedReadyHeap ready;

void admitArrivals(int32_t& nextAdmit) {
  for (; nextAdmit < processCount && sjfTable[nextAdmit].arrival <= sjfClock;
       ++nextAdmit) {
    ready.push(nextAdmit, sjfTable[nextAdmit].remaining);
  }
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

void prepareSjf() {
  copyInputFor(sjfTable);
  sjfClock = 0;
  sjfDoneCount = 0;
}

void runSjf() {
  printHeader(SJF_HEADER);
  sjfClock += sjfTable[0].arrival;
  runToCompletion(sjfTable[0]);
  ready.clear();
  int32_t nextAdmit = 1;
  while (sjfDoneCount < processCount) {
    admitArrivals(nextAdmit);
    if (ready.empty()) {
      // Nothing ready: every record before nextAdmit has run, so the
      // earliest pending arrival is that of nextAdmit.
      sjfClock = sjfTable[nextAdmit].arrival;
      continue;
    }
    runToCompletion(sjfTable[ready.pop()]);
  }
}
