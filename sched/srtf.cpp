#include "sched/srtf.h"

#include <cstdint>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "sched/ready_heap.h"

namespace {

ProcessRecord srtfTable[MAX_PROCESSES];
[[maybe_unused]] const bool srtfNamesReleased = holdsWorkingCopies(srtfTable);
int64_t srtfClock = 0;
int32_t srtfDoneCount = 0;
// Records before it have arrived by the clock; it is the next arrival.
int32_t srtfNextArrival = 0;

// The ready records, the least time left on top; on a tie the earlier in table
// order, which is the earlier arrival and then the one typed first, so that a
// newcomer that only ties with the running record leaves it running. The
// running record stays on top while its time left falls.
ReadyHeap<LaterBy<srtfTable, &ProcessRecord::remaining>> srtfReady;

void admitArrivals() {
  for (; srtfNextArrival < processCount &&
         srtfTable[srtfNextArrival].arrival <= srtfClock;
       ++srtfNextArrival) {
    srtfReady.push(srtfNextArrival);
  }
}

// Runs the record until it finishes or the next arrival, whichever is first;
// between two events nothing can change the choice.
void runUntilNextEvent(ProcessRecord& r) {
  int64_t length = r.remaining;
  if (srtfNextArrival < processCount) {
    const int64_t untilArrival = srtfTable[srtfNextArrival].arrival - srtfClock;
    if (untilArrival < length) length = untilArrival;
  }
  logRun(r, srtfClock, length);
  srtfClock += length;
  r.remaining -= static_cast<int32_t>(length);
  if (r.remaining > 0) return;
  r.taken = true;
  r.finish = static_cast<int32_t>(srtfClock);
  logFinish(r);
  ++srtfDoneCount;
  printResultLine(r);
}

}  // namespace

void runSrtf() {
  printHeader(SRTF_HEADER);
  for (int32_t i = 0; i < processCount; ++i) {
    copyForWork(inputTable[i], srtfTable[i]);
    srtfTable[i].taken = false;  // here: finished
  }
  srtfClock = srtfTable[0].arrival;
  srtfDoneCount = 0;
  srtfNextArrival = 0;
  srtfReady.clear();
  while (srtfDoneCount < processCount) {
    admitArrivals();
    if (srtfReady.empty()) {
      srtfClock = srtfTable[srtfNextArrival].arrival;
    } else {
      const int32_t best = srtfReady.top();
      runUntilNextEvent(srtfTable[best]);
      if (srtfTable[best].taken) srtfReady.pop();
    }
  }
}
