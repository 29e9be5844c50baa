#include "sched/srtf.h"

#include "core/process_record.h"
#include "sched/preemptive_least.h"

namespace {

ProcessRecord srtfTable[MAX_PROCESSES];
[[maybe_unused]] const bool srtfNamesReleased = holdsWorkingCopies(srtfTable);

}  // namespace

// The least time left runs.
void runSrtf() {
  runPreemptiveLeast<srtfTable, &ProcessRecord::remaining>(SRTF_HEADER);
}
