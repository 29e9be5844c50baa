/*
 * Serves the records in table order on a single clock, so inputTable must be sorted before
 * prepareFcfs copies it.
 */
#include "sched/fcfs.h"

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

ProcessRecord fcfsTable[MAX_PROCESSES];
int32_t fcfsClock = 0;

void prepareFcfs() {
  copyInputFor(fcfsTable);
  fcfsClock = 0;
}

void runFcfs() {
  printHeader(FCFS_HEADER);
  // The loop only moves the clock forward, so from 0 an arrival at -3 would start late.
  fcfsClock = fcfsTable[0].arrival;
  for (int32_t i = 0; i < processCount; ++i) {
    ProcessRecord& r = fcfsTable[i];
    if (fcfsClock < r.arrival) fcfsClock = r.arrival;
    logRun(r, fcfsClock, r.remaining);
    fcfsClock += r.remaining;
    r.finish = fcfsClock;
    logFinish(r);
    printResultLine(r);
  }
}
