#include "sched/standard_round_robin.h"

#include "core/line_writers.h"

// Not yet simulated: only the header.
void runStandardRoundRobin() { printHeader(STANDARD_RR_HEADER); }
