// Running one cycle of the production simulations in-process on a list of
// processes, and the small text helpers the tests write their cases with.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "explain/explained_cycle.h"

struct TypedProcess {
  std::string name;
  int32_t arrival;
  int32_t service;
  int32_t priority = 0;
};

// The rows of the discipline table by the names the tests give them, in the
// order of the table, whose index each is.
enum class Discipline {
  mlfq,
  sjf,
  fcfs,
  roundRobin,
  feedbackRoundRobin,
  standardRoundRobin,
  srtf,
  hrrn,
  priority,
  preemptivePriority
};

// The sections of the default cycle, in their order, as the table gives them.
constexpr std::array<Discipline, SectionList{}.count> ALL_DISCIPLINES = [] {
  std::array<Discipline, SectionList{}.count> all{};
  for (size_t s = 0; s < all.size(); ++s) {
    all[s] = static_cast<Discipline>(SectionList{}.rows[s]);
  }
  return all;
}();

// Every row of the discipline table.
constexpr std::array<Discipline, DISCIPLINE_COUNT> EVERY_DISCIPLINE = [] {
  std::array<Discipline, DISCIPLINE_COUNT> every{};
  for (size_t i = 0; i < every.size(); ++i) {
    every[i] = static_cast<Discipline>(i);
  }
  return every;
}();

const char* disciplineName(Discipline d);

// The section (header and result lines, GBK) that the production simulation
// prints for these processes, given in the order typed (1 to 100 of them).
std::string runProduction(Discipline d, const std::vector<TypedProcess>& ps);

// The same, printed to `out`.
void runProduction(Discipline d, const std::vector<TypedProcess>& ps,
                   std::ostream& out);

// The sections of a cycle (the default five unless the options name others),
// as the dialogue prints them, each followed by the blocks the options ask
// for.
std::string runProductionCycle(const std::vector<TypedProcess>& ps,
                               const ExplainOptions& options = {});

// "A 0 3, B 2 6" -> {{"A", 0, 3}, {"B", 2, 6}}; a fourth field, where
// given, is the priority.
std::vector<TypedProcess> processes(const std::string& list);

// The section `d` would print for "A (0,3), E (8,15)": header, then one line
// per entry.
std::string section(Discipline d, const std::string& results);

// The same with a title that carries `parameters` ("q=2", "1,2,4,8") in
// full-width parentheses; as section() when there are none.
std::string titledSection(Discipline d, const std::string& parameters,
                          const std::string& results);

// One valid cycle from arbitrary bytes, for fuzzing: byte 0 picks the count,
// each further pair of bytes one process, with an arrival from -16 to 111 and
// a service from 0 to 31, small enough for the literal models. Empty when
// there are too few bytes for one process.
std::vector<TypedProcess> cycleFromBytes(const uint8_t* data, size_t size);

// The processes as a user would type them after the prompts: count, then one
// process per line, with its priority when asked for.
std::string typedCycle(const std::vector<TypedProcess>& ps,
                       bool withPriority = false);
