/*
 * Turns a fuzzer's bytes into scheduling choices, total over its input: any length and any values
 * give a result. A cursor `at` passes from one decoding step to the next, and each read first
 * compares it with the size, so a short input merely leaves later choices unread. Both public
 * decoders end in the same reading of quantum and levels, one after a cycle's processes, the other
 * after a list of sections.
 */
#include "tests/fuzz_input.h"

#include <algorithm>
#include <cstdint>

// For example 0 gives 1, 127 gives 16, 128 gives 17, 223 gives 112, 224 gives INT32_MAX and 255
// gives INT32_MAX - 31.
int32_t sliceFromByte(uint8_t b) {
  if (b < 128) return 1 + b % 16;
  if (b < 224) return 17 + (b - 128);
  return INT32_MAX - (b - 224);
}

namespace {

// Quantum, level count and levels from data[at ..]; returns the new `at`.
size_t parametersFromBytes(const uint8_t* data, size_t size, size_t at,
                           SchedParameters& p) {
  if (at < size) p.quantum = sliceFromByte(data[at++]);
  if (at < size) {
    p.levelCount = 1 + data[at++] % MAX_LEVELS;
    for (int32_t k = 0; k < p.levelCount; ++k) {
      // Once the count is read each level below it is written; one with no byte left gets slice 1.
      p.levels[k] = at < size ? sliceFromByte(data[at++]) : 1;
    }
  }
  return at;
}

}  // namespace

FuzzCycle fuzzCycleFromBytes(const uint8_t* data, size_t size) {
  FuzzCycle c;
  c.processes = cycleFromBytes(data, size);
  // One byte and two per process come first: three processes put `at` at 7. It may lie past the
  // end, and then nothing more is read.
  size_t at = 1 + 2 * c.processes.size();
  at = parametersFromBytes(data, size, at, c.parameters);
  for (TypedProcess& p : c.processes) {
    if (at < size) p.priority = static_cast<int8_t>(data[at++]) >> 5;
  }
  return c;
}

size_t optionsFromBytes(const uint8_t* data, size_t size,
                        const std::vector<int32_t>& allowedRows,
                        SectionList& sections, SchedParameters& parameters) {
  size_t at = 0;
  if (at < size) {
    const int32_t rows = static_cast<int32_t>(allowedRows.size());
    // `allowedRows` must not be empty, or this divides by zero. The count never exceeds the rows,
    // so the search for a free one below ends.
    const int32_t count = 1 + data[at++] % std::min(rows, DISCIPLINE_COUNT);
    std::vector<bool> used(allowedRows.size(), false);
    sections.count = 0;
    for (int32_t s = 0; s < count && at < size; ++s) {
      int32_t pick = data[at++] % rows;
      while (used[static_cast<size_t>(pick)]) pick = (pick + 1) % rows;
      used[static_cast<size_t>(pick)] = true;
      sections.rows[sections.count++] = allowedRows[static_cast<size_t>(pick)];
    }
    // The count was the last byte, so no row was picked and the default sections come back.
    if (sections.count == 0) sections = SectionList{};
  }
  return parametersFromBytes(data, size, at, parameters);
}
