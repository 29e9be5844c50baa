#include "sched/hrrn.h"

#include <cstdint>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

namespace {

ProcessRecord hrrnTable[MAX_PROCESSES];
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

// The ready record with the highest response ratio; on a tie the earlier in
// table order, which is the earlier arrival and then the one typed first.
// -1 when nothing is ready.
int32_t findHighestRatio() {
  int32_t best = -1;
  for (int32_t i = 0; i < processCount && hrrnTable[i].arrival <= hrrnClock;
       ++i) {
    const ProcessRecord& r = hrrnTable[i];
    if (r.taken) continue;
    if (best < 0 || higherRatio(r, hrrnTable[best])) best = i;
  }
  return best;
}

// The earliest pending arrival: the first unfinished record in table order.
int64_t firstPendingArrival() {
  int32_t i = 0;
  while (hrrnTable[i].taken) ++i;
  return hrrnTable[i].arrival;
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

void runHrrn() {
  printHeader(HRRN_HEADER);
  for (int32_t i = 0; i < processCount; ++i) {
    copyForWork(inputTable[i], hrrnTable[i]);
    hrrnTable[i].taken = false;  // here: finished
  }
  hrrnClock = hrrnTable[0].arrival;
  hrrnDoneCount = 0;
  while (hrrnDoneCount < processCount) {
    const int32_t best = findHighestRatio();
    if (best < 0) {
      hrrnClock = firstPendingArrival();
    } else {
      runToCompletion(hrrnTable[best]);
    }
  }
}
