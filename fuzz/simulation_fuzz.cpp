// One valid cycle built from the bytes, with slices, levels and priorities
// from the bytes after it, run by the production simulations of every
// discipline and by the literal models, which must print the same sections
// line for line and agree on the statistics and the timeline of each, cell
// by cell, and on the trace of each, line for line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cycle_runner.h"
#include "tests/explain_check.h"
#include "tests/fuzz_input.h"
#include "tests/parameters_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzCycle c = fuzzCycleFromBytes(data, size);
  if (c.processes.empty()) return 0;
  const ParametersGuard use(c.parameters);
  std::string failure;
  for (Discipline d : EVERY_DISCIPLINE) {
    if (failure.empty()) failure = checkExplainedAgainstModel(d, c.processes);
    if (failure.empty()) failure = checkTraceAgainstModel(d, c.processes);
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
