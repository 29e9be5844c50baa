// Non-preemptive shortest job first over sjfTable: the earliest arrival runs
// first, then whenever the processor is free the shortest ready job runs.
#pragma once

#include <cstdint>

#include "core/process_record.h"

extern ProcessRecord sjfTable[MAX_PROCESSES];
extern int32_t sjfClock;
extern int32_t sjfDoneCount;

// Fills sjfTable from inputTable and resets the clock and the count.
void prepareSjf();

// Simulates the current cycle and prints the section in completion order.
void runSjf();
