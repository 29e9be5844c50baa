#include "explain/statistics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/characters.h"
#include "core/decimal.h"
#include "core/hundredths.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/table.h"

namespace {

std::vector<ProcessStatistics> stats;

}  // namespace

void computeStatistics(std::vector<ProcessStatistics>& out) {
  const FinishOrder order = finishOrder();
  out.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t slot = order[i];
    const ProcessRecord& r = inputTable[slot];  // arrival and service as typed
    ProcessStatistics& s = out[i];
    s.slot = slot;
    s.turnaround = finishOf(slot) - r.arrival;
    s.service = r.remaining;
    s.weighted = r.remaining != 0;
    s.weightedTurnaround = s.weighted ? static_cast<double>(s.turnaround) /
                                            static_cast<double>(r.remaining)
                                      : 0;
    s.weightedHundredths =
        s.weighted ? hundredthsOf(static_cast<uint64_t>(s.turnaround),
                                  static_cast<uint64_t>(r.remaining))
                   : 0;
    s.waiting = s.turnaround - unitsOf(slot);
    // Every record is dispatched at least once, a zero service too, at the
    // moment it completes.
    s.response = firstStartOf(slot) - r.arrival;
  }
}

// Turnarounds, waits and responses are at least 0, and below 2^40 (times of
// 32 bits, a hundred services), as are their sums: exact as integers.
SectionMeans meansOf(const std::vector<ProcessStatistics>& stats) {
  double turnaround = 0;
  double weighted = 0;
  double waiting = 0;
  double response = 0;
  int64_t turnarounds = 0;
  int64_t waits = 0;
  int64_t responses = 0;
  Fraction ratios[MAX_PROCESSES];
  size_t withRatio = 0;
  for (const ProcessStatistics& s : stats) {
    turnaround += static_cast<double>(s.turnaround);
    waiting += static_cast<double>(s.waiting);
    response += static_cast<double>(s.response);
    turnarounds += s.turnaround;
    waits += s.waiting;
    responses += s.response;
    if (s.weighted) {
      weighted += s.weightedTurnaround;
      ratios[withRatio++] = {static_cast<uint64_t>(s.turnaround),
                             static_cast<uint32_t>(s.service)};
    }
  }
  const double n = static_cast<double>(stats.size());
  const uint64_t count = stats.size();
  SectionMeans m{turnaround / n,
                 withRatio > 0,
                 0,
                 waiting / n,
                 response / n,
                 {hundredthsOf(static_cast<uint64_t>(turnarounds), count), 0,
                  hundredthsOf(static_cast<uint64_t>(waits), count),
                  hundredthsOf(static_cast<uint64_t>(responses), count)}};
  if (m.weighted) {
    m.weightedTurnaround = weighted / static_cast<double>(withRatio);
    m.hundredths[1] = meanHundredthsOf(ratios, withRatio);
  }
  return m;
}

std::string weightedFigure(const ProcessStatistics& s, const char* none) {
  return s.weighted ? hundredthsText(s.weightedHundredths) : none;
}

void meanFigures(const SectionMeans& means,
                 std::string (&figures)[MEAN_COUNT]) {
  for (int k = 0; k < MEAN_COUNT; ++k) {
    figures[k] = hundredthsText(means.hundredths[k]);
  }
  if (!means.weighted) figures[1] = "-";
}

namespace {

// The columns of the table, in the order printed. The priority's is there
// only when the cycle has priorities; the columns after it then stand one
// further right.
enum class Column {
  name,
  arrival,
  service,
  priority,
  start,
  finish,
  turnaround,
  weighted,
  waiting,
  response,
  count
};
constexpr int32_t STATISTICS_COLUMNS = static_cast<int32_t>(Column::count);

// Where column c stands, with the priority's or without it.
constexpr int32_t place(Column c, bool priority) {
  const auto at = static_cast<int32_t>(c);
  return priority || c < Column::priority ? at : at - 1;
}

const TableCell STATISTICS_HEADINGS[STATISTICS_COLUMNS] = {
    {HEADING_NAME},       {HEADING_ARRIVAL},  {HEADING_SERVICE},
    {HEADING_PRIORITY},   {HEADING_START},    {HEADING_FINISH},
    {HEADING_TURNAROUND}, {HEADING_WEIGHTED}, {HEADING_WAITING},
    {HEADING_RESPONSE}};
const TableCell STATISTICS_HEADINGS_PLAIN[STATISTICS_COLUMNS - 1] = {
    {HEADING_NAME},     {HEADING_ARRIVAL}, {HEADING_SERVICE},
    {HEADING_START},    {HEADING_FINISH},  {HEADING_TURNAROUND},
    {HEADING_WEIGHTED}, {HEADING_WAITING}, {HEADING_RESPONSE}};

// The greatest and the least figure of a column: the widest as printed is
// one of them.
struct Extent {
  int64_t most = 0;
  int64_t least = 0;

  void add(int64_t value) {
    most = std::max(most, value);
    least = std::min(least, value);
  }
  int64_t width() const {
    return std::max(numberWidth(most), numberWidth(least));
  }
  bool narrow() const { return least >= 0 && most <= UINT32_MAX; }
};

// A record's arrival and service are the same in every section of a cycle:
// their figures are worked out once a value and kept by slot, as the digits
// (at most 11, of 32 bits) then blanks, 16 bytes copied at once to where the
// figure starts. The blanks after it fall in the next cells' places, which
// are written after it.
struct KeptFigure {
  int32_t value = 0;
  size_t size = 1;
  char text[16] = {'0', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                   ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

  void write(char* end, int32_t figure) {
    if (figure != value) {
      char digits[MOST_NUMBER_BYTES];
      char* const last = digits + MOST_NUMBER_BYTES;
      const char* const first = writeNumberBackward(last, figure);
      size = static_cast<size_t>(last - first);
      std::memset(text, ' ', sizeof text);
      std::memcpy(text, first, size);
      value = figure;
    }
    std::memcpy(end - size, text, sizeof text);
  }
};

KeptFigure keptArrival[MAX_PROCESSES];
KeptFigure keptService[MAX_PROCESSES];

// A whole-number figure ending just before `end`. A section's figures are
// most often all at least 0 and below 2^32 (`narrow`), which the digits
// then take without the tests for a sign and for 64 bits.
template <bool narrow>
void writeFigure(char* end, int64_t value) {
  if (narrow) {
    writeDigitsBackward(end, static_cast<uint32_t>(value));
  } else {
    writeNumberBackward(end, value);
  }
}

// The rows of the statistics, each in `line`, whose cell c ends at end[c].
template <bool narrow, bool priority>
void printRows(TableLine& line, const int64_t (&end)[STATISTICS_COLUMNS],
               const std::vector<int64_t>& nameWidth) {
  const auto endOf = [&end](Column c) { return end[place(c, priority)]; };
  for (size_t i = 0; i < stats.size(); ++i) {
    const ProcessStatistics& s = stats[i];
    const ProcessRecord& r = inputTable[s.slot];
    char* const row = line.start(r.name, nameWidth[i]);
    keptArrival[s.slot].write(row + endOf(Column::arrival), r.arrival);
    keptService[s.slot].write(row + endOf(Column::service), r.remaining);
    if (priority) {
      writeNumberBackward(row + endOf(Column::priority), r.priority);
    }
    writeFigure<narrow>(row + endOf(Column::start), r.arrival + s.response);
    writeFigure<narrow>(row + endOf(Column::finish), r.arrival + s.turnaround);
    writeFigure<narrow>(row + endOf(Column::turnaround), s.turnaround);
    writeFigure<narrow>(row + endOf(Column::waiting), s.waiting);
    writeFigure<narrow>(row + endOf(Column::response), s.response);
    char* const ratioEnd = row + endOf(Column::weighted);
    if (s.weighted) {
      writeHundredthsBackward(ratioEnd, s.weightedHundredths);
    } else {
      ratioEnd[-1] = '-';
    }
    line.print(row + endOf(Column::response));
  }
}

// Priorities are asked for seldom: their rows take the general figures,
// apart, so that the usual rows' writers stay inline in theirs.
[[gnu::noinline]] void printPriorityRows(
    TableLine& line, const int64_t (&end)[STATISTICS_COLUMNS],
    const std::vector<int64_t>& nameWidth) {
  printRows<false, true>(line, end, nameWidth);
}

}  // namespace

void putInTypedOrder(std::vector<ProcessStatistics>& stats) {
  int32_t entryOf[MAX_PROCESSES];
  for (size_t i = 0; i < stats.size(); ++i) {
    entryOf[stats[i].slot] = static_cast<int32_t>(i);
  }
  std::vector<ProcessStatistics> typed;
  typed.reserve(stats.size());
  for (size_t k = 0; k < stats.size(); ++k) {
    typed.push_back(stats[static_cast<size_t>(entryOf[typedSlots[k]])]);
  }
  stats.swap(typed);
}

SectionMeans printStatistics(const RowChoice& rows) {
  computeStatistics(stats);
  const SectionMeans m = meansOf(stats);
  if (rows.inputOrder) putInTypedOrder(stats);
  const ConsoleSetting console = currentConsole();
  const bool utf8 = console.utf8Out;
  const int32_t columns =
      rows.priority ? STATISTICS_COLUMNS : STATISTICS_COLUMNS - 1;
  const TableCell* const headings =
      rows.priority ? STATISTICS_HEADINGS : STATISTICS_HEADINGS_PLAIN;
  const auto at = [&rows](Column c) { return place(c, rows.priority); };

  // Each column as wide as its widest cell, known before any row is written:
  // a name's columns from its bytes, and a figure's from the greatest and
  // the least of its column, the widest of them as printed.
  TableLayout layout;
  layout.columns = columns;
  int64_t headingWidth[STATISTICS_COLUMNS];
  for (int32_t c = 0; c < columns; ++c) {
    headingWidth[c] = cellWidth(headings[c].part, utf8);
    layout.width[c] = headingWidth[c];
  }
  static std::vector<int64_t> nameWidth;
  nameWidth.resize(stats.size());
  // One a column of whole numbers, held apart so that they stay in registers.
  Extent arrival, service, priority, start, finish, turnaround, waiting,
      response;
  bool anyRatio = false;
  bool anyDash = false;
  uint64_t mostRatio = 0;  // in hundredths, the widest as printed
  for (size_t i = 0; i < stats.size(); ++i) {
    const ProcessStatistics& s = stats[i];
    const ProcessRecord& r = inputTable[s.slot];
    nameWidth[i] = bytesWidth(r.name, utf8);
    layout.width[at(Column::name)] =
        std::max(layout.width[at(Column::name)], nameWidth[i]);
    // The columns as the rows below write them.
    arrival.add(r.arrival);
    service.add(r.remaining);
    if (rows.priority) priority.add(r.priority);
    start.add(r.arrival + s.response);
    finish.add(r.arrival + s.turnaround);
    turnaround.add(s.turnaround);
    waiting.add(s.waiting);
    response.add(s.response);
    if (!s.weighted) {
      anyDash = true;
    } else {
      anyRatio = true;
      mostRatio = std::max(mostRatio, s.weightedHundredths);
    }
  }
  // At a terminal a name takes the columns of what it is shown as.
  if (console.atTerminal) {
    int64_t& widest = layout.width[at(Column::name)];
    widest = headingWidth[at(Column::name)];
    for (size_t i = 0; i < stats.size(); ++i) {
      nameWidth[i] = shownWidth(inputTable[stats[i].slot].name, utf8);
      widest = std::max(widest, nameWidth[i]);
    }
  }
  const auto widen = [&layout, &at](Column c, const Extent& figures) {
    layout.width[at(c)] = std::max(layout.width[at(c)], figures.width());
  };
  widen(Column::arrival, arrival);
  widen(Column::service, service);
  if (rows.priority) widen(Column::priority, priority);
  widen(Column::start, start);
  widen(Column::finish, finish);
  widen(Column::turnaround, turnaround);
  widen(Column::waiting, waiting);
  widen(Column::response, response);
  int64_t& ratioWidth = layout.width[at(Column::weighted)];
  if (anyDash) ratioWidth = std::max<int64_t>(ratioWidth, 1);
  if (anyRatio) {
    ratioWidth = std::max(
        ratioWidth, static_cast<int64_t>(hundredthsText(mostRatio).size()));
  }
  std::string meanFigure[MEAN_COUNT];
  meanFigures(m, meanFigure);
  // The means under the last four columns.
  TableCell means[STATISTICS_COLUMNS] = {
      {STATISTICS_MEANS}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}};
  for (int32_t k = 0; k < MEAN_COUNT; ++k) {
    means[columns - MEAN_COUNT + k] = {meanFigure[k]};
  }
  int64_t meansWidth[STATISTICS_COLUMNS];
  for (int32_t c = 0; c < columns; ++c) {
    meansWidth[c] = cellWidth(means[c].part, utf8);
    layout.width[c] = std::max(layout.width[c], meansWidth[c]);
  }

  printHeader(STATISTICS_HEADER);
  printTableRow(layout, headings, headingWidth);
  static TableLine line;
  line.begin(layout);
  int64_t end[STATISTICS_COLUMNS] = {};
  for (int32_t c = 1; c < columns; ++c) end[c] = line.end(c);
  const bool narrow = start.narrow() && finish.narrow() &&
                      turnaround.narrow() && waiting.narrow() &&
                      response.narrow();
  if (rows.priority) {
    printPriorityRows(line, end, nameWidth);
  } else if (narrow) {
    printRows<true, false>(line, end, nameWidth);
  } else {
    printRows<false, false>(line, end, nameWidth);
  }
  printTableRow(layout, means, meansWidth);
  return m;
}
