// The comparison block that ends a cycle with statistics: each discipline's
// four means side by side, the smallest of each column marked.
#pragma once

#include "core/fixed_texts.h"
#include "explain/statistics.h"

struct SectionSummary {
  TextId header;
  SectionMeans means;
};

constexpr int SECTION_COUNT = 5;

// The figures of one column as printed, with "*" after each that is the
// smallest of its column; "-" is never the smallest.
void markSmallest(std::string (&figures)[SECTION_COUNT]);

void printComparison(const SectionSummary (&sections)[SECTION_COUNT]);
