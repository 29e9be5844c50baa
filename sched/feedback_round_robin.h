// The feedback round robin: slices of schedParameters.quantum units (one by
// default) over the first-in first-out ready queue frrQueue, fed from
// frrTable as arrival times are reached.
#pragma once

#include <cstdint>

#include "core/record_queue.h"

extern RecordQueue frrQueue;
extern int32_t frrClock;
extern int32_t frrDoneCount;

// Simulates the current cycle and prints the section in completion order.
void runFeedbackRoundRobin();
