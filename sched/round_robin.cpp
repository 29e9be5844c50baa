#include "sched/round_robin.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

int32_t rrClock = 0;
int32_t rrDoneCount = 0;

namespace {

// The unfinished records that have arrived, as table indices in table order,
// and how many records have arrived: records [0, arrived) of the sorted table.
// A sweep visits records in table order and changes nothing for one that has
// finished, so visiting just these is the same sweep.
int32_t active[MAX_PROCESSES];
int32_t activeCount = 0;
int32_t arrived = 0;

// One unit for the record; true when that was its last. `logging` is
// runLogOn, read once a sweep: this is the step run most often.
bool serve(ProcessRecord& r, bool logging) {
  if (logging) recordRun(r.slot, {rrClock, 0, 1, 1});
  --r.remaining;
  ++rrClock;
  if (r.remaining > 0) return false;
  r.finish = rrClock;
  logFinish(r);
  printResultLine(r);
  r.taken = true;
  ++rrDoneCount;
  return true;
}

// One sweep, after `plain` sweeps that were run at once: every record active
// before it first gives up the `plain` units those sweeps served it, which
// the clock already counts (see skipPlainSweeps). A record finishes only once
// it has arrived, so a record with nothing left to run still waits for its
// arrival and its unit. Records that arrive while the sweep is under way come
// after every active one in table order; the sweep ends at the first that has
// not arrived, since the clock stands still while nothing is served and
// arrivals are sorted. Returns the least remaining time among the records
// still active after it.
int32_t sweep(int32_t plain) {
  const bool logging = runLogOn;
  int32_t least = INT32_MAX;
  int32_t kept = 0;
  for (int32_t a = 0; a < activeCount; ++a) {
    ProcessRecord& r = rrTable[active[a]];
    r.remaining -= plain;
    if (serve(r, logging)) continue;
    active[kept++] = active[a];
    least = std::min(least, r.remaining);
  }
  for (; arrived < processCount && rrTable[arrived].arrival <= rrClock;
       ++arrived) {
    ProcessRecord& r = rrTable[arrived];
    if (serve(r, logging)) continue;
    active[kept++] = arrived;
    least = std::min(least, r.remaining);
  }
  activeCount = kept;
  return least;
}

// Runs at once the k plain sweeps that come next: sweeps in which each active
// record gets one unit, none finishes (each keeps more than k units) and the
// clock, which ends sweep t at clock + activeCount * t, stays short of the
// next arrival, so no later record is reached. Such sweeps change nothing but
// the clock and the remaining times. The clock moves on here; the units come
// off the records in the next sweep, which visits each of them anyway, so
// until then their remaining times are `k` too high. (Taking them off here
// costs a pass over the active records: about a tenth more instructions in
// the benchmark's cases (b) and (d).) Returns k.
int32_t skipPlainSweeps(int32_t least) {
  const int64_t m = activeCount;
  int64_t k = int64_t{least} - 1;
  if (arrived < processCount) {
    const int64_t gap = int64_t{rrTable[arrived].arrival} - rrClock;
    k = std::min(k, (gap - 1) / m);
  }
  if (k <= 0) return 0;
  if (runLogOn) {
    for (int32_t a = 0; a < activeCount; ++a) {
      logTrain(rrTable[active[a]], {int64_t{rrClock} + a, m, 1, k});
    }
  }
  rrClock += static_cast<int32_t>(k * m);
  return static_cast<int32_t>(k);
}

}  // namespace

void runRoundRobin() {
  printHeader(RR_HEADER);
  rrClock = rrTable[0].arrival;  // so the first record is ready
  activeCount = 0;
  arrived = 0;
  int32_t plain = 0;  // sweeps run at once, whose units the next sweep takes
  while (rrDoneCount < processCount) {
    const int32_t least = sweep(plain);
    plain = 0;
    if (rrDoneCount == processCount) break;
    if (activeCount == 0) {
      // Nothing is ready for the next sweep: the clock jumps to the next
      // arrival first.
      rrClock = rrTable[arrived].arrival;
    } else {
      plain = skipPlainSweeps(least);
    }
  }
}
