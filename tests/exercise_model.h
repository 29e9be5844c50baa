// The exercise generator's rule written again, step by step, for the tests:
// the problem text that a seed and its settings give, as --problem prints it.
#pragma once

#include <cstdint>
#include <string>

struct ExerciseModelSettings {
  uint64_t seed;
  int32_t processes;
  int64_t maxArrival;
  int64_t maxService;
  int64_t maxPriority;  // 0: no priorities are drawn
  int32_t cycles;
};

std::string modelProblemText(const ExerciseModelSettings& settings);
