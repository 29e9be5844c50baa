/*
 * Runs srtfTable through the shared preemptive least-first template, with the time left as the
 * key.
 */
#include "sched/srtf.h"

#include "core/process_record.h"
#include "sched/preemptive_least.h"

ProcessRecord srtfTable[MAX_PROCESSES];

void prepareSrtf() { copyInputFor(srtfTable); }

// The least time left runs.
void runSrtf() {
  runPreemptiveLeast<srtfTable, &ProcessRecord::remaining>(SRTF_HEADER);
}
