#include "sched/feedback_round_robin.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/run_log.h"

RecordQueue frrQueue;
int32_t frrClock = 0;
int32_t frrDoneCount = 0;

namespace {

void enqueue(ProcessRecord& r) {
  frrQueue.push(r);
  r.taken = true;
}

// With the queue empty, jumps to the first record that arrives strictly
// later than now. A record arriving exactly now is left to the admissions
// that follow, behind the later one. When no later record exists the clock
// stays and the admissions take the records that arrive now.
void jumpToLaterArrival(int32_t nextAdmit) {
  for (int32_t i = nextAdmit; i < processCount; ++i) {
    if (frrTable[i].arrival > frrClock) {
      frrClock = frrTable[i].arrival;
      enqueue(frrTable[i]);
      return;
    }
  }
}

// Admits, in table order, every record not yet queued that has arrived. All
// records before `nextAdmit` are queued; the one the jump queued ahead of its
// turn is recognised by its flag.
void admitArrivals(int32_t& nextAdmit) {
  for (; nextAdmit < processCount && frrTable[nextAdmit].arrival <= frrClock;
       ++nextAdmit) {
    if (!frrTable[nextAdmit].taken) enqueue(frrTable[nextAdmit]);
  }
}

// Runs at once the plain slices that come next: slices that finish no record
// and before which no admission test succeeds. They change nothing but the
// clock and the remaining times, and the queue is then a plain round robin.
// Returns false when the very next slice is not plain.
bool skipPlainSlices(int32_t nextAdmit) {
  int64_t bound = INT64_MAX;
  if (nextAdmit < processCount) {
    // Slice t (from 0) is preceded by an admission test at clock + t.
    bound = int64_t{frrTable[nextAdmit].arrival} - frrClock;
  }
  const int64_t plain = runPlainStepsUpTo(frrQueue, 1, bound, frrClock);
  if (plain <= 0) return false;
  frrClock += static_cast<int32_t>(plain);
  return true;
}

void slice() {
  ProcessRecord& front = frrQueue.front();
  logRun(front, frrClock, 1);
  --front.remaining;
  ++frrClock;
  if (front.remaining > 0) {
    requeueFront(frrQueue, frrQueue);
    return;
  }
  front.finish = frrClock;
  logFinish(front);
  printResultLine(front);
  frrQueue.pop();
  ++frrDoneCount;
}

}  // namespace

void runFeedbackRoundRobin() {
  printHeader(FRR_HEADER);
  frrClock = frrTable[0].arrival;
  enqueue(frrTable[0]);
  int32_t nextAdmit = 1;
  while (frrDoneCount < processCount) {
    if (frrQueue.empty()) jumpToLaterArrival(nextAdmit);
    admitArrivals(nextAdmit);
    if (skipPlainSlices(nextAdmit)) continue;
    slice();
  }
}
