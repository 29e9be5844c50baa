// The timeline block of a section: one lane per process of cells that say
// whether the discipline ran it there, and an axis, worked out from the run
// log of the section just run with no step per time unit.
#pragma once

#include <cstdint>
#include <vector>

// At most this many cells to a lane.
constexpr int64_t MOST_CELLS = 60;

struct Timeline {
  int64_t first;  // the earliest arrival
  int64_t last;   // the latest finish
  int64_t unit;   // time units to a cell
  int64_t cells;
  // Per process, in the order the section finished them: its slot, and the
  // units it ran in each cell.
  std::vector<int32_t> slots;
  std::vector<std::vector<int64_t>> ran;
};

// Cell c covers [first + c * unit, min(first + (c + 1) * unit, last)).
int64_t cellStart(const Timeline& t, int64_t cell);
int64_t cellEnd(const Timeline& t, int64_t cell);

// Reuses the storage of `t`.
void computeTimeline(Timeline& t);

// The glyph of a cell: '#' run throughout, '+' run part of the time, '.'
// present but not run, ' ' not there.
char glyph(const Timeline& t, int64_t lane, int64_t cell);

// The block after a section's result lines (and its statistics).
void printTimeline();
