#include "sched/round_robin.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/process_record.h"

int32_t rrClock = 0;
int32_t rrDoneCount = 0;

namespace {

bool isReady(const ProcessRecord& r) {
  return !r.taken && r.arrival <= rrClock;
}

bool anyReady() {
  for (int32_t i = 0; i < processCount; ++i) {
    if (isReady(rrTable[i])) return true;
  }
  return false;
}

// The first unfinished record in table order that has not arrived yet.
int32_t firstPendingArrival() {
  int32_t i = 0;
  while (rrTable[i].taken || rrTable[i].arrival <= rrClock) ++i;
  return rrTable[i].arrival;
}

// One pass over the table. A record finishes only once it has arrived, so a
// record with nothing left to run still waits for its arrival and its unit.
void sweep() {
  for (int32_t i = 0; i < processCount; ++i) {
    ProcessRecord& r = rrTable[i];
    if (isReady(r)) {
      --r.remaining;
      ++rrClock;
    }
    if (r.remaining <= 0 && isReady(r)) {
      r.finish = rrClock;
      printResultLine(r);
      r.taken = true;
      ++rrDoneCount;
    }
  }
}

// Runs k plain sweeps at once: sweeps in which each of the m ready records
// gets one unit, none finishes (each keeps more than k units) and the clock,
// which ends sweep t at clock + m * t, stays short of the next arrival, so no
// later record is reached. Such sweeps change nothing but the clock and the
// remaining times.
void skipPlainSweeps() {
  int32_t m = 0;
  int32_t least = INT32_MAX;
  int32_t next = 0;  // first record not yet arrived; arrivals are sorted
  for (; next < processCount && rrTable[next].arrival <= rrClock; ++next) {
    if (rrTable[next].taken) continue;
    ++m;
    least = std::min(least, rrTable[next].remaining);
  }
  int64_t k = int64_t{least} - 1;
  if (next < processCount) {
    const int64_t gap = int64_t{rrTable[next].arrival} - rrClock;
    k = std::min(k, (gap - 1) / m);
  }
  if (k <= 0) return;
  for (int32_t i = 0; i < next; ++i) {
    if (!rrTable[i].taken) rrTable[i].remaining -= static_cast<int32_t>(k);
  }
  rrClock += static_cast<int32_t>(k * m);
}

}  // namespace

void runRoundRobin() {
  printHeader(RR_HEADER);
  rrClock = rrTable[0].arrival;
  while (rrDoneCount < processCount) {
    if (!anyReady()) rrClock = firstPendingArrival();
    skipPlainSweeps();
    sweep();
  }
}
