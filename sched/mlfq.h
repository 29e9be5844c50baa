// The multilevel feedback queue: levels whose quanta schedParameters gives
// (1, 2, 3 and 4 by default), strict priority between levels, round robin at
// the bottom. Works on inputTable.
#pragma once

#include <cstdint>

#include "core/record_queue.h"
#include "sched/disciplines.h"

// Level 0 is the top; a run uses the first schedParameters.levelCount.
extern RecordQueue mlfqLevels[MAX_LEVELS];
extern int32_t mlfqClock;
extern int32_t mlfqDoneCount;
// The records in completion order, copied from the levels as they finish.
extern ProcessRecord mlfqFinished[MAX_PROCESSES];

// Resets the clock and the count of finished records; the table it runs on
// is inputTable itself.
void prepareMlfq();

// Simulates the current cycle from inputTable (marking admitted records
// there and giving them their finish times) and prints the section in
// completion order. Reads the levels from
// schedParameters: 1 to MAX_LEVELS of them, each quantum at least 1.
void runMlfq();

// Empties the levels.
void abandonMlfq();
