// The traditional round robin over rrTable: no ready queue, slices of
// schedParameters.quantum units (one by default) handed out by sweeping the
// table in arrival order, sweep after sweep.
#pragma once

#include <cstdint>

#include "core/process_record.h"

extern ProcessRecord rrTable[MAX_PROCESSES];
extern int32_t rrClock;
extern int32_t rrDoneCount;

// Fills rrTable from inputTable and resets the clock and the count.
void prepareRoundRobin();

// Simulates the current cycle and prints the section in completion order.
void runRoundRobin();
