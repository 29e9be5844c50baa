#include "explain/statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/table.h"

namespace {

std::vector<ProcessStatistics> stats;

}  // namespace

void computeStatistics(std::vector<ProcessStatistics>& out) {
  out.clear();
  for (int32_t slot : finishOrder()) {
    const ProcessRecord& r = inputTable[slot];  // arrival and service as typed
    ProcessStatistics s{};
    s.slot = slot;
    s.turnaround = finishOf(slot) - r.arrival;
    s.weighted = r.remaining != 0;
    if (s.weighted) {
      s.weightedTurnaround =
          static_cast<double>(s.turnaround) / static_cast<double>(r.remaining);
    }
    s.waiting = s.turnaround - unitsOf(slot);
    // Every record is dispatched at least once, a zero service too, at the
    // moment it completes.
    s.response = firstStartOf(slot) - r.arrival;
    out.push_back(s);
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

// The figure of a value from 2^-10 up to 2^32 (a ratio, a mean) by integer
// arithmetic: the value is m / 2^shift exactly, so 100 times it splits
// exactly into a whole part and a remainder, which rounds half to even as
// the shortest-form conversion does. Writes it at `at` and returns its end;
// null outside that range.
char* twoDecimalsExactly(double value, char* at) {
  if (!(value >= 0x1p-10 && value < 0x1p32)) return nullptr;
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);  // [0.5, 1)
  const uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;  // from 21 to 63
  const uint64_t scaled = m * 100;  // below 2^60
  uint64_t hundredths = scaled >> shift;
  const uint64_t rest = scaled - (hundredths << shift);
  const uint64_t half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
  // At most 2^32 * 100 hundredths: ten digits before the point.
  char* end = std::to_chars(at, at + 10, hundredths / 100).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + hundredths % 100 / 10);
  *end++ = static_cast<char>('0' + hundredths % 10);
  return end;
}

// The widest double in fixed notation with two decimals.
constexpr size_t MOST_FIGURE_BYTES = 400;

// The figure of twoDecimals at `at`, which has room for MOST_FIGURE_BYTES;
// returns its end.
char* writeTwoDecimals(double value, char* at) {
  if (char* end = twoDecimalsExactly(value, at)) return end;
  return std::to_chars(at, at + MOST_FIGURE_BYTES, value,
                       std::chars_format::fixed, 2)
      .ptr;
}

}  // namespace

std::string twoDecimals(double value) {
  char digits[MOST_FIGURE_BYTES];
  return std::string(digits, writeTwoDecimals(value, digits));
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

constexpr int32_t STATISTICS_COLUMNS = 9;

constexpr TextId STATISTICS_HEADINGS[STATISTICS_COLUMNS] = {
    HEADING_NAME,     HEADING_ARRIVAL, HEADING_SERVICE,
    HEADING_START,    HEADING_FINISH,  HEADING_TURNAROUND,
    HEADING_WEIGHTED, HEADING_WAITING, HEADING_RESPONSE};

}  // namespace

namespace {

// The figures of a block, written one after another into one buffer that
// keeps its storage from block to block (its size only grows; the block's
// are its first `size` bytes); each is known by where it ends, so that the
// cells can view them once all are written.
struct Figures {
  static constexpr size_t MOST =
      MAX_PROCESSES * (STATISTICS_COLUMNS - 1) + MEAN_COUNT;
  std::string bytes;
  size_t size = 0;
  size_t ends[MOST];
  size_t count = 0;

  void clear() {
    size = 0;
    count = 0;
  }
  // Room for one more figure of at most MOST_FIGURE_BYTES.
  char* room() {
    if (size + MOST_FIGURE_BYTES > bytes.size()) {
      bytes.resize(std::max(size + MOST_FIGURE_BYTES, 2 * bytes.size()));
    }
    return &bytes[size];
  }
  void end(const char* at) {
    size = static_cast<size_t>(at - bytes.data());
    ends[count++] = size;
  }
  void add(int64_t value) {
    char* const at = room();
    end(writeNumber(at, value));
  }
  void addTwoDecimals(double value) { end(writeTwoDecimals(value, room())); }
  // As ratioFigure has it.
  void addRatio(bool weighted, double ratio) {
    if (weighted) {
      addTwoDecimals(ratio);
    } else {
      char* const at = room();
      *at = '-';
      end(at + 1);
    }
  }
  std::string_view operator[](size_t k) const {
    const size_t from = k == 0 ? 0 : ends[k - 1];
    return std::string_view(bytes.data() + from, ends[k] - from);
  }
};

}  // namespace

SectionMeans printStatistics() {
  computeStatistics(stats);
  const SectionMeans m = meansOf(stats);
  // The figures first, so that the cells can point at them.
  static Figures figures;
  figures.clear();
  for (const ProcessStatistics& s : stats) {
    const ProcessRecord& r = inputTable[s.slot];
    for (int64_t value :
         {int64_t{r.arrival}, int64_t{r.remaining}, r.arrival + s.response,
          r.arrival + s.turnaround, s.turnaround}) {
      figures.add(value);
    }
    figures.addRatio(s.weighted, s.weightedTurnaround);
    figures.add(s.waiting);
    figures.add(s.response);
  }
  // As meanFigures has them.
  figures.addTwoDecimals(m.turnaround);
  figures.addRatio(m.weighted, m.weightedTurnaround);
  figures.addTwoDecimals(m.waiting);
  figures.addTwoDecimals(m.response);

  static std::vector<TableCell> cells;
  cells.clear();
  cells.reserve((stats.size() + 2) * STATISTICS_COLUMNS);
  for (TextId heading : STATISTICS_HEADINGS) cells.push_back({heading});
  size_t next = 0;
  for (const ProcessStatistics& s : stats) {
    cells.push_back({inputTable[s.slot].name});
    for (int32_t c = 1; c < STATISTICS_COLUMNS; ++c)
      cells.push_back({figures[next++]});
  }
  cells.push_back({stem(STATISTICS_MEANS)});
  for (int32_t c = 1; c < STATISTICS_COLUMNS - MEAN_COUNT; ++c)
    cells.push_back({""});
  for (int32_t c = 0; c < MEAN_COUNT; ++c) cells.push_back({figures[next++]});

  printHeader(STATISTICS_HEADER);
  printTable(cells, STATISTICS_COLUMNS, false);
  return m;
}
