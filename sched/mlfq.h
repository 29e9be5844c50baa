// The multilevel feedback queue: four levels with quanta 1, 2, 3 and 4, strict
// priority between levels, round robin at the bottom. Works on inputTable.
#pragma once

#include <cstdint>

#include "core/record_queue.h"

extern RecordQueue level1;
extern RecordQueue level2;
extern RecordQueue level3;
extern RecordQueue level4;
extern int32_t mlfqClock;
extern int32_t mlfqDoneCount;

// Simulates the current cycle from inputTable (marking admitted records
// there) and prints the section in completion order.
void runMlfq();

// One dispatch: serves the front of the highest non-empty level for its
// quantum or its remaining time, whichever is smaller.
void mlfqStep();
