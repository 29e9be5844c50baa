#include "sched/preemptive_priority.h"

#include "core/line_writers.h"

// Not yet simulated: only the header.
void runPreemptivePriority() { printHeader(PREEMPTIVE_PRIORITY_HEADER); }
