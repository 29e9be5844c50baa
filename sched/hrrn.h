// Highest response ratio next: non-preemptive, whenever the processor is free
// the ready process with the highest (waiting + service) / service runs.
#pragma once

#include "core/process_record.h"

extern ProcessRecord hrrnTable[MAX_PROCESSES];

// Fills hrrnTable from inputTable.
void prepareHrrn();

// Simulates the current cycle and prints the section in completion order.
void runHrrn();
