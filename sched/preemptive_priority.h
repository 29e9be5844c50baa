// Preemptive priority: the ready process with the smallest priority number
// runs, chosen again at every arrival and completion.
#pragma once

#include "core/process_record.h"

extern ProcessRecord pprioTable[MAX_PROCESSES];

// Fills pprioTable from inputTable.
void preparePreemptivePriority();

// Simulates the current cycle and prints the section in completion order.
void runPreemptivePriority();
