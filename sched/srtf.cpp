#include "sched/srtf.h"

#include <cstdint>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

namespace {

ProcessRecord srtfTable[MAX_PROCESSES];
int64_t srtfClock = 0;
int32_t srtfDoneCount = 0;
// Records before it have arrived by the clock; it is the next arrival.
int32_t srtfNextArrival = 0;

// The ready record with the least time left; on a tie the earlier in table
// order, which is the earlier arrival and then the one typed first. So a
// newcomer that only ties with the running record leaves it running. -1 when
// nothing is ready.
int32_t findLeastRemaining() {
  int32_t best = -1;
  for (int32_t i = 0; i < srtfNextArrival; ++i) {
    const ProcessRecord& r = srtfTable[i];
    if (r.taken) continue;
    if (best < 0 || r.remaining < srtfTable[best].remaining) best = i;
  }
  return best;
}

void admitArrivals() {
  while (srtfNextArrival < processCount &&
         srtfTable[srtfNextArrival].arrival <= srtfClock) {
    ++srtfNextArrival;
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
  while (srtfDoneCount < processCount) {
    admitArrivals();
    const int32_t best = findLeastRemaining();
    if (best < 0) {
      srtfClock = srtfTable[srtfNextArrival].arrival;
    } else {
      runUntilNextEvent(srtfTable[best]);
    }
  }
}
