/*
 * Each discipline is run through the production code with the run log on, and what that code
 * derives from the log is held against an outside account. One way in rebuilds the figures from
 * the reference model's unit-by-unit run; another uses only the printed finishes and arithmetic
 * that must hold for a cycle of whatever size. A third compares the printed trace as text.
 * Processes are looked up by slot, their place in the list sorted by arrival, while statistics and
 * timeline lanes follow finish order. The log is global, so its figures are computed right after
 * the run that filled it.
 */
#include "tests/explain_check.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/statistics.h"
#include "explain/timeline.h"
#include "tests/reference_model.h"

namespace {

struct Explained {
  std::string section;
  std::vector<ProcessStatistics> stats;
  Timeline timeline;
};

// The production section of `d` with its statistics and timeline as computed
// from the run log.
Explained runExplained(Discipline d, const std::vector<TypedProcess>& ps) {
  // The log must be on and restarted before the run, and both computations take nothing but their
  // output argument: they read what this run left behind, so no other run may come between.
  Explained e;
  runLogOn = true;
  startRunLog();
  std::ostringstream out;
  runProduction(d, ps, out);
  runLogOn = false;
  e.section = out.str();
  computeStatistics(e.stats);
  computeTimeline(e.timeline);
  return e;
}

// Begins with a space because it is appended straight to a failure message; the cycle follows as
// typed, so that the case can be run again.
std::string where(Discipline d, const std::vector<TypedProcess>& ps) {
  return std::string(" in ") + disciplineName(d) + " with " +
         shownParameters() + " for\n" + typedCycle(ps, true);
}

std::string compareStatistics(const std::vector<ProcessStatistics>& got,
                              const ReferenceRun& run,
                              const std::vector<TypedProcess>& sorted) {
  // The loop indexes `run.order` by positions in `got`, so the sizes have to match first.
  if (got.size() != run.order.size()) return "wrong number of processes";
  for (size_t i = 0; i < got.size(); ++i) {
    const int32_t slot = run.order[i];
    const TypedProcess& p = sorted[slot];
    const int64_t turnaround = run.finish[slot] - p.arrival;
    // Waiting is counted from the units really run, not from the service, so a zero service that
    // was given one unit still adds up. Arrival 2, finish 9 and 4 units give turnaround 7 and
    // waiting 3.
    const int64_t waiting =
        turnaround - static_cast<int64_t>(run.units[slot].size());
    const ProcessStatistics& s = got[i];
    if (s.slot != slot) return "finish order differs";
    if (s.turnaround != turnaround) return "turnaround of " + p.name;
    if (s.waiting != waiting) return "waiting of " + p.name;
    if (s.response != run.dispatched[slot] - p.arrival) {
      return "response of " + p.name;
    }
    // A service of 0 has no ratio; the flag is tested first, which keeps the division from being
    // reached with a zero divisor. The doubles must be equal exactly, without a tolerance.
    if (s.weighted != (p.service != 0) ||
        (s.weighted &&
         s.weightedTurnaround != static_cast<double>(turnaround) / p.service)) {
      return "weighted turnaround of " + p.name;
    }
    // Its figure: the whole part of 100 T / S + 1/2, half up.
    if (s.weighted && s.weightedHundredths !=
                          static_cast<uint64_t>((200 * turnaround + p.service) /
                                                (2 * p.service))) {
      // T = 5 and S = 8 make 62.5 hundredths: (1000 + 8) / 16 = 63 in integers, with no
      // floating-point rounding involved.
      return "weighted figure of " + p.name;
    }
  }
  return "";
}

// The timeline worked out from the units one by one.
std::string compareTimeline(const Timeline& got, const ReferenceRun& run,
                            const std::vector<TypedProcess>& sorted) {
  int64_t first = INT64_MAX;
  int64_t last = INT64_MIN;
  for (const TypedProcess& p : sorted)
    first = std::min<int64_t>(first, p.arrival);
  for (int64_t f : run.finish) last = std::max(last, f);
  // Keeps the span from being negative, and with no processes brings both ends to the same value,
  // so the subtraction cannot overflow.
  last = std::max(last, first);
  const int64_t span = last - first;
  // The smallest unit that fits the span into 60 cells, then the cells rounded up. A span of 61
  // gives unit 2 and 31 cells; a span of 0 gives unit 1 and no cells.
  int64_t unit = 1;
  while (span > 60 * unit) ++unit;
  int64_t cells = 0;
  while (cells * unit < span) ++cells;
  if (got.first != first || got.last != last) return "timeline ends differ";
  if (got.unit != unit || got.cells != cells) return "timeline cells differ";
  // Lanes follow finish order; `slot` leads from a lane to the process in the arrival order.
  for (size_t lane = 0; lane < run.order.size(); ++lane) {
    const int32_t slot = run.order[lane];
    std::vector<int64_t> ran(static_cast<size_t>(cells), 0);
    for (int64_t t : run.units[slot])
      ++ran[static_cast<size_t>((t - first) / unit)];
    for (int64_t c = 0; c < cells; ++c) {
      if (got.ran[lane][c] != ran[c]) {
        return "cell " + std::to_string(c) + " of " + sorted[slot].name;
      }
      const int64_t from = first + c * unit;
      // The last cell may be cut short: with a span of 61 and unit 2 it covers 60 to 61, so a
      // single unit run there already earns a '#'.
      const int64_t to = std::min(from + unit, last);
      // Some unit t of the cell has arrival <= t < finish.
      const bool present = std::max<int64_t>(from, sorted[slot].arrival) <
                           std::min(to, run.finish[slot]);
      const char want = ran[c] == to - from ? '#'
                        : ran[c] > 0        ? '+'
                        : present           ? '.'
                                            : ' ';
      if (glyph(got, static_cast<int64_t>(lane), c) != want) {
        return "glyph of cell " + std::to_string(c) + " of " +
               sorted[slot].name;
      }
    }
  }
  return "";
}

std::vector<TypedProcess> sortedByArrival(std::vector<TypedProcess> ps) {
  // The sort has to be stable: slots are places in this order, and equal arrivals must keep the
  // order in which they were typed.
  std::stable_sort(ps.begin(), ps.end(),
                   [](const TypedProcess& a, const TypedProcess& b) {
                     return a.arrival < b.arrival;
                   });
  return ps;
}

// "name (arrival,finish)" lines after the header: the finishes in order.
std::vector<int64_t> printedFinishes(const std::string& section) {
  std::vector<int64_t> finishes;
  // Drops the header line, which has no finish to read.
  std::istringstream lines(section.substr(section.find('\n') + 1));
  for (std::string line; std::getline(lines, line);) {
    // The last comma is the one before the finish even when the name holds commas: "a,b (0,7)"
    // gives 7, with stoll stopping at the bracket.
    finishes.push_back(std::stoll(line.substr(line.rfind(',') + 1)));
  }
  return finishes;
}

// The two round robins of the course give a zero service one unit; every
// other discipline runs it in no time.
bool roundRobin(Discipline d) {
  return d == Discipline::roundRobin || d == Discipline::feedbackRoundRobin;
}

// Disciplines that never leave the processor idle while a process is ready,
// so that the last finish is the end of the busy periods, and those that run
// every process in one stretch.
bool workConserving(Discipline d) {
  return d != Discipline::mlfq && !roundRobin(d);
}

bool nonPreemptive(Discipline d) {
  return d == Discipline::sjf || d == Discipline::fcfs ||
         d == Discipline::hrrn || d == Discipline::priority;
}

// Where the busy periods of these processes end, taken in arrival order.
int64_t endOfBusyPeriods(const std::vector<TypedProcess>& sorted) {
  // Needs at least one process, and the list sorted by arrival.
  int64_t clock = sorted[0].arrival;
  for (const TypedProcess& p : sorted) {
    // The clock jumps over a gap to the next arrival. Arrivals 0 and 5 with services 3 and 2 give
    // 3, then 5 + 2 = 7. While no time is wasted, the order of running cannot change this end.
    clock = std::max<int64_t>(clock, p.arrival) + p.service;
  }
  return clock;
}

}  // namespace

std::string checkExplainedAgainstModel(Discipline d,
                                       const std::vector<TypedProcess>& ps) {
  const Explained got = runExplained(d, ps);
  // Filled by `referenceSection`, so that call must come before the comparisons that read it.
  ReferenceRun run;
  const std::string want = referenceSection(d, ps, &run);
  const std::vector<TypedProcess> sorted = sortedByArrival(ps);
  // The first failure is kept: each later comparison runs only while the message is still empty.
  std::string failure = got.section == want ? "" : "the section differs";
  if (failure.empty()) failure = compareStatistics(got.stats, run, sorted);
  if (failure.empty()) failure = compareTimeline(got.timeline, run, sorted);
  return failure.empty() ? "" : failure + where(d, ps);
}

std::string checkExplainInvariants(Discipline d,
                                   const std::vector<TypedProcess>& ps) {
  const Explained e = runExplained(d, ps);
  const Timeline& t = e.timeline;
  const std::vector<TypedProcess> sorted = sortedByArrival(ps);
  const std::vector<int64_t> finishes = printedFinishes(e.section);
  // Both lists are indexed by lane below, so their lengths are settled first.
  if (finishes.size() != ps.size() || e.stats.size() != ps.size()) {
    return "result lines" + where(d, ps);
  }
  for (int64_t c = 0; c < t.cells; ++c) {
    int64_t ran = 0;
    int full = 0;
    for (size_t lane = 0; lane < t.slots.size(); ++lane) {
      ran += t.ran[lane][c];
      full += glyph(t, static_cast<int64_t>(lane), c) == '#';
    }
    // One processor can run no more units in a cell than the cell is long, whichever lanes they
    // fall in.
    if (ran > cellEnd(t, c) - cellStart(t, c)) {
      return "cell " + std::to_string(c) + " overfull" + where(d, ps);
    }
    if (t.unit == 1 && full > 1) return "two # in a column" + where(d, ps);
  }
  for (size_t lane = 0; lane < t.slots.size(); ++lane) {
    const TypedProcess& p = sorted[t.slots[lane]];
    int64_t ran = 0;
    for (int64_t units : t.ran[lane]) ran += units;
    // The course's round robins charge a zero service one unit, so that is what the lane must add
    // up to.
    const int64_t service = p.service == 0 && roundRobin(d) ? 1 : p.service;
    if (ran != service) return "units run by " + p.name + where(d, ps);
    const ProcessStatistics& s = e.stats[lane];
    if (s.turnaround != finishes[lane] - p.arrival) {
      return "turnaround against the result line of " + p.name + where(d, ps);
    }
    if (s.waiting + ran != s.turnaround) {
      return "waiting plus running of " + p.name + where(d, ps);
    }
    // Before its first dispatch a process does nothing but wait, so the response is part of the
    // waiting and cannot exceed it.
    if (s.response < 0 || s.response > s.waiting) {
      return "response of " + p.name + where(d, ps);
    }
    // In one stretch all waiting comes before the first dispatch; any waiting beyond the response
    // means the process was interrupted.
    if (nonPreemptive(d) && s.response != s.waiting) {
      return "a non-preemptive run in pieces for " + p.name + where(d, ps);
    }
  }
  if (workConserving(d) &&
      *std::max_element(finishes.begin(), finishes.end()) !=
          endOfBusyPeriods(sorted)) {
    return "idle while a process was ready" + where(d, ps);
  }
  return "";
}

std::string checkTraceAgainstModel(Discipline d,
                                   const std::vector<TypedProcess>& ps) {
  // The parameters are taken as they stand at this call, so a caller sets them beforehand.
  ExplainOptions options{false, false, {}, schedParameters};
  options.trace = true;
  options.sections.count = 1;
  options.sections.rows[0] = static_cast<int32_t>(d);
  // The trace must follow the section directly: any text between or after them counts as a
  // difference.
  const std::string want = referenceSection(d, ps) + referenceTrace(d, ps);
  return runProductionCycle(ps, options) == want
             ? ""
             : "the trace differs" + where(d, ps);
}
