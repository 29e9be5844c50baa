#include "sched/round_robin.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "sched/disciplines.h"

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
int32_t quantum = 1;  // the slice of the run under way

void finish(ProcessRecord& r) {
  r.finish = rrClock;
  logFinish(r);
  printResultLine(r);
  r.taken = true;
  ++rrDoneCount;
}

// One slice for the record: the quantum, or what it has left when that is
// less, and one unit at least, so that a zero service still costs a unit.
// True when that was its last. `logging` is runLogOn, read once a sweep: this
// is the step run most often, and one-unit slices, the default, are compiled
// apart, without the comparisons.
template <bool unitSlices>
bool serve(ProcessRecord& r, bool logging) {
  const int32_t ran =
      unitSlices ? 1 : std::max(1, std::min(quantum, r.remaining));
  if (logging) recordRun(r.slot, {rrClock, 0, ran, 1});
  r.remaining -= ran;
  rrClock += ran;
  if (r.remaining > 0) return false;
  finish(r);
  return true;
}

// One sweep, after plain sweeps that were run at once: every record active
// before it first gives up the `owed` units those sweeps served it, which
// the clock already counts (see skipPlainSweeps). A record finishes only once
// it has arrived, so a record with nothing left to run still waits for its
// arrival and its unit. Records that arrive while the sweep is under way come
// after every active one in table order; the sweep ends at the first that has
// not arrived, since the clock stands still while nothing is served and
// arrivals are sorted. Returns the least remaining time among the records
// still active after it.
template <bool unitSlices>
int32_t sweep(int32_t owed) {
  const bool logging = runLogOn;
  int32_t least = INT32_MAX;
  int32_t kept = 0;
  for (int32_t a = 0; a < activeCount; ++a) {
    ProcessRecord& r = rrTable[active[a]];
    r.remaining -= owed;
    if (serve<unitSlices>(r, logging)) continue;
    active[kept++] = active[a];
    least = std::min(least, r.remaining);
  }
  for (; arrived < processCount && rrTable[arrived].arrival <= rrClock;
       ++arrived) {
    ProcessRecord& r = rrTable[arrived];
    if (serve<unitSlices>(r, logging)) continue;
    active[kept++] = arrived;
    least = std::min(least, r.remaining);
  }
  activeCount = kept;
  return least;
}

// Runs at once the k plain sweeps that come next: sweeps in which each active
// record gets a whole quantum q, none finishes (each keeps more than k q
// units) and the clock, which ends sweep t at clock + activeCount q t, stays
// short of the next arrival, so no later record is reached. Such sweeps change
// nothing but the clock and the remaining times. The clock moves on here; the
// units come off the records in the next sweep, which visits each of them
// anyway, so until then their remaining times are k q too high. (Taking them
// off here costs a pass over the active records: about a tenth more
// instructions in the benchmark's cases (b) and (d).) Returns k q, less than
// the least remaining time.
template <bool unitSlices>
int32_t skipPlainSweeps(int32_t least) {
  const int32_t q = unitSlices ? 1 : quantum;
  const int64_t m = activeCount;
  const int64_t round = m * q;  // a hundred huge quanta overflow 32 bits
  int64_t k = (int64_t{least} - 1) / q;
  if (arrived < processCount) {
    const int64_t gap = int64_t{rrTable[arrived].arrival} - rrClock;
    k = std::min(k, (gap - 1) / round);
  }
  if (k <= 0) return 0;
  if (runLogOn) {
    for (int32_t a = 0; a < activeCount; ++a) {
      logTrain(rrTable[active[a]],
               {int64_t{rrClock} + int64_t{a} * q, round, q, k});
    }
  }
  rrClock += static_cast<int32_t>(k * round);
  return static_cast<int32_t>(k * q);
}

template <bool unitSlices>
void runSweeps() {
  int32_t owed = 0;  // units of sweeps run at once, which the next one takes
  while (rrDoneCount < processCount) {
    const int32_t least = sweep<unitSlices>(owed);
    owed = 0;
    if (rrDoneCount == processCount) break;
    if (activeCount == 0) {
      // Nothing is ready for the next sweep: the clock jumps to the next
      // arrival first.
      rrClock = rrTable[arrived].arrival;
    } else {
      owed = skipPlainSweeps<unitSlices>(least);
    }
  }
}

}  // namespace

void runRoundRobin() {
  printHeader(RR_HEADER);
  rrClock = rrTable[0].arrival;  // so the first record is ready
  activeCount = 0;
  arrived = 0;
  quantum = schedParameters.quantum;
  if (quantum == 1) {
    runSweeps<true>();
  } else {
    runSweeps<false>();
  }
}
