// The run shared by the preemptive disciplines that choose by one field of
// the record: at every moment the ready record with the least value runs,
// chosen again at every arrival and every completion.
#pragma once

#include <cstdint>

#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "sched/ready_heap.h"

// Simulates the current cycle on TABLE, the discipline's working table, filled
// from the input with none of it taken (here: finished), and prints the section
// under `header` in completion order. On a tie the earlier in table order runs,
// which is the earlier arrival and then the one typed first, so a newcomer that
// only ties with the running record leaves it running. The running record stays
// on top of the heap while its time left falls, since its key can only fall
// too.
template <ProcessRecord* TABLE, int32_t ProcessRecord::*FIELD>
void runPreemptiveLeast(TextId header) {
  printHeader(header);
  static ReadyHeap<LaterBy<TABLE, FIELD>> ready;
  ready.clear();
  int64_t clock = TABLE[0].arrival;
  int32_t done = 0;
  int32_t nextArrival = 0;  // records before it have arrived by the clock
  while (done < processCount) {
    for (; nextArrival < processCount && TABLE[nextArrival].arrival <= clock;
         ++nextArrival) {
      ready.push(nextArrival);
    }
    if (ready.empty()) {
      clock = TABLE[nextArrival].arrival;
      continue;
    }
    // The top runs until it finishes or the next arrival, whichever is
    // first; between two events nothing can change the choice.
    ProcessRecord& r = TABLE[ready.top()];
    int64_t length = r.remaining;
    if (nextArrival < processCount) {
      const int64_t untilArrival = TABLE[nextArrival].arrival - clock;
      if (untilArrival < length) length = untilArrival;
    }
    logRun(r, clock, length);
    clock += length;
    r.remaining -= static_cast<int32_t>(length);
    if (r.remaining > 0) continue;
    r.taken = true;
    r.finish = static_cast<int32_t>(clock);
    logFinish(r);
    ++done;
    printResultLine(r);
    ready.pop();
  }
}
