// The aligned tables of the statistics and the comparison: columns two spaces
// apart, the first left-aligned and every other right-aligned, each as wide
// as its widest cell in the columns a terminal gives the report's encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/decimal.h"
#include "core/line_writers.h"

struct TableCell {
  LinePart part;  // a fixed text, a stem or bytes; empty bytes for nothing
  bool marked = false;  // a "*" in the gutter after it, where there is one
};

constexpr int32_t MOST_TABLE_COLUMNS = 9;
constexpr int64_t TABLE_SEPARATOR = 2;

// The columns of a table: how many, each one's width, and whether each but
// the first is followed by a one-column gutter that holds a "*" for a
// marked cell and a blank for any other. No line ends in white space.
struct TableLayout {
  int32_t columns = 0;
  bool gutters = false;
  int64_t width[MOST_TABLE_COLUMNS] = {};
};

// The columns a cell takes in the report's encoding.
int64_t cellWidth(const LinePart& part, bool utf8);

// The same for bytes. Names are mostly short and ASCII, a column a byte in
// either encoding, which a glance over the bytes tells.
inline int64_t bytesWidth(std::string_view bytes, bool utf8) {
  if (bytes.size() <= 16) {
    unsigned any = 0;
    for (char c : bytes) any |= static_cast<unsigned char>(c);
    if (any < 0x80) return static_cast<int64_t>(bytes.size());
  }
  return cellWidth(LinePart(bytes), utf8);
}

// The columns `value` takes in plain decimal.
int64_t numberWidth(int64_t value);

// One row of `layout.columns` cells, each `width[c]` columns wide.
void printTableRow(const TableLayout& layout, const TableCell* row,
                   const int64_t* width);

// The cells row after row, `columns` to a row, each column as wide as its
// widest cell.
void printTable(const TableCell* cells, size_t count, int32_t columns,
                bool gutters);

// A row of bytes alone (a name and figures), the most of a table's, put
// together in one buffer that keeps its storage: blanks over the whole row
// first, then each cell at its place, so that a cell costs only its own
// bytes. The cells after the first are given in order, each one no wider
// than its column.
class TableLine {
 public:
  // The rows to come are of `layout`, which stays in place meanwhile.
  void begin(const TableLayout& layout);
  // A new row whose first cell is `first`, `width` columns wide;
  // `beyondWidths` is how many more bytes than columns the other cells
  // have (none for ASCII figures).
  void start(std::string_view first, int64_t width, int64_t beyondWidths = 0);
  // The next cell as `value` in plain decimal.
  void number(int64_t value) { writeNumberBackward(cellEnd(), value); }
  // The next cell as `bytes`, `width` columns wide.
  void bytes(std::string_view bytes, int64_t width);
  // The next cell left empty.
  void skip();
  // A "*" in the gutter of the cell just given.
  void mark();
  // Where the next cell's bytes end, for a writer that puts them backward
  // from there; they must be ASCII.
  char* cellEnd() {
    at_ += TABLE_SEPARATOR + layout_->width[column_];
    char* const end = at_;
    if (layout_->gutters) ++at_;
    ++column_;
    lineEnd_ = end;
    return end;
  }
  // The row with its line feed on the report stream, then a flush.
  void print();

 private:
  const TableLayout* layout_ = nullptr;
  int64_t rest_ = 0;  // the row's columns after the first cell's own
  int32_t column_ = 0;
  std::string bytes_;        // its size only grows
  char* at_ = nullptr;       // where the next cell's place begins
  char* lineEnd_ = nullptr;  // the end of the last cell that is not empty
};
