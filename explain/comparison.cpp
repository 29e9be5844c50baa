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
  std::string columns[MEAN_COUNT][SECTION_COUNT];
  for (int s = 0; s < SECTION_COUNT; ++s) {
    std::string figures[MEAN_COUNT];
    meanFigures(sections[s].means, figures);
    for (int c = 0; c < MEAN_COUNT; ++c) columns[c][s] = figures[c];
  }
  for (std::string(&column)[SECTION_COUNT] : columns) markSmallest(column);
  printHeader(COMPARISON_HEADER);
  for (int s = 0; s < SECTION_COUNT; ++s) {
    printLine({stem(sections[s].header), " ", columns[0][s], " ", columns[1][s],
               " ", columns[2][s], " ", columns[3][s]});
  }
}
