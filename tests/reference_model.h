// The literal models of the five disciplines: each follows its rules one step
// at a time, exactly as written, with no shortcut. They define what the
// production simulations must print, and are only fit for small times.
#pragma once

#include <string>
#include <vector>

#include "tests/cycle_runner.h"

// The section (header and result lines, GBK) that discipline `d` prints for
// these processes, given in the order typed.
std::string referenceSection(Discipline d, const std::vector<TypedProcess>& ps);

// The five sections of a cycle.
std::string referenceCycle(const std::vector<TypedProcess>& ps);
