#include "sched/hrrn.h"

#include <algorithm>
#include <cstdint>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

ProcessRecord hrrnTable[MAX_PROCESSES];

namespace {

int64_t hrrnClock = 0;
int32_t hrrnDoneCount = 0;

// Whether a's response ratio at the clock, (clock - arrival + service) /
// service, is strictly higher than b's; a zero service has the highest of
// all. Compared as cross products, exactly and without floating point:
// clock - arrival + service is below 2^32 + 2^31 and a service below 2^31, so
// each product stays below 2^64.
bool higherRatio(const ProcessRecord& a, const ProcessRecord& b) {
  if (b.remaining == 0) return false;
  if (a.remaining == 0) return true;
  const uint64_t aResponse =
      static_cast<uint64_t>(hrrnClock - a.arrival + a.remaining);
  const uint64_t bResponse =
      static_cast<uint64_t>(hrrnClock - b.arrival + b.remaining);
  return aResponse * static_cast<uint64_t>(b.remaining) >
         bResponse * static_cast<uint64_t>(a.remaining);
}

// Of records of equal service the earlier arrival has the higher ratio, and
// for equal arrivals the ratios tie and the earlier in table order wins: so
// only the first unfinished record of each service can be chosen. The
// records in the order of service, then table order, make each service a
// run of that order; `heads[g]` is the place of the first unfinished record
// of run g, and the runs are searched by their heads alone.
int32_t byService[MAX_PROCESSES];
int32_t runEnds[MAX_PROCESSES];  // the place after each run
int32_t heads[MAX_PROCESSES];
int32_t runCount = 0;

void groupByService() {
  for (int32_t i = 0; i < processCount; ++i) byService[i] = i;
  std::sort(byService, byService + processCount, [](int32_t a, int32_t b) {
    const int32_t sa = hrrnTable[a].remaining;
    const int32_t sb = hrrnTable[b].remaining;
    return sa != sb ? sa < sb : a < b;
  });
  runCount = 0;
  for (int32_t k = 0; k < processCount; ++k) {
    const bool starts = k == 0 || hrrnTable[byService[k]].remaining !=
                                      hrrnTable[byService[k - 1]].remaining;
    if (starts) heads[runCount++] = k;
    runEnds[runCount - 1] = k + 1;
  }
}

// The ready record with the highest response ratio; on a tie the earlier in
// table order, which is the earlier arrival and then the one typed first.
// -1 when nothing is ready.
int32_t findHighestRatio() {
  int32_t best = -1;
  for (int32_t g = 0; g < runCount; ++g) {
    if (heads[g] == runEnds[g]) continue;  // all of the run finished
    const int32_t i = byService[heads[g]];
    if (hrrnTable[i].arrival > hrrnClock) continue;  // nor any later of it
    if (best < 0 || higherRatio(hrrnTable[i], hrrnTable[best]) ||
        (i < best && !higherRatio(hrrnTable[best], hrrnTable[i]))) {
      best = i;
    }
  }
  return best;
}

// The earliest pending arrival: the first unfinished record in table order.
// Records only ever finish, so the search goes on from where it last ended.
int32_t firstUnfinished = 0;

int64_t firstPendingArrival() {
  while (hrrnTable[firstUnfinished].taken) ++firstUnfinished;
  return hrrnTable[firstUnfinished].arrival;
}

// The record at the head of its run is chosen: the next of the run comes up.
void passHead(int32_t chosen) {
  for (int32_t g = 0; g < runCount; ++g) {
    if (heads[g] != runEnds[g] && byService[heads[g]] == chosen) {
      ++heads[g];
      return;
    }
  }
}

void runToCompletion(ProcessRecord& r) {
  logRun(r, hrrnClock, r.remaining);
  hrrnClock += r.remaining;
  r.taken = true;
  r.finish = static_cast<int32_t>(hrrnClock);
  logFinish(r);
  ++hrrnDoneCount;
  printResultLine(r);
}

}  // namespace

// Here `taken` means finished.
void prepareHrrn() { copyInputFor(hrrnTable); }

void runHrrn() {
  printHeader(HRRN_HEADER);
  hrrnClock = hrrnTable[0].arrival;
  hrrnDoneCount = 0;
  groupByService();
  firstUnfinished = 0;
  while (hrrnDoneCount < processCount) {
    const int32_t best = findHighestRatio();
    if (best < 0) {
      hrrnClock = firstPendingArrival();
    } else {
      passHead(best);
      runToCompletion(hrrnTable[best]);
    }
  }
}
