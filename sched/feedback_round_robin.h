// The feedback round robin: slices of schedParameters.quantum units (one by
// default) over the first-in first-out ready queue frrQueue, fed from
// frrTable as arrival times are reached.
#pragma once

#include <cstdint>

#include "core/record_queue.h"

extern ProcessRecord frrTable[MAX_PROCESSES];
extern RecordQueue frrQueue;
extern int32_t frrClock;
extern int32_t frrDoneCount;

// Fills frrTable from inputTable and resets the clock and the count.
void prepareFeedbackRoundRobin();

// Simulates the current cycle and prints the section in completion order.
void runFeedbackRoundRobin();

// Empties frrQueue.
void abandonFeedbackRoundRobin();
