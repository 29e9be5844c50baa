#include "sched/feedback_round_robin.h"

#include <algorithm>

#include "core/line_writers.h"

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

// Runs k whole rounds of the queue at once: k slices for each of its m
// records. Exact because no record finishes (each keeps more than k units),
// no admission test in those rounds can succeed (the last runs at
// clock + m * k - 1, before the next arrival), and after whole rounds the
// queue is back in the same order. Returns false when no round qualifies.
bool skipRounds(int32_t nextAdmit) {
  const int64_t m = static_cast<int64_t>(frrQueue.size());
  int32_t least = INT32_MAX;
  for (int64_t i = 0; i < m; ++i) {
    least = std::min(least, frrQueue.front().remaining);
    frrQueue.push(std::move(frrQueue.front()));
    frrQueue.pop();
  }
  int64_t k = int64_t{least} - 1;
  if (nextAdmit < processCount) {
    const int64_t gap = int64_t{frrTable[nextAdmit].arrival} - frrClock;
    k = std::min(k, gap / m);
  }
  if (k <= 0) return false;
  for (int64_t i = 0; i < m; ++i) {
    frrQueue.front().remaining -= static_cast<int32_t>(k);
    frrQueue.push(std::move(frrQueue.front()));
    frrQueue.pop();
  }
  frrClock += static_cast<int32_t>(k * m);
  return true;
}

void slice() {
  ProcessRecord& front = frrQueue.front();
  --front.remaining;
  ++frrClock;
  if (front.remaining > 0) {
    frrQueue.push(std::move(front));
    frrQueue.pop();
    return;
  }
  front.finish = frrClock;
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
  int32_t skipWait = 0;  // slices before the next skip attempt
  while (frrDoneCount < processCount) {
    if (frrQueue.empty()) jumpToLaterArrival(nextAdmit);
    admitArrivals(nextAdmit);
    if (skipWait <= 0) {
      if (skipRounds(nextAdmit)) continue;
      // A failed attempt means a completion or an arrival within one round.
      skipWait = static_cast<int32_t>(frrQueue.size());
    }
    --skipWait;
    slice();
  }
}
