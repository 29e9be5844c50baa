// The timeline block of a section: one lane per process of cells that say
// whether the discipline ran it there, and an axis, worked out from the run
// log of the section just run with no step per time unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

// At most this many cells to a lane.
constexpr int64_t MOST_CELLS = 60;

// Room for a lane's cells, MOST_CELLS rounded up.
constexpr int64_t CELL_ROOM = 64;
static_assert(
    MOST_CELLS <= CELL_ROOM && CELL_ROOM % 8 == 0,
    "a lane's cells fit in its row, which is cleared eight at a time");

// One lane's cells: the units it ran in each and their glyphs, from its
// first cell on (the glyphs with room for a copy of CELL_ROOM bytes from any
// cell on). Units are kept only in the cells where the process is present,
// [from, to), which are all it can run in; the others read as none.
struct LaneCells {
  int64_t units[CELL_ROOM];
  char glyphs[2 * CELL_ROOM];
  int64_t from;
  int64_t to;
};

// The units one lane ran in each of its cells.
struct LaneUnits {
  const LaneCells* lane;
  int64_t cells;
  int64_t operator[](int64_t cell) const {
    return cell >= lane->from && cell < lane->to ? lane->units[cell] : 0;
  }
  struct Cursor {
    const LaneUnits* row;
    int64_t cell;
    int64_t operator*() const { return (*row)[cell]; }
    Cursor& operator++() {
      ++cell;
      return *this;
    }
    bool operator!=(const Cursor& other) const { return cell != other.cell; }
  };
  Cursor begin() const { return {this, 0}; }
  Cursor end() const { return {this, cells}; }
};

// The cells of every lane, the units read as ran[lane][cell].
struct LaneRows {
  std::vector<LaneCells> rows;
  int64_t cells = 0;
  LaneUnits operator[](size_t lane) const { return {&rows[lane], cells}; }
};

struct Timeline {
  int64_t first;  // the earliest arrival
  int64_t last;   // the latest finish
  int64_t unit;   // time units to a cell
  int64_t cells;
  // Per process, in the order the section finished them: its slot, and its
  // cells.
  std::vector<int32_t> slots;
  LaneRows ran;
};

// Cell c covers [first + c * unit, min(first + (c + 1) * unit, last)).
int64_t cellStart(const Timeline& t, int64_t cell);
int64_t cellEnd(const Timeline& t, int64_t cell);

// Reuses the storage of `t`.
void computeTimeline(Timeline& t);

// The glyph of a cell as the lane prints it: '#' run throughout, '+' run
// part of the time, '.' present but not run, ' ' not there.
char glyph(const Timeline& t, int64_t lane, int64_t cell);

// The block after a section's result lines (and its statistics). Each lane
// ends in its process's name as typed, or, given `laneName`, as it gives it
// for the lane's slot, good until it is asked again (a document that writes
// every name in one encoding, one lane at a time).
using LaneName = std::function<std::string_view(int32_t slot)>;
void printTimeline(const LaneName* laneName = nullptr);
