#include "sched/preemptive_priority.h"

#include "core/process_record.h"
#include "sched/preemptive_least.h"

namespace {

ProcessRecord pprioTable[MAX_PROCESSES];
[[maybe_unused]] const bool pprioNamesReleased = holdsWorkingCopies(pprioTable);

}  // namespace

// The smallest priority number runs.
void runPreemptivePriority() {
  runPreemptiveLeast<pprioTable, &ProcessRecord::priority>(
      PREEMPTIVE_PRIORITY_HEADER);
}
