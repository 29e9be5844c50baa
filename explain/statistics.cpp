#include "explain/statistics.h"

#include <charconv>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"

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

SectionMeans printStatistics() {
  computeStatistics(stats);
  printHeader(STATISTICS_HEADER);
  for (const ProcessStatistics& s : stats) {
    const std::string ratio =
        s.weighted ? twoDecimals(s.weightedTurnaround) : "-";
    printLine({inputTable[s.slot].name, " ", s.turnaround, " ", ratio, " ",
               s.waiting, " ", s.response});
  }
  const SectionMeans m = meansOf(stats);
  const std::string ratio =
      m.weighted ? twoDecimals(m.weightedTurnaround) : "-";
  printLine({STATISTICS_MEANS, twoDecimals(m.turnaround), " ", ratio, " ",
             twoDecimals(m.waiting), " ", twoDecimals(m.response)});
  return m;
}
