// How the fuzz targets read their choices from the leading and trailing bytes
// of their input: the disciplines, their slices and levels, the priorities.
// Inputs written before these choices existed keep their meaning: without the
// new bytes, today's parameters and sections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sched/disciplines.h"
#include "tests/cycle_runner.h"

// A slice from one byte: 1 to 16 below 128, 17 to 112 below 224, and the
// largest slices there are from 224 up.
int32_t sliceFromByte(uint8_t b);

// A cycle for the literal models and the parameters to run it under: the
// processes of cycleFromBytes, then, from the bytes after them, if any: the
// quantum (one byte), the number of levels (one byte, 1 + b % 16) and one
// byte per level, then one priority byte per process (the byte as a signed
// value shifted right by 5, -4 to 3, so that ties are common). What is
// missing stays as by default: today's parameters, priority 0.
struct FuzzCycle {
  std::vector<TypedProcess> processes;
  SchedParameters parameters;
};
FuzzCycle fuzzCycleFromBytes(const uint8_t* data, size_t size);

// The sections and parameters of a dialogue from the bytes at `data`: a
// count (1 + b % the rows allowed), that many bytes each naming one of the
// rows allowed (b % their number; a row already taken gives the next free
// one), then the
// quantum, the number of levels and the levels as above. Returns how many
// bytes it read.
size_t optionsFromBytes(const uint8_t* data, size_t size,
                        const std::vector<int32_t>& allowedRows,
                        SectionList& sections, SchedParameters& parameters);
