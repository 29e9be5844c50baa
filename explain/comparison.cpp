#include "explain/comparison.h"

#include <cstdlib>

#include "core/line_writers.h"

void markSmallest(std::string (&figures)[SECTION_COUNT]) {
  // Compared as printed: two figures that print alike tie.
  double least = 0;
  bool any = false;
  for (const std::string& f : figures) {
    if (f == "-") continue;
    const double v = std::strtod(f.c_str(), nullptr);
    if (!any || v < least) least = v;
    any = true;
  }
  for (std::string& f : figures) {
    if (f != "-" && std::strtod(f.c_str(), nullptr) == least) f += "*";
  }
}

void printComparison(const SectionSummary (&sections)[SECTION_COUNT]) {
  std::string columns[4][SECTION_COUNT];
  for (int s = 0; s < SECTION_COUNT; ++s) {
    const SectionMeans& m = sections[s].means;
    columns[0][s] = twoDecimals(m.turnaround);
    columns[1][s] = m.weighted ? twoDecimals(m.weightedTurnaround) : "-";
    columns[2][s] = twoDecimals(m.waiting);
    columns[3][s] = twoDecimals(m.response);
  }
  for (std::string(&column)[SECTION_COUNT] : columns) markSmallest(column);
  printHeader(COMPARISON_HEADER);
  for (int s = 0; s < SECTION_COUNT; ++s) {
    printLine({stem(sections[s].header), " ", columns[0][s], " ", columns[1][s],
               " ", columns[2][s], " ", columns[3][s]});
  }
}
