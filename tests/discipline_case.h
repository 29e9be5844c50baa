// The shape of a discipline's table of cases, and the check each case gets:
// production and, where the times are small enough, the literal model.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/cycle_runner.h"
#include "tests/reference_model.h"

struct Case {
  const char* name;
  const char* input;     // "A 0 3, B 2 6": name, arrival, service, as typed
  const char* expected;  // "A (0,3), B (2,9)": the section's result lines
};

inline void expectSection(Discipline d, const Case& c) {
  const std::vector<TypedProcess> ps = processes(c.input);
  const std::string want = section(d, c.expected);
  EXPECT_EQ(runProduction(d, ps), want) << c.name;
  int64_t span = 0;
  for (const TypedProcess& p : ps)
    span += int64_t{p.service} + std::abs(int64_t{p.arrival});
  if (span <= 1000000 && hasReferenceModel(d)) {
    EXPECT_EQ(referenceSection(d, ps), want) << c.name << " (literal model)";
  }
}
