/*
 * Gathers the headings and each process's cells into one flat run, row after row, then prints the
 * message and the run as a table.
 */
#include "explain/problem_table.h"

#include <string>
#include <vector>

#include "core/process_record.h"
#include "explain/table.h"

void printProblemTable(TextId header, std::initializer_list<LinePart> slots,
                       bool withPriority) {
  // Must equal the cells pushed per row below, as the run itself has no row breaks.
  const int32_t columns = withPriority ? 4 : 3;
  static std::vector<TableCell> cells;
  cells = {{HEADING_NAME}, {HEADING_ARRIVAL}, {HEADING_SERVICE}};
  if (withPriority) cells.push_back({HEADING_PRIORITY});
  // The figures' text, held while the cells view it.
  static std::vector<std::string> figures;
  figures.clear();
  // Room for three figures a process, the most pushed: growing midway would move the strings and
  // leave earlier cells viewing freed text.
  figures.reserve(static_cast<size_t>(processCount) * 3);
  for (int32_t k = 0; k < processCount; ++k) {
    const ProcessRecord& r = inputTable[typedSlots[k]];
    cells.push_back({LinePart(r.name)});
    figures.push_back(std::to_string(r.arrival));
    cells.push_back({figures.back()});
    // In inputTable, remaining still holds the service as typed.
    figures.push_back(std::to_string(r.remaining));
    cells.push_back({figures.back()});
    if (withPriority) {
      figures.push_back(std::to_string(r.priority));
      cells.push_back({figures.back()});
    }
  }
  printMessage(header, slots);
  printTable(cells.data(), cells.size(), columns, false);
}
