#include "explain/timeline.h"

#include <algorithm>
#include <string>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

namespace {

Timeline timeline;

// Adds the units of one train to the cells it reaches, and only those.
void addTrain(const Timeline& t, const RunTrain& train,
              std::vector<int64_t>& ran) {
  if (t.cells == 0 || train.count == 0 || train.length == 0) return;
  const int64_t end =
      train.start + (train.count - 1) * train.period + train.length;
  const int64_t from = (train.start - t.first) / t.unit;
  const int64_t to = std::min(t.cells - 1, (end - 1 - t.first) / t.unit);
  for (int64_t c = from; c <= to; ++c) {
    ran[c] += unitsWithin(train, cellStart(t, c), cellEnd(t, c));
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
    t.ran[lane].assign(t.cells, 0);
    for (const RunTrain& train : runsOf(t.slots[lane])) {
      addTrain(t, train, t.ran[lane]);
    }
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

void printTimeline() {
  computeTimeline(timeline);
  printLine({TIMELINE_HEADER, timeline.unit, TIMELINE_HEADER_TAIL});
  std::string cells;
  for (size_t lane = 0; lane < timeline.slots.size(); ++lane) {
    cells.assign(1, '|');
    for (int64_t c = 0; c < timeline.cells; ++c) {
      cells.push_back(glyph(timeline, static_cast<int64_t>(lane), c));
    }
    cells += "| ";
    printLine({cells, inputTable[timeline.slots[lane]].name});
  }
  printLine({axis(timeline)});
}
