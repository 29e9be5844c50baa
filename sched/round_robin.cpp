#include "sched/round_robin.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "sched/disciplines.h"

ProcessRecord rrTable[MAX_PROCESSES];
int32_t rrClock = 0;
int32_t rrDoneCount = 0;

namespace {

// The unfinished records that have arrived, as table indices in table order,
// and how many records have arrived: records [0, arrived) of the sorted table.
// A sweep visits records in table order and changes nothing for one that has
// finished, so visiting just these is the same sweep. `active` and
// `activeLeft` start where the storage does at the start of a run and move up
// one when the first active record finishes, as it most often is in a
// sweep: records are appended once each, so a run never passes the end.
int32_t activeStore[MAX_PROCESSES];
int32_t* active = activeStore;
int32_t activeCount = 0;
int32_t arrived = 0;
int32_t quantum = 1;  // the slice of the run under way

// What each active record has left, kept beside it rather than in the table
// (whose remaining times stay as typed), plus `owed`: the units that every
// active record has been served, by sweeps in which none finished and plain
// sweeps run at once, and that are not yet taken off. 64-bit, as the units
// owed over a long lone run and what a record joining then has left together
// pass what 32 bits hold.
int64_t leftStore[MAX_PROCESSES];
int64_t* activeLeft = leftStore;
int64_t owed = 0;

void finish(ProcessRecord& r) {
  r.finish = rrClock;
  logFinish(r);
  printResultLine(r);
  r.taken = true;
  ++rrDoneCount;
}

// One slice for a record that has `left` units: the quantum, or what it has
// left when that is less, and one unit at least, so that a zero service
// still costs a unit. Moves `clock` on and returns what the record has left
// after it. `logging` is runLogOn, read once a sweep: this is the step run
// most often, and one-unit slices, the default, are compiled apart, without
// the comparisons.
template <bool unitSlices>
int64_t serve(int32_t index, int64_t left, int32_t& clock, bool logging) {
  const int32_t ran = unitSlices ? 1
                                 : static_cast<int32_t>(std::max<int64_t>(
                                       1, std::min<int64_t>(quantum, left)));
  if (logging) recordRun(rrTable[index].slot, {clock, 0, ran, 1});
  clock += ran;
  return left - ran;
}

// The parts of a sweep, inline in it as one loop body would be: they share
// its clock, which runs on from rrClock, and `kept`, the count of active
// records that go on to the next sweep.

// Every active record keeps more than a quantum, so each is served a whole
// one and none finishes: only the clock and what they owe change. The sweep
// that follows an arrival, most often; it visits no record.
[[gnu::always_inline]] inline void serveWholeQuanta(int32_t count, int32_t q,
                                                    int32_t& clock,
                                                    bool logging) {
  if (logging) {
    for (int32_t a = 0; a < count; ++a) {
      recordRun(rrTable[active[a]].slot, {clock + a * q, 0, q, 1});
    }
  }
  clock += static_cast<int32_t>(int64_t{count} * q);
  owed += q;
}

// One-unit slices: every active record runs one unit, the one at a from
// clock + a, and the unit goes to what they owe; those that had one left
// finish. The others keep their figures. `least` becomes the least of
// activeLeft for those kept.
[[gnu::always_inline]] inline void serveOneUnitEach(int32_t count,
                                                    int32_t& clock,
                                                    bool logging, int32_t& kept,
                                                    int64_t& least) {
  if (logging) {
    for (int32_t a = 0; a < count; ++a) {
      recordRun(rrTable[active[a]].slot, {clock + a, 0, 1, 1});
    }
  }
  const int64_t last = owed + 1;
  int32_t* const records = active;
  int64_t* const lefts = activeLeft;
  int32_t a = 0;
  for (; a < count && lefts[a] == last; ++a) {
    rrClock = clock + a + 1;  // the result line is printed from it
    finish(rrTable[records[a]]);
  }
  // Finishers at the front are left behind rather than moved over.
  const int32_t lead = a;
  least = INT64_MAX;
  for (; a < count && lefts[a] != last; ++a) least = std::min(least, lefts[a]);
  // Those past the next finisher move down over the finishers.
  kept = a - lead;
  for (; a < count; ++a) {
    const int64_t left = lefts[a];
    if (left == last) {
      rrClock = clock + a + 1;
      finish(rrTable[records[a]]);
      continue;
    }
    records[lead + kept] = records[a];
    lefts[lead + kept] = left;
    ++kept;
    least = std::min(least, left);
  }
  active = records + lead;
  activeLeft = lefts + lead;
  clock += count;
  owed = last;
}

// Slices of the quantum, some of which finish their record: each active
// record in turn, what it owes taken off first. `least` becomes the least of
// activeLeft for those kept.
template <bool unitSlices>
[[gnu::always_inline]] inline void serveEachInTurn(int32_t count,
                                                   int32_t& clock, bool logging,
                                                   int32_t& kept,
                                                   int64_t& least) {
  least = INT64_MAX;
  kept = 0;
  for (int32_t a = 0; a < count; ++a) {
    const int32_t index = active[a];
    const int64_t left =
        serve<unitSlices>(index, activeLeft[a] - owed, clock, logging);
    if (left > 0) {
      active[kept] = index;
      activeLeft[kept] = left;
      ++kept;
      least = std::min(least, left);
      continue;
    }
    rrClock = clock;  // the result line is printed from it
    finish(rrTable[index]);
  }
  owed = 0;
}

// The records that arrive by the clock as the sweep goes on are served in
// it, after every active one, in table order; the sweep ends at the first
// that has not arrived, since the clock stands still while nothing is served
// and arrivals are sorted; `least` takes in those kept among them. Returns
// the first record not yet arrived.
template <bool unitSlices>
[[gnu::always_inline]] inline int32_t serveArrivals(int32_t& clock,
                                                    bool logging, int32_t& kept,
                                                    int64_t& least) {
  int32_t next = arrived;
  for (; next < processCount && rrTable[next].arrival <= clock; ++next) {
    const int64_t left =
        serve<unitSlices>(next, rrTable[next].remaining, clock, logging);
    if (left > 0) {
      active[kept] = next;
      activeLeft[kept] = left + owed;
      ++kept;
      least = std::min(least, left + owed);
      continue;
    }
    rrClock = clock;
    finish(rrTable[next]);
  }
  return next;
}

// One sweep. A record finishes only once it has arrived, so a record with
// nothing left to run still waits for its arrival and its unit. `least` is
// the least of activeLeft (the least remaining time plus `owed`), and so is
// what it returns, for the records active after it.
template <bool unitSlices>
int64_t sweep(int64_t least) {
  const bool logging = runLogOn;
  const int32_t q = unitSlices ? 1 : quantum;
  const int32_t count = activeCount;
  int32_t clock = rrClock;
  int32_t kept = count;
  if (count > 0 && least - owed > q) {
    serveWholeQuanta(count, q, clock, logging);
  } else if (unitSlices && count > 0) {
    serveOneUnitEach(count, clock, logging, kept, least);
  } else {
    serveEachInTurn<unitSlices>(count, clock, logging, kept, least);
  }
  const int32_t next = serveArrivals<unitSlices>(clock, logging, kept, least);
  rrClock = clock;
  arrived = next;
  activeCount = kept;
  return least;
}

// Runs at once the k plain sweeps that come next: sweeps in which each active
// record gets a whole quantum q, none finishes (each keeps more than k q
// units) and the clock, which ends sweep t at clock + activeCount q t, stays
// short of the next arrival, so no later record is reached. Such sweeps change
// nothing but the clock and the remaining times, whose k q units go to what
// the records owe. `least` is as sweep gives it.
template <bool unitSlices>
void skipPlainSweeps(int64_t least) {
  const int32_t q = unitSlices ? 1 : quantum;
  const int64_t m = activeCount;
  const int64_t round = m * q;  // a hundred huge quanta overflow 32 bits
  int64_t k = (least - owed - 1) / q;
  if (arrived < processCount) {
    const int64_t gap = int64_t{rrTable[arrived].arrival} - rrClock;
    k = std::min(k, (gap - 1) / round);
  }
  if (k <= 0) return;
  if (runLogOn) {
    for (int32_t a = 0; a < activeCount; ++a) {
      logTrain(rrTable[active[a]],
               {int64_t{rrClock} + int64_t{a} * q, round, q, k});
    }
  }
  rrClock += static_cast<int32_t>(k * round);
  owed += k * q;
}

template <bool unitSlices>
void runSweeps() {
  int64_t least = INT64_MAX;
  while (rrDoneCount < processCount) {
    least = sweep<unitSlices>(least);
    if (rrDoneCount == processCount) break;
    if (activeCount == 0) {
      // Nothing is ready for the next sweep: the clock jumps to the next
      // arrival first.
      rrClock = rrTable[arrived].arrival;
    } else {
      skipPlainSweeps<unitSlices>(least);
    }
  }
}

}  // namespace

void prepareRoundRobin() {
  copyInputFor(rrTable);
  rrClock = 0;
  rrDoneCount = 0;
}

void runRoundRobin() {
  printSectionHeader(RR_HEADER, RR_TITLE, TitleParameter::quantum);
  rrClock = rrTable[0].arrival;  // so the first record is ready
  active = activeStore;
  activeLeft = leftStore;
  activeCount = 0;
  arrived = 0;
  owed = 0;
  quantum = schedParameters.quantum;
  if (quantum == 1) {
    runSweeps<true>();
  } else {
    runSweeps<false>();
  }
}
