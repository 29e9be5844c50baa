/*
 * Tests the timeline block from two sides. Small sections are run by a discipline and their
 * printed block is compared with a drawing, while logs written by hand go straight into the run
 * log and the computed cells are compared with a count made unit by unit. Both share the global
 * process table and run log, so each helper fills them anew before it reads a result. Logging is
 * switched on before the log is started and off again once the last entry is in, and only then is
 * the timeline worked out or printed.
 */
#include "explain/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "tests/console_guard.h"
#include "tests/cycle_runner.h"
#include "tests/dialogue_model.h"

namespace {

// The timeline block of discipline d's section for the processes.
std::string timelineOf(Discipline d, const std::string& list) {
  // The section's own lines go to a stream that is never read, so the returned text holds the
  // timeline block alone.
  std::ostringstream section;
  runLogOn = true;
  startRunLog();
  runProduction(d, processes(list), section);
  runLogOn = false;
  std::ostringstream out;
  // Declared after `out` and before the console is pointed at it, so it is destroyed first, while
  // the stream still exists.
  const ConsoleGuard restore;
  setConsole(out, out, false, false);
  printTimeline();
  return out.str();
}

// The header comes from the message catalog with the unit filled in, so a case spells out only
// what lies below it.
std::string block(int unit, const std::string& lanesAndAxis) {
  return gbkMessage(TIMELINE_HEADER, {std::to_string(unit)}) + "\n" +
         lanesAndAxis;
}

}  // namespace

// The axis ends under the lanes' closing bar, with at least one blank between its two numbers, as
// in "5 5". With A 0 61 and B 0 1 the span is 62, which needs cells of two units: A runs [0, 61)
// and B [61, 62), so they share the last cell, [60, 62), and both show '+' there.
TEST(Timeline, SmallCycles) {
  struct Case {
    const char* name;
    Discipline d;
    // Each process is its name, arrival and service, so "B 5 3" arrives at 5 and runs for 3 units.
    const char* processes;
    int unit;
    std::string lanes;
  } const cases[] = {
      {"an idle gap, and waiting for the processor", Discipline::fcfs,
       "A 0 2, B 5 3, C 6 1", 1,
       "|##       | A\n"
       "|     ### | B\n"
       "|      ..#| C\n"
       "0         9\n"},
      {"the feedback queue's idle unit runs nothing", Discipline::mlfq,
       "A 0 1, B 1 1", 1,
       "|#  | A\n"
       "| .#| B\n"
       "0   3\n"},
      {"a zero service takes no unit and is never waiting", Discipline::mlfq,
       "A 0 0, B 10 2", 1,
       "|            | A\n"
       "|          ##| B\n"
       "0           12\n"},
      {"a zero service takes one unit in a round robin", Discipline::roundRobin,
       "A 0 0, B 0 1", 1,
       "|# | A\n"
       "|.#| B\n"
       "0  2\n"},
      {"equal arrivals", Discipline::sjf, "A 0 3, B 0 1, C 0 1", 1,
       "|###  | A\n"
       "|...# | B\n"
       "|....#| C\n"
       "0     5\n"},
      {"a negative arrival", Discipline::fcfs, "X -3 2", 1,
       "|##| X\n"
       "-3 -1\n"},
      {"cells of two units, one run in part", Discipline::fcfs, "A 0 61, B 0 1",
       2,
       "|" + std::string(30, '#') + "+| A\n|" + std::string(30, '.') +
           "+| B\n0" + std::string(30, ' ') + "62\n"},
      {"cells of three units, shared", Discipline::roundRobin, "A 0 61, B 0 61",
       3,
       "|" + std::string(41, '+') + "| A\n|" + std::string(41, '+') + "| B\n0" +
           std::string(39, ' ') + "122\n"},
      {"a span of 0 has no cells", Discipline::mlfq, "A 5 0", 1,
       "|| A\n"
       "5 5\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timelineOf(c.d, c.processes), block(c.unit, c.lanes)) << c.name;
  }
}

namespace {

// A section's log written out by hand: each process's arrival and finish
// (arrivals ascending, as the table is sorted), and the trains in the order
// they are logged.
struct LoggedTrain {
  int32_t slot;
  // Written as start, period, length and count: {0, 5, 2, 30} runs [0, 2), [5, 7) and so on up to
  // [145, 147).
  RunTrain train;
};
struct HandLog {
  std::vector<int32_t> arrivals;
  std::vector<int32_t> finishes;
  std::vector<LoggedTrain> trains;
};

// The timeline of that log, the records finishing in the order of time.
void timelineOfLog(const HandLog& log, Timeline& t) {
  const int32_t n = static_cast<int32_t>(log.arrivals.size());
  processCount = n;
  for (int32_t i = 0; i < n; ++i) {
    inputTable[i].arrival = log.arrivals[i];
    inputTable[i].finish = log.finishes[i];
    inputTable[i].slot = i;
  }
  runLogOn = true;
  startRunLog();
  for (const LoggedTrain& l : log.trains) {
    // Through both ways in: a stretch as the stepping loops log it.
    if (l.train.count == 1 && l.train.period == 0) {
      logRun(inputTable[l.slot], l.train.start, l.train.length);
    } else {
      // Repeating trains come this way, and so does the empty one, {2, 3, 1, 0}, whose count of 0
      // must add no units.
      logTrain(inputTable[l.slot], l.train);
    }
  }
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  // Stable, so that processes finishing together are logged in table order: finishes of 130, 131,
  // 200 and 20 give slots 3, 0, 1, 2.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return log.finishes[a] < log.finishes[b];
  });
  for (int32_t slot : order) logFinish(inputTable[slot]);
  runLogOn = false;
  computeTimeline(t);
}

// The cells worked out from every unit of time one by one, and the glyphs
// from the block's rules; "" when the timeline agrees.
std::string checkAgainstUnits(const HandLog& log, const Timeline& t) {
  // Arrivals ascend, so the first is the earliest.
  const int64_t first = log.arrivals[0];
  int64_t last = first;
  for (int32_t f : log.finishes) last = std::max<int64_t>(last, f);
  const int64_t span = last - first;
  // The span over 60 rounded up, and at least 1. A span of 167 gives 226 / 60 = 3 units and 56
  // cells; a span of 0 keeps a unit of 1 and has no cells.
  const int64_t unit = std::max<int64_t>(1, (span + 59) / 60);
  const int64_t cells = (span + unit - 1) / unit;
  if (t.first != first || t.last != last || t.unit != unit ||
      t.cells != cells) {
    return "the cells' bounds";
  }
  // Indexed by slot, whereas the timeline's lanes follow the order of finishing.
  std::vector<std::vector<int64_t>> ran(
      log.arrivals.size(), std::vector<int64_t>(static_cast<size_t>(cells)));
  // The steps taken are the units run, not the time that passes, so the case spanning 1400000003
  // units takes only 1009 of them.
  for (const LoggedTrain& l : log.trains) {
    for (int64_t i = 0; i < l.train.count; ++i) {
      const int64_t from = l.train.start + i * l.train.period;
      for (int64_t time = from; time < from + l.train.length; ++time) {
        ++ran[static_cast<size_t>(l.slot)]
             [static_cast<size_t>((time - first) / unit)];
      }
    }
  }
  for (size_t lane = 0; lane < t.slots.size(); ++lane) {
    const int32_t slot = t.slots[lane];
    for (int64_t c = 0; c < cells; ++c) {
      const int64_t from = first + c * unit;
      // The last cell stops at the latest finish. With 56 cells of 3 units over 167 it is [165,
      // 167), and two units run there are enough for '#'.
      const int64_t to = std::min(from + unit, last);
      const int64_t units =
          ran[static_cast<size_t>(slot)][static_cast<size_t>(c)];
      // Both ranges are half open, so a process that arrives and finishes at 9 is present in no
      // cell.
      const bool present = std::max<int64_t>(from, log.arrivals[slot]) <
                           std::min<int64_t>(to, log.finishes[slot]);
      // A cell covers at least one unit, so one with no units run can't pass for '#'.
      const char want = units == to - from ? '#'
                        : units > 0        ? '+'
                        : present          ? '.'
                                           : ' ';
      const std::string where =
          " in cell " + std::to_string(c) + " of slot " + std::to_string(slot);
      if (t.ran[lane][c] != units) return "units" + where;
      if (glyph(t, static_cast<int64_t>(lane), c) != want) {
        return "glyph" + where;
      }
    }
    // The cells already agree one by one through the index; the sum goes through the row's
    // iterators, which must visit each cell once.
    int64_t sum = 0;
    for (int64_t units : t.ran[lane]) sum += units;
    int64_t logged = 0;
    for (int64_t units : ran[static_cast<size_t>(slot)]) logged += units;
    if (sum != logged) return "the lane's sum of slot " + std::to_string(slot);
  }
  return "";
}

}  // namespace

TEST(Timeline, HandWrittenLogsMatchCountingUnitByUnit) {
  struct Case {
    const char* name;
    HandLog log;
  } const cases[] = {
      {"a train with gaps over many cells, a cut last cell run throughout",
       {{0, 3}, {147, 167}, {{0, {0, 5, 2, 30}}, {1, {147, 0, 20, 1}}}}},
      {"trains that end in the next cell, with gaps and without",
       {{0, 0, 0, 0},
        {130, 131, 200, 20},
        {{0, {0, 3, 3, 10}},
         {1, {30, 0, 7, 1}},
         {0, {40, 0, 3, 1}},
         {1, {43, 7, 2, 12}},
         {0, {120, 0, 10, 1}},
         {2, {130, 0, 70, 1}},
         {3, {7, 3, 2, 2}},
         {3, {14, 5, 1, 2}}}}},
      {"a huge period: cells of no units inside the train",
       {{0, 5},
        {1400000003, 1005},
        {{0, {0, 700000000, 3, 3}}, {1, {5, 0, 1000, 1}}}}},
      {"dispatches that take no time, one at the very end, and an empty train",
       {{0, 0, 0, 130},
        {0, 10, 130, 130},
        {{0, {0, 0, 0, 1}},
         {1, {4, 0, 0, 1}},
         {1, {4, 0, 6, 1}},
         {2, {2, 3, 1, 0}},
         {2, {10, 0, 120, 1}},
         {3, {130, 0, 0, 1}}}}},
      {"the log out of the order of time",
       {{0, 0},
        {70, 130},
        {{1, {100, 0, 30, 1}}, {0, {0, 0, 70, 1}}, {1, {70, 0, 30, 1}}}}},
      {"runs that end on a cell's end, and one that starts on a cell's start",
       {{0, 0},
        {120, 124},
        {{0, {0, 0, 4, 1}},
         {1, {4, 0, 2, 1}},
         {0, {6, 0, 114, 1}},
         {1, {120, 0, 4, 1}}}}},
      {"a train without gaps over many cells",
       {{0, 10},
        {70, 125},
        {{0, {0, 0, 10, 1}},
         {1, {10, 3, 3, 20}},
         {0, {70, 0, 0, 1}},
         {1, {70, 0, 55, 1}}}}},
      {"a process that left as it came",
       {{0, 9}, {60, 9}, {{0, {0, 0, 60, 1}}}}},
  };
  // Four processes sharing every unit of 240, for storage full of units.
  HandLog busy{{0, 0, 0, 0}, {237, 238, 239, 240}, {}};
  for (int32_t slot = 0; slot < 4; ++slot) {
    // Slot s runs at s, s + 4 and so on up to s + 236, which gives the finishes 237 to 240. The
    // unit is 4, so every cell of every lane holds exactly one unit.
    busy.trains.push_back({slot, {slot, 4, 1, 60}});
  }
  for (const Case& c : cases) {
    Timeline t;
    timelineOfLog(c.log, t);
    EXPECT_EQ(checkAgainstUnits(c.log, t), "") << c.name;
    // Counted again in storage that held another section's cells.
    timelineOfLog(busy, t);
    timelineOfLog(c.log, t);
    EXPECT_EQ(checkAgainstUnits(c.log, t), "") << c.name << ", again";
  }
}

TEST(Timeline, NamesOfEveryLengthAroundTheShortCopiesComeOutWhole) {
  std::string list;
  std::vector<std::string> names;
  for (size_t length = 1; length <= 20; ++length) {
    std::string name;
    // The letters run on from 'a' without repeating, up to 't' at length 20, so a lost, doubled or
    // misplaced byte changes the name.
    for (size_t i = 0; i < length; ++i) name += static_cast<char>('a' + i);
    names.push_back(name);
    // All arrive at 0 with a service of 1, so first come, first served finishes them in list order
    // and the lanes can be read in step with `names`.
    list += (list.empty() ? "" : ", ") + name + " 0 1";
  }
  std::istringstream block(timelineOf(Discipline::fcfs, list));
  std::string line;
  std::getline(block, line);  // the header
  for (const std::string& name : names) {
    ASSERT_TRUE(std::getline(block, line)) << name;
    // The last "| " is the one after the closing bar, since these names hold neither a bar nor a
    // blank; an earlier match could be the opening bar before an empty cell.
    EXPECT_EQ(line.substr(line.rfind("| ") + 2), name) << name;
  }
}
