// Shortest remaining time first: preemptive, the ready process with the least
// time left runs, chosen again at every arrival and completion.
#pragma once

#include "core/process_record.h"

extern ProcessRecord srtfTable[MAX_PROCESSES];

// Fills srtfTable from inputTable.
void prepareSrtf();

// Simulates the current cycle and prints the section in completion order.
void runSrtf();
