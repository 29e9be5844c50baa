// First come, first served over fcfsTable: each process in arrival order runs
// to completion; the processor idles until the next arrival when out of work.
#pragma once

#include <cstdint>

extern int32_t fcfsClock;

// Simulates the current cycle and prints the section, which is in table
// order and completion order at once.
void runFcfs();
