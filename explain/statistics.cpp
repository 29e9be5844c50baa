#include "explain/statistics.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/table.h"

namespace {

std::vector<ProcessStatistics> stats;

int64_t unitsRun(int32_t slot) {
  int64_t units = 0;
  for (const RunTrain& t : runsOf(slot)) units += t.length * t.count;
  return units;
}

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
    s.waiting = s.turnaround - unitsRun(slot);
    // Every record is dispatched at least once, a zero service too, at the
    // moment it completes.
    s.response = runsOf(slot).front().start - r.arrival;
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

std::string twoDecimals(double value) {
  char digits[400];  // the widest double in fixed notation
  const auto end = std::to_chars(digits, digits + sizeof digits, value,
                                 std::chars_format::fixed, 2);
  return std::string(digits, end.ptr);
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

SectionMeans printStatistics() {
  computeStatistics(stats);
  const SectionMeans m = meansOf(stats);
  // The figures first, so that the cells can point at them.
  std::vector<std::string> figures;
  figures.reserve(stats.size() * (STATISTICS_COLUMNS - 1) + MEAN_COUNT);
  for (const ProcessStatistics& s : stats) {
    const ProcessRecord& r = inputTable[s.slot];
    for (int64_t value :
         {int64_t{r.arrival}, int64_t{r.remaining}, r.arrival + s.response,
          r.arrival + s.turnaround, s.turnaround}) {
      figures.push_back(std::to_string(value));
    }
    figures.push_back(ratioFigure(s.weighted, s.weightedTurnaround));
    figures.push_back(std::to_string(s.waiting));
    figures.push_back(std::to_string(s.response));
  }
  std::string means[MEAN_COUNT];
  meanFigures(m, means);
  for (const std::string& f : means) figures.push_back(f);

  std::vector<TableCell> cells;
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
