/*
 * Runs the shared preemptive loop on pprioTable keyed by priority; runs use up remaining times, so
 * prepare first.
 */
#include "sched/preemptive_priority.h"

#include "core/process_record.h"
#include "sched/preemptive_least.h"

ProcessRecord pprioTable[MAX_PROCESSES];

void preparePreemptivePriority() { copyInputFor(pprioTable); }

// The smallest priority number runs.
void runPreemptivePriority() {
  runPreemptiveLeast<pprioTable, &ProcessRecord::priority>(
      PREEMPTIVE_PRIORITY_HEADER);
}
