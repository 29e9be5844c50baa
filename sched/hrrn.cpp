#include "sched/hrrn.h"

#include "core/line_writers.h"

// Not yet simulated: only the header.
void runHrrn() { printHeader(HRRN_HEADER); }
