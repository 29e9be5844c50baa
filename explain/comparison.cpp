#include "explain/comparison.h"

#include <string_view>
#include <vector>

#include "core/line_writers.h"
#include "explain/table.h"

namespace {

// Figures as printed compare as numbers: they carry no sign and no leading
// zero, so the longer whole part is the greater, and of two as long the
// greater text.
bool printedBelow(std::string_view a, std::string_view b) {
  const size_t wholeA = a.find('.');
  const size_t wholeB = b.find('.');
  if (wholeA != wholeB) return wholeA < wholeB;
  return a < b;
}

bool isDash(const std::string& f) { return f.size() == 1 && f[0] == '-'; }

}  // namespace

void markSmallest(std::string* figures, int32_t count) {
  // Compared as printed: two figures that print alike tie.
  const std::string* least = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const std::string& f = figures[i];
    if (isDash(f)) continue;
    if (least == nullptr || printedBelow(f, *least)) least = &f;
  }
  if (least == nullptr) return;
  const std::string smallest = *least;
  for (int32_t i = 0; i < count; ++i) {
    if (figures[i] == smallest) figures[i] += "*";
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
  constexpr int32_t COLUMNS = MEAN_COUNT + 1;
  static std::vector<TableCell> cells;
  cells = {{HEADING_DISCIPLINE},
           {HEADING_MEAN_TURNAROUND},
           {HEADING_MEAN_WEIGHTED},
           {HEADING_MEAN_WAITING},
           {HEADING_MEAN_RESPONSE}};
  for (int32_t s = 0; s < count; ++s) {
    cells.push_back({titled(sections[s].title, sections[s].parameters)});
    for (std::string* column : columns) {
      std::string& f = column[s];
      const bool marked = f.back() == '*';
      if (marked) f.pop_back();
      cells.push_back({f, marked});
    }
  }
  printHeader(COMPARISON_HEADER);
  printTable(cells.data(), cells.size(), COLUMNS, true);
}
