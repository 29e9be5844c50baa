#include "sched/sjf.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

int32_t sjfClock = 0;
int32_t sjfDoneCount = 0;

namespace {

// The records that have arrived and not run, as table indices in a heap whose
// top is the least remaining time, the earlier in table order on a tie: the
// record a scan of the table in order with a strict comparison would choose.
// Arrivals are sorted, so the records not yet admitted are the ones from
// `nextAdmit` on, and a record is admitted once the clock reaches it.
int32_t ready[MAX_PROCESSES];
int32_t readyCount = 0;

// Whether record a comes after record b in the order of choice; the heap's
// top is the one that comes after no other. A type of its own, so that the
// heap's steps inline it.
struct ChosenLater {
  bool operator()(int32_t a, int32_t b) const {
    const int32_t ra = sjfTable[a].remaining;
    const int32_t rb = sjfTable[b].remaining;
    return ra != rb ? ra > rb : a > b;
  }
};

void admitArrivals(int32_t& nextAdmit) {
  for (; nextAdmit < processCount && sjfTable[nextAdmit].arrival <= sjfClock;
       ++nextAdmit) {
    ready[readyCount++] = nextAdmit;
    std::push_heap(ready, ready + readyCount, ChosenLater());
  }
}

int32_t takeShortestReady() {
  std::pop_heap(ready, ready + readyCount, ChosenLater());
  return ready[--readyCount];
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
  readyCount = 0;
  int32_t nextAdmit = 1;
  while (sjfDoneCount < processCount) {
    admitArrivals(nextAdmit);
    if (readyCount == 0) {
      // Nothing ready: every record before nextAdmit has run, so the
      // earliest pending arrival is that of nextAdmit.
      sjfClock = sjfTable[nextAdmit].arrival;
      continue;
    }
    runToCompletion(sjfTable[takeShortestReady()]);
  }
}
