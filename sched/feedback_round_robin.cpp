#include "sched/feedback_round_robin.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/run_log.h"
#include "sched/disciplines.h"

ProcessRecord frrTable[MAX_PROCESSES];
RecordQueue frrQueue;
int32_t frrClock = 0;
int32_t frrDoneCount = 0;

namespace {

int32_t quantum = 1;  // the slice of the run under way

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
// Returns how many there were, and sets `front` when the slice after them
// finishes the front, before the admission test of which nothing arrives.
// One-unit slices, the default, are compiled apart, so that the closed form
// divides by a constant and a slice needs no comparison.
template <bool unitSlices>
int64_t skipPlainSlices(int32_t nextAdmit, bool& front) {
  const int32_t q = unitSlices ? 1 : quantum;
  int64_t bound = INT64_MAX;
  if (nextAdmit < processCount) {
    // Slice t (from 0) is preceded by an admission test at clock + q t.
    const int64_t gap = int64_t{frrTable[nextAdmit].arrival} - frrClock;
    bound = (gap - 1) / q + 1;
  }
  const int64_t plain = runKeptPlainStepsUpTo(frrQueue, q, bound, frrClock);
  frrClock += static_cast<int32_t>(plain * q);
  front = plain < bound;
  return plain;
}

// The quantum, or what the front has left when that is less, and one unit at
// least, so that a zero service still costs a unit.
template <bool unitSlices>
void slice() {
  ProcessRecord& front = frrQueue.front();
  const int32_t ran =
      unitSlices ? 1 : std::max(1, std::min(quantum, front.remaining));
  logRun(front, frrClock, ran);
  front.remaining -= ran;
  frrClock += ran;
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

void prepareFeedbackRoundRobin() {
  copyInputFor(frrTable);
  frrClock = 0;
  frrDoneCount = 0;
}

void abandonFeedbackRoundRobin() { frrQueue = RecordQueue(); }

void runFeedbackRoundRobin() {
  printSectionHeader(FRR_HEADER, FRR_TITLE, TitleParameter::quantum);
  quantum = schedParameters.quantum;
  frrClock = frrTable[0].arrival;
  enqueue(frrTable[0]);
  const bool unitSlices = quantum == 1;
  int32_t nextAdmit = 1;
  while (frrDoneCount < processCount) {
    if (frrQueue.empty()) jumpToLaterArrival(nextAdmit);
    admitArrivals(nextAdmit);
    bool frontFinishes = false;
    const int64_t plain =
        unitSlices ? skipPlainSlices<true>(nextAdmit, frontFinishes)
                   : skipPlainSlices<false>(nextAdmit, frontFinishes);
    // After plain slices, when the next one finishes the front and nothing
    // is admitted before it, it is run at once rather than by the next turn
    // of the loop, which would find just that: the end of most runs.
    if (plain > 0 && !frontFinishes) continue;
    if (unitSlices) {
      slice<true>();
    } else {
      slice<false>();
    }
  }
}
