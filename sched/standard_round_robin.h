// The standard round robin of textbooks with quantum schedParameters.quantum: a
// first-in first-out ready queue in which processes that arrive during a slice
// join before the one preempted.
#pragma once

#include "core/process_record.h"

extern ProcessRecord rrqTable[MAX_PROCESSES];

// Fills rrqTable from inputTable.
void prepareStandardRoundRobin();

// Simulates the current cycle and prints the section in completion order.
void runStandardRoundRobin();

// Empties the ready queue.
void abandonStandardRoundRobin();
