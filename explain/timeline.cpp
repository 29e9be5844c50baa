#include "explain/timeline.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

namespace {

Timeline timeline;

// Glyph bytes go in pieces of CELL_ROOM, a size the compiler copies in a few
// moves instead of a call.
constexpr size_t PIECE = static_cast<size_t>(CELL_ROOM);

// PIECE blanks, then PIECE dots: a piece copied from PIECE - n on is n
// blanks, then dots.
constexpr std::array<char, 2 * PIECE> blanksThenDots() {
  std::array<char, 2 * PIECE> bytes{};
  for (size_t i = 0; i < 2 * PIECE; ++i) bytes[i] = i < PIECE ? ' ' : '.';
  return bytes;
}
constexpr std::array<char, 2 * PIECE> BLANKS_THEN_DOTS = blanksThenDots();

// The cells' bounds while they are counted, apart from the Timeline, which
// the stores into the cells could change as far as the compiler knows.
struct Grid {
  int64_t first;
  int64_t last;
  int64_t unit;
  int64_t cells;
};

// The cells of each slot's lane while a timeline is worked out; a slot that
// has none gets the spare row after the lanes.
LaneCells* laneOf[MAX_PROCESSES];

// A lane before its runs are counted: present ('.') from the cell of its
// arrival to that of its last unit, with no units there yet, and blank
// elsewhere; all blank for a process that left as it came.
void presetLane(const Grid& g, int64_t arrival, int64_t finish,
                LaneCells& lane) {
  if (finish <= arrival || g.cells == 0) {
    lane.from = lane.to = 0;
    std::memcpy(lane.glyphs, BLANKS_THEN_DOTS.data(), PIECE);
    return;
  }
  const int64_t from = (arrival - g.first) / g.unit;
  const int64_t to = std::min(g.cells, (finish - 1 - g.first) / g.unit + 1);
  std::memcpy(lane.glyphs, BLANKS_THEN_DOTS.data() + PIECE - from, PIECE);
  std::memcpy(lane.glyphs + to, BLANKS_THEN_DOTS.data(), PIECE);
  // In whole pieces of eight cells, which the row holds, rather than a call.
  for (int64_t c = from / 8 * 8; c < to; c += 8) {
    std::fill_n(lane.units + c, 8, int64_t{0});
  }
  lane.from = from;
  lane.to = to;
}

// Adds units (more than none) to a cell and gives it the glyph of what it
// now holds, the cell taken as a whole unit long (see markCutCell).
inline void addUnits(LaneCells& lane, int64_t cell, int64_t units,
                     int64_t unit) {
  const int64_t held = lane.units[cell] += units;
  lane.glyphs[cell] = held == unit ? '#' : '+';
}

// A train that goes on past the end of its first cell: what it runs before
// each cell's end is counted in turn, and what is left in the cell where it
// ends (the last at most).
[[gnu::noinline]] void addAcrossCells(const Grid& g, const RunTrain& train,
                                      int64_t end, int64_t cell,
                                      LaneCells& lane) {
  const int64_t all = train.count * train.length;
  // Without gaps, what it runs before a time is all the time since its start.
  const bool solid = train.count == 1 || train.period == train.length;
  int64_t counted = 0;
  int64_t stop = g.first + (cell + 1) * g.unit;  // not cut short
  for (;; ++cell, stop += g.unit) {
    const bool ends = stop >= end || cell == g.cells - 1;
    const int64_t upToStop = ends    ? all
                             : solid ? stop - train.start
                                     : unitsBefore(train, stop);
    // Something in the first cell, since the train starts there, and in the
    // last, since it ends there; maybe nothing in a gap between.
    if (upToStop > counted) {
      addUnits(lane, cell, upToStop - counted, g.unit);
    }
    if (ends) return;
    counted = upToStop;
  }
}

// The same for a train that ends in the next cell, as most do, the one it
// starts in ending at `stop`.
inline void addAcross(const Grid& g, const RunTrain& train, int64_t end,
                      int64_t cell, int64_t stop, LaneCells& lane) {
  if (end > stop + g.unit || cell + 1 == g.cells) {
    addAcrossCells(g, train, end, cell, lane);
    return;
  }
  // Runs that overlap (a period shorter than the length) are never logged.
  const int64_t offset = stop - train.start;
  int64_t before = offset;
  if (train.count > 1 && train.period > train.length) {
    // With gaps: `started` runs begin before the stop besides the last one
    // that does, which the train's end being past the stop bounds.
    const int64_t started = (offset - 1) / train.period;
    before = started * train.length +
             std::min(train.length, offset - started * train.period);
  }
  addUnits(lane, cell, before, g.unit);
  addUnits(lane, cell + 1, train.count * train.length - before, g.unit);
}

// Every train of the log into the cells of its lane, in one pass over the
// log. The log goes in the order of the starts, so the cell where a train
// starts is most often the last one's; most trains end in it.
void addRuns(const Grid& g) {
  if (g.cells == 0) return;
  const int64_t unit = g.unit;
  int64_t cell = 0;
  int64_t cellFrom = g.first;
  for (const LoggedRun& run : loggedRuns()) {
    const RunTrain& train = run.train;
    const int64_t units = train.count * train.length;
    if (units == 0) continue;  // a dispatch that took no time, even at the end
    const int64_t start = train.start;
    // Out of the cell on either side, in one comparison.
    if (static_cast<uint64_t>(start - cellFrom) >=
        static_cast<uint64_t>(unit)) {
      // A run lies between the first arrival and the last finish: anything
      // else is left out rather than counted out of its lane.
      if (start < g.first || start >= g.last) continue;
      cell = (start - g.first) / unit;
      cellFrom = g.first + cell * unit;
    }
    LaneCells& lane = *laneOf[run.slot];
    const int64_t end = start + (train.count - 1) * train.period + train.length;
    if (end - cellFrom <= unit) {
      addUnits(lane, cell, units, unit);
    } else {
      addAcross(g, train, end, cell, cellFrom + unit, lane);
    }
  }
}

// The last cell may be cut short of a whole unit: where a lane ran all of
// it, its glyph is put right.
void markCutCell(Timeline& t, size_t lanes) {
  const int64_t cell = t.cells - 1;
  if (cell < 0) return;
  const int64_t length = t.last - cellStart(t, cell);
  if (length == t.unit) return;
  for (size_t lane = 0; lane < lanes; ++lane) {
    LaneCells& cells = t.ran.rows[lane];
    if (cells.to == t.cells && cells.units[cell] == length) {
      cells.glyphs[cell] = '#';
    }
  }
}

// Copies n bytes; the short ones, as names mostly are, in a few moves that
// may overlap rather than a call.
inline void copyBytes(char* to, const char* from, size_t n) {
  if (n < 4) {
    if (n == 0) return;
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  } else if (n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else {
    std::memcpy(to, from, n);
  }
}

std::string axis(const Timeline& t) {
  const std::string first = std::to_string(t.first);
  const std::string last = std::to_string(t.last);
  const int64_t width = t.cells + 2;  // the lane's |CELLS|
  const int64_t gap = width - static_cast<int64_t>(first.size() + last.size());
  return first + std::string(gap >= 1 ? gap : 1, ' ') + last;
}

}  // namespace

int64_t cellStart(const Timeline& t, int64_t cell) {
  return t.first + cell * t.unit;
}

int64_t cellEnd(const Timeline& t, int64_t cell) {
  return std::min(t.first + (cell + 1) * t.unit, t.last);
}

void computeTimeline(Timeline& t) {
  const FinishOrder order = finishOrder();
  const int64_t first = inputTable[0].arrival;  // the table is sorted by it
  // Records finish in the order of time: the last one's finish is the latest.
  const int64_t last = order.size() == 0
                           ? first
                           : std::max(first, finishOf(order[order.size() - 1]));
  const int64_t span = last - first;
  const int64_t unit =
      std::max<int64_t>(1, (span + MOST_CELLS - 1) / MOST_CELLS);
  const int64_t cells = (span + unit - 1) / unit;
  t.first = first;
  t.last = last;
  t.unit = unit;
  t.cells = cells;
  t.slots.assign(order.begin(), order.end());
  const Grid grid{first, last, unit, cells};
  const size_t lanes = order.size();
  t.ran.cells = cells;
  t.ran.rows.resize(lanes + 1);  // the lanes and the spare
  LaneCells* const rows = t.ran.rows.data();
  rows[lanes].from = rows[lanes].to = 0;
  std::fill(laneOf, laneOf + MAX_PROCESSES, &rows[lanes]);
  for (size_t lane = 0; lane < lanes; ++lane) {
    const int32_t slot = order[lane];
    laneOf[slot] = &rows[lane];
    presetLane(grid, inputTable[slot].arrival, finishOf(slot), rows[lane]);
  }
  addRuns(grid);
  markCutCell(t, lanes);
}

char glyph(const Timeline& t, int64_t lane, int64_t cell) {
  return t.ran.rows[static_cast<size_t>(lane)].glyphs[cell];
}

void printTimeline(const LaneName* laneName) {
  computeTimeline(timeline);
  printMessage(TIMELINE_HEADER, {timeline.unit});
  // "|CELLS| ", then the name and the line feed: bytes alone, put together
  // where the report keeps its lines. The cells go in one piece, which the
  // bytes after them overwrite. What the writer could change as far as the
  // compiler knows, in locals.
  const size_t cells = static_cast<size_t>(timeline.cells);
  const int32_t* const slots = timeline.slots.data();
  const size_t lanes = timeline.slots.size();
  const LaneCells* const rows = timeline.ran.rows.data();
  for (size_t lane = 0; lane < lanes; ++lane) {
    const std::string_view name = laneName == nullptr
                                      ? inputTable[slots[lane]].name.view()
                                      : (*laneName)(slots[lane]);
    const size_t size = cells + 4 + name.size();
    char* const at = reportLineRoom(size + PIECE);
    at[0] = '|';
    std::memcpy(at + 1, rows[lane].glyphs, PIECE);
    at[cells + 1] = '|';
    at[cells + 2] = ' ';
    copyBytes(at + cells + 3, name.data(), name.size());
    at[size - 1] = '\n';
    printLineInRoom(size);
  }
  printLine({axis(timeline)});
}
