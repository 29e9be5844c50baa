// The comparison block that ends a cycle with statistics: each discipline's
// four means side by side, the smallest of each column marked.
#pragma once

#include <cstdint>
#include <string>

#include "core/fixed_texts.h"
#include "explain/statistics.h"
#include "sched/disciplines.h"

struct SectionSummary {
  TextId title;
  std::string parameters;  // what its title carries, if anything
  SectionMeans means;
};

// The figures of one column as printed, with "*" after each that is the
// smallest of its column; "-" is never the smallest.
void markSmallest(std::string* figures, int32_t count);
template <int32_t N>
void markSmallest(std::string (&figures)[N]) {
  markSmallest(figures, N);
}

// One line per section, in the order given.
void printComparison(const SectionSummary* sections, int32_t count);
