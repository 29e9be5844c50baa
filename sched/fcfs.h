// First come, first served over fcfsTable: each process in arrival order runs
// to completion; the processor idles until the next arrival when out of work.
#pragma once

#include <cstdint>

#include "core/process_record.h"

extern ProcessRecord fcfsTable[MAX_PROCESSES];
extern int32_t fcfsClock;

// Fills fcfsTable from inputTable and resets the clock.
void prepareFcfs();

// Simulates the current cycle and prints the section, which is in table
// order and completion order at once.
void runFcfs();
