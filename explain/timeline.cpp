#include "explain/timeline.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

namespace {

Timeline timeline;
std::string laneText;  // keeps its capacity from lane to lane

// Adds the units of one train to the cells it reaches, and only those; the
// train starts in cell `from`. A single stretch covers its inner cells whole;
// a train of several is counted up to each cell's end, the count up to a
// cell's start being the last one's.
void addTrain(const Timeline& t, const RunTrain& train, int64_t end,
              int64_t from, int64_t* ran) {
  const int64_t to = std::min(t.cells - 1, (end - 1 - t.first) / t.unit);
  if (train.count == 1) {
    for (int64_t c = from; c <= to; ++c) {
      ran[c] +=
          std::min(end, cellEnd(t, c)) - std::max(train.start, cellStart(t, c));
    }
    return;
  }
  // Cell `from` starts at or before the train: nothing of it comes before.
  int64_t before = 0;
  for (int64_t c = from; c <= to; ++c) {
    const int64_t upToEnd = unitsBefore(train, cellEnd(t, c));
    ran[c] += upToEnd - before;
    before = upToEnd;
  }
}

// The units of a lane's trains in each of its cells. The trains come in the
// order of time, so the cell where each starts is found by walking on from
// the last one's; most trains end in the cell where they start.
void addLane(const Timeline& t, const std::vector<RunTrain>& trains,
             int64_t* ran) {
  // Apart from `t`, which `ran` could alias as far as the compiler knows.
  const int64_t first = t.first;
  const int64_t unit = t.unit;
  const int64_t lastCell = t.cells - 1;
  if (lastCell < 0) return;
  int64_t cell = 0;
  int64_t cellStop = first + unit;  // the end of `cell`, not cut short
  for (const RunTrain& train : trains) {
    if (train.count == 0 || train.length == 0) continue;
    const int64_t start = train.start;
    const int64_t end = start + (train.count - 1) * train.period + train.length;
    if (start < cellStop - unit) {    // before the cell: never, but cheap to
      cell = (start - first) / unit;  // be sure of
      cellStop = first + (cell + 1) * unit;
    }
    while (start >= cellStop && cell < lastCell) {
      ++cell;
      cellStop += unit;
    }
    if (end <= cellStop || cell == lastCell) {
      ran[cell] += train.count * train.length;  // all of it in one cell
    } else {
      addTrain(t, train, end, cell, ran);
    }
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
  t.first = inputTable[0].arrival;  // the table is sorted by arrival
  t.last = t.first;
  for (int32_t slot : finishOrder()) t.last = std::max(t.last, finishOf(slot));
  const int64_t span = t.last - t.first;
  t.unit = std::max<int64_t>(1, (span + MOST_CELLS - 1) / MOST_CELLS);
  t.cells = (span + t.unit - 1) / t.unit;
  t.slots = finishOrder();
  t.ran.resize(t.slots.size());
  for (size_t lane = 0; lane < t.slots.size(); ++lane) {
    std::vector<int64_t>& ran = t.ran[lane];
    ran.resize(static_cast<size_t>(t.cells));
    std::fill(ran.begin(), ran.end(), int64_t{0});
    addLane(t, runsOf(t.slots[lane]), ran.data());
  }
}

char glyph(const Timeline& t, int64_t lane, int64_t cell) {
  const int64_t from = cellStart(t, cell);
  const int64_t to = cellEnd(t, cell);
  const int64_t units = t.ran[lane][cell];
  if (units == to - from) return '#';
  if (units > 0) return '+';
  const ProcessRecord& r = inputTable[t.slots[lane]];
  const int64_t arrival = r.arrival;
  const bool present = std::max(from, arrival) < std::min(to, finishOf(r.slot));
  return present ? '.' : ' ';
}

namespace {

// The glyph of a cell from its bounds and what the lane gives it.
char cellGlyph(int64_t from, int64_t to, int64_t units, int64_t arrival,
               int64_t finish) {
  if (units == to - from) return '#';
  if (units > 0) return '+';
  return std::max(from, arrival) < std::min(to, finish) ? '.' : ' ';
}

// The glyphs of one lane, as glyph() gives them, into `out`, with the lane's
// arrival, finish and units read once. A process runs only between its
// arrival and its finish, so the cells outside them are blank; the cells
// strictly between the two that hold them are whole cells of the lane, where
// it is present throughout.
void writeLane(const Timeline& t, size_t lane, char* out) {
  const int64_t* const ran = t.ran[lane].data();
  const int32_t slot = t.slots[lane];
  const int64_t arrival = inputTable[slot].arrival;
  const int64_t finish = finishOf(slot);
  const int64_t cells = t.cells;
  const int64_t unit = t.unit;
  std::fill(out, out + cells, ' ');
  if (finish <= arrival || cells == 0) return;
  // The cells that hold the lane's first and last present units.
  const int64_t lo = std::max<int64_t>(0, (arrival - t.first) / unit);
  const int64_t hi = std::min(cells - 1, (finish - 1 - t.first) / unit);
  for (int64_t c : {lo, hi}) {
    out[c] = cellGlyph(cellStart(t, c), cellEnd(t, c), ran[c], arrival, finish);
  }
  // Inner cells are neither the last (hi is at most that) nor cut short. No
  // branches: the glyphs change too often to predict.
  for (int64_t c = lo + 1; c < hi; ++c) {
    out[c] = " .+#"[1 + (ran[c] > 0) + (ran[c] == unit)];
  }
}

}  // namespace

void printTimeline() {
  computeTimeline(timeline);
  printLine({TIMELINE_HEADER, timeline.unit, TIMELINE_HEADER_TAIL});
  // "|CELLS| ", then the name and the line feed: bytes alone, assembled
  // here.
  std::string& text = laneText;
  const size_t cells = static_cast<size_t>(timeline.cells);
  for (size_t lane = 0; lane < timeline.slots.size(); ++lane) {
    const std::string_view name = inputTable[timeline.slots[lane]].name;
    text.resize(cells + 4 + name.size());
    text[0] = '|';
    writeLane(timeline, lane, &text[1]);
    text[cells + 1] = '|';
    text[cells + 2] = ' ';
    if (!name.empty()) std::memcpy(&text[cells + 3], name.data(), name.size());
    text.back() = '\n';
    printAssembledLine(text);
  }
  printLine({axis(timeline)});
}
