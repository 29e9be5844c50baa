// One valid cycle built from the bytes, run by the production simulations and
// by the literal models, which must print the same sections line for line and
// agree on the statistics and the timeline of each, cell by cell.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cycle_runner.h"
#include "tests/explain_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<TypedProcess> ps = cycleFromBytes(data, size);
  if (ps.empty()) return 0;
  std::string failure;
  for (Discipline d : ALL_DISCIPLINES) {
    if (failure.empty()) failure = checkExplainedAgainstModel(d, ps);
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
