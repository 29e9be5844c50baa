// The option blocks checked: the production statistics and timeline of a
// section against what the literal model ran unit by unit, cell by cell; and
// the invariants that hold for any cycle, for magnitudes only the closed
// forms can reach.
#pragma once

#include <string>
#include <vector>

#include "tests/cycle_runner.h"

// The section itself too. Returns "" when they agree, otherwise the first
// difference.
std::string checkExplainedAgainstModel(Discipline d,
                                       const std::vector<TypedProcess>& ps);

// The section with its trace (-x) against the literal model's section and
// trace; "" when they agree.
std::string checkTraceAgainstModel(Discipline d,
                                   const std::vector<TypedProcess>& ps);

// Runs the section with its run log and checks: at most one '#' to a column
// when a cell is one unit; the units run in a cell, over all lanes, at most
// the cell's size; each process's units its service (one for a service of 0
// in either round robin of the course); waiting plus units run equal to
// turnaround; the statistics agreeing with the result lines; a
// non-preemptive discipline running each process in one stretch; and, save
// in the feedback queue and the course's round robins, no idle time while a
// process is ready. Returns "" when all hold.
std::string checkExplainInvariants(Discipline d,
                                   const std::vector<TypedProcess>& ps);
