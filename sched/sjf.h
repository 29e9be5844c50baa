// Non-preemptive shortest job first over sjfTable: the earliest arrival runs
// first, then whenever the processor is free the shortest ready job runs.
#pragma once

#include <cstdint>

extern int32_t sjfClock;
extern int32_t sjfDoneCount;

// Simulates the current cycle and prints the section in completion order.
void runSjf();
