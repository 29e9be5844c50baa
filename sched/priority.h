// Non-preemptive priority: whenever the processor is free the ready process
// with the smallest priority number runs to completion.
#pragma once

#include "core/process_record.h"

extern ProcessRecord prioTable[MAX_PROCESSES];

// Fills prioTable from inputTable.
void preparePriority();

// Simulates the current cycle and prints the section in completion order.
void runPriority();
