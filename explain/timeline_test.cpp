#include "explain/timeline.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/run_log.h"
#include "tests/console_guard.h"
#include "tests/cycle_runner.h"

namespace {

// The timeline block of discipline d's section for the processes.
std::string timelineOf(Discipline d, const std::string& list) {
  std::ostringstream section;
  runLogOn = true;
  startRunLog();
  runProduction(d, processes(list), section);
  runLogOn = false;
  std::ostringstream out;
  const ConsoleGuard restore;
  setConsole(out, out, false, false);
  printTimeline();
  return out.str();
}

std::string block(int unit, const std::string& lanesAndAxis) {
  return std::string(FIXED_TEXTS[TIMELINE_HEADER].gbk) + std::to_string(unit) +
         FIXED_TEXTS[TIMELINE_HEADER_TAIL].gbk + "\n" + lanesAndAxis;
}

}  // namespace

TEST(Timeline, SmallCycles) {
  struct Case {
    const char* name;
    Discipline d;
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
