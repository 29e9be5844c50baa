#include "explain/comparison.h"

#include <cstdlib>

#include "core/line_writers.h"

void markSmallest(std::string* figures, int32_t count) {
  // Compared as printed: two figures that print alike tie.
  double least = 0;
  bool any = false;
  for (int32_t i = 0; i < count; ++i) {
    const std::string& f = figures[i];
    if (f == "-") continue;
    const double v = std::strtod(f.c_str(), nullptr);
    if (!any || v < least) least = v;
    any = true;
  }
  for (int32_t i = 0; i < count; ++i) {
    std::string& f = figures[i];
    if (f != "-" && std::strtod(f.c_str(), nullptr) == least) f += "*";
  }
}

void printComparison(const SectionSummary* sections, int32_t count) {
  std::string columns[MEAN_COUNT][MAX_SECTIONS];
  for (int32_t s = 0; s < count; ++s) {
    std::string figures[MEAN_COUNT];
    meanFigures(sections[s].means, figures);
    for (int c = 0; c < MEAN_COUNT; ++c) columns[c][s] = figures[c];
  }
  for (std::string* column : columns) markSmallest(column, count);
  printHeader(COMPARISON_HEADER);
  for (int32_t s = 0; s < count; ++s) {
    printLine({stem(sections[s].header), " ", columns[0][s], " ", columns[1][s],
               " ", columns[2][s], " ", columns[3][s]});
  }
}
