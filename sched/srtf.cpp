#include "sched/srtf.h"

#include "core/line_writers.h"

// Not yet simulated: only the header.
void runSrtf() { printHeader(SRTF_HEADER); }
