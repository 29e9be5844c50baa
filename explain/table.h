// The aligned tables of the statistics and the comparison: columns two spaces
// apart, the first left-aligned and every other right-aligned, each as wide
// as its widest cell in the columns a terminal gives the report's encoding.
#pragma once

#include <cstdint>
#include <vector>

#include "core/line_writers.h"

struct TableCell {
  LinePart part;  // a fixed text, a stem or bytes; empty bytes for nothing
  bool marked = false;  // a "*" in the gutter after it, where there is one
};

// The cells row after row, `columns` to a row; with `gutters`, each column
// but the first is followed by a one-column gutter that holds a "*" for a
// marked cell and a blank for any other. No line ends in white space.
void printTable(const std::vector<TableCell>& cells, int32_t columns,
                bool gutters);
