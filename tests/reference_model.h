// The literal models of the disciplines: each follows its rules one step at a
// time, exactly as written, with no shortcut; every unit a process runs is a
// step of its own. They define what the production simulations must print,
// and are only fit for small times. The slices and levels are read from
// schedParameters, as the simulations read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/cycle_runner.h"

// What a literal model ran, unit by unit, by each record's place in the
// sorted table: the units [t, t + 1) it ran, the clock of its first dispatch
// (a dispatch of no time too), its finish, and the order of finishing.
struct ReferenceRun {
  std::vector<std::vector<int64_t>> units;
  std::vector<int64_t> dispatched;
  std::vector<int64_t> finish;
  std::vector<int32_t> order;
};

// The section (header and result lines, GBK) that discipline `d` prints for
// these processes, given in the order typed; what it ran goes to `run` when
// one is given.
std::string referenceSection(Discipline d, const std::vector<TypedProcess>& ps,
                             ReferenceRun* run = nullptr);

// The trace block that discipline `d` prints after its section for these
// processes (GBK), from the dispatches its literal model makes.
std::string referenceTrace(Discipline d, const std::vector<TypedProcess>& ps);

// Whether the row of discipline `d` has a literal model (each must).
bool hasReferenceModel(Discipline d);

// The parameters in force, as options would give them: "-q 1 -Q 1,2,3,4".
std::string shownParameters();

// The default sections of a cycle.
std::string referenceCycle(const std::vector<TypedProcess>& ps);
