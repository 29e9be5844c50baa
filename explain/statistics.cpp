#include "explain/statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal.h"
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
    s.weighted = r.remaining != 0;
    s.weightedTurnaround = s.weighted ? static_cast<double>(s.turnaround) /
                                            static_cast<double>(r.remaining)
                                      : 0;
    s.waiting = s.turnaround - unitsOf(slot);
    // Every record is dispatched at least once, a zero service too, at the
    // moment it completes.
    s.response = firstStartOf(slot) - r.arrival;
  }
}

SectionMeans meansOf(const std::vector<ProcessStatistics>& stats) {
  double turnaround = 0;
  double weighted = 0;
  double waiting = 0;
  double response = 0;
  int64_t withRatio = 0;
  for (const ProcessStatistics& s : stats) {
    turnaround += static_cast<double>(s.turnaround);
    waiting += static_cast<double>(s.waiting);
    response += static_cast<double>(s.response);
    if (s.weighted) {
      weighted += s.weightedTurnaround;
      ++withRatio;
    }
  }
  const double n = static_cast<double>(stats.size());
  SectionMeans m{turnaround / n, withRatio > 0, 0, waiting / n, response / n};
  if (m.weighted)
    m.weightedTurnaround = weighted / static_cast<double>(withRatio);
  return m;
}

namespace {

// The figure of a value from 0 up to 2^32 (a ratio, a mean) as a count of
// hundredths, by integer arithmetic: the value is m / 2^shift exactly, so
// 100 times it splits exactly into a whole part and a remainder, which
// rounds half to even as the shortest-form conversion does. False outside
// that range. Below 2^-10 every value is 0.00, but not -0.0, which the
// conversion writes with its sign.
bool hundredthsOf(double value, uint64_t& hundredths) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if (!(value >= 0x1p-10 && value < 0x1p32)) {
    const bool tiny = value >= 0 && value < 0x1p-10 && (bits >> 63) == 0;
    hundredths = 0;
    return tiny;
  }
  // A positive normal double: its exponent, biased by 1023 and counting
  // from the 52 bits after the point, and its 53 bits with the leading one.
  const int shift = 1075 - static_cast<int>(bits >> 52);  // from 21 to 62
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const uint64_t scaled = m * 100;  // below 2^60
  hundredths = scaled >> shift;
  const uint64_t rest = scaled - (hundredths << shift);
  const uint64_t half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
  return true;
}

// The widest double in fixed notation with two decimals.
constexpr size_t MOST_FIGURE_BYTES = 400;

// The figure of twoDecimals at `at`, which has room for MOST_FIGURE_BYTES;
// returns its end.
char* writeTwoDecimals(double value, char* at) {
  uint64_t hundredths = 0;
  if (hundredthsOf(value, hundredths)) {
    // At most 2^32 * 100 hundredths: ten digits before the point.
    char* end = writeNumber(at, static_cast<int64_t>(hundredths / 100));
    *end++ = '.';
    *end++ = static_cast<char>('0' + hundredths % 100 / 10);
    *end++ = static_cast<char>('0' + hundredths % 10);
    return end;
  }
  return std::to_chars(at, at + MOST_FIGURE_BYTES, value,
                       std::chars_format::fixed, 2)
      .ptr;
}

// The same figure ending just before `end`, for a table cell whose end is
// known; returns where it starts.
char* writeTwoDecimalsBackward(char* end, double value) {
  uint64_t hundredths = 0;
  if (hundredthsOf(value, hundredths)) {
    end -= 3;
    end[0] = '.';
    std::memcpy(end + 1, DECIMAL_PAIRS + 2 * (hundredths % 100), 2);
    return writeDigitsBackward(end, hundredths / 100);
  }
  char digits[MOST_FIGURE_BYTES];
  const size_t size =
      static_cast<size_t>(writeTwoDecimals(value, digits) - digits);
  std::memcpy(end - size, digits, size);
  return end - size;
}

// The hundredths of the figure of a weighted turnaround, the double nearest
// turnaround / service, from the two integers, which cost less than the
// double's bits. The double is within turnaround / service * 2^-53 of the
// quotient, so 100 times it is within 200 * turnaround * 2^-53 / (2 service),
// less than 1 / (2 service) for turnarounds below 2^32 (all), of 100 times the
// quotient: which is a whole number of service-ths, and so either exactly
// half-way between two hundredths (left to hundredthsOf) or at least
// 1 / (2 service) from the half-way point, where both round alike. A
// truncation of 100 times the double gives the whole hundredths to within one,
// which the remainder confirms. False where the integers do not settle it.
bool ratioHundredths(int64_t turnaround, int64_t service, double ratio,
                     uint64_t& hundredths) {
  if (turnaround < 0 || turnaround > UINT32_MAX) return false;
  const auto whole = static_cast<int64_t>(ratio * 100);
  const int64_t rest = 100 * turnaround - whole * service;
  if (rest < 0 || rest >= service || 2 * rest == service) return false;
  hundredths = static_cast<uint64_t>(whole + (2 * rest > service ? 1 : 0));
  return true;
}

// The figure of a weighted turnaround ending just before `end`.
void writeRatioBackward(char* end, int64_t turnaround, int64_t service,
                        double ratio) {
  uint64_t hundredths = 0;
  if (!ratioHundredths(turnaround, service, ratio, hundredths)) {
    writeTwoDecimalsBackward(end, ratio);
    return;
  }
  end -= 3;
  end[0] = '.';
  std::memcpy(end + 1, DECIMAL_PAIRS + 2 * (hundredths % 100), 2);
  // At most the turnaround.
  writeDigitsBackward(end, static_cast<uint32_t>(hundredths / 100));
}

int64_t twoDecimalsWidth(double value) {
  char digits[MOST_FIGURE_BYTES];
  char* const end = digits + MOST_FIGURE_BYTES;
  return end - writeTwoDecimalsBackward(end, value);
}

}  // namespace

// Backward, as the tables' cells: the pairs cost less than the forward
// writer's digits.
std::string twoDecimals(double value) {
  char digits[MOST_FIGURE_BYTES];
  char* const end = digits + MOST_FIGURE_BYTES;
  return std::string(writeTwoDecimalsBackward(end, value), end);
}

// A weighted turnaround, or "-" where there is none.
std::string ratioFigure(bool weighted, double ratio) {
  return weighted ? twoDecimals(ratio) : "-";
}

void meanFigures(const SectionMeans& means,
                 std::string (&figures)[MEAN_COUNT]) {
  figures[0] = twoDecimals(means.turnaround);
  figures[1] = ratioFigure(means.weighted, means.weightedTurnaround);
  figures[2] = twoDecimals(means.waiting);
  figures[3] = twoDecimals(means.response);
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
      writeRatioBackward(ratioEnd, s.turnaround, r.remaining,
                         s.weightedTurnaround);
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
  const bool utf8 = currentConsole().utf8Out;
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
  double mostRatio = 0;
  double leastRatio = 0;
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
    } else if (!anyRatio) {
      anyRatio = true;
      mostRatio = leastRatio = s.weightedTurnaround;
    } else {
      mostRatio = std::max(mostRatio, s.weightedTurnaround);
      leastRatio = std::min(leastRatio, s.weightedTurnaround);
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
    ratioWidth = std::max({ratioWidth, twoDecimalsWidth(mostRatio),
                           twoDecimalsWidth(leastRatio)});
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
