#include "sched/priority.h"

#include "core/line_writers.h"

// Not yet simulated: only the header.
void runPriority() { printHeader(PRIORITY_HEADER); }
