#include "explain/comparison.h"

#include <cstdlib>
#include <vector>

#include "core/line_writers.h"
#include "explain/table.h"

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
  // The mark goes into the gutter after the figure.
  std::vector<TableCell> cells = {{HEADING_DISCIPLINE},
                                  {HEADING_MEAN_TURNAROUND},
                                  {HEADING_MEAN_WEIGHTED},
                                  {HEADING_MEAN_WAITING},
                                  {HEADING_MEAN_RESPONSE}};
  for (int32_t s = 0; s < count; ++s) {
    cells.push_back({stem(sections[s].header)});
    for (std::string* column : columns) {
      std::string& f = column[s];
      const bool marked = f.back() == '*';
      if (marked) f.pop_back();
      cells.push_back({f, marked});
    }
  }
  printHeader(COMPARISON_HEADER);
  printTable(cells, MEAN_COUNT + 1, true);
}
