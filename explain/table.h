// The aligned tables of the statistics and the comparison: columns two spaces
// apart, the first left-aligned and every other right-aligned, each as wide
// as its widest cell in the columns a terminal gives the report's encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/line_writers.h"
#include "core/process_record.h"

struct TableCell {
  LinePart part;        // a fixed text or bytes; empty bytes for nothing
  bool marked = false;  // a "*" in the gutter after it, where there is one
};

constexpr int32_t MOST_TABLE_COLUMNS = 10;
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
  if (bytes.size() > 16) return cellWidth(LinePart(bytes), utf8);
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return cellWidth(LinePart(bytes), utf8);
    }
  }
  return static_cast<int64_t>(bytes.size());
}

// The columns `value` takes in plain decimal.
int64_t numberWidth(int64_t value);

// One row of `layout.columns` cells, each `width[c]` columns wide.
void printTableRow(const TableLayout& layout, const TableCell* row,
                   const int64_t* width);

// The cells row after row, `columns` to a row (at most MOST_TABLE_COLUMNS),
// each column as wide as its widest cell.
void printTable(const TableCell* cells, size_t count, int32_t columns,
                bool gutters);

// A row of a name and figures, the most of a table's, put together where the
// report keeps its lines: blanks over the whole row first, then each figure
// backward from where its cell ends, which the layout fixes for every row,
// so that a figure costs only its digits.
class TableLine {
 public:
  // The rows to come are of `layout`.
  void begin(const TableLayout& layout);
  // A new row whose first cell is the name `first`, `width` columns wide;
  // returns where the first column ends, from which end() counts.
  char* start(const ProcessName& first, int64_t width) {
    // The row's bytes, its line feed, and the 31 that the last blanks may
    // run past them, which leave room for a short name moved whole, too.
    const size_t name = first.size();
    const size_t size =
        name + static_cast<size_t>(firstWidth_ - width + ends_[0]) + 1;
    char* const begin = reportLineRoom(size + 31);
    begin_ = begin;
    // A short name in one move of a fixed size, the blanks after it 32 a
    // step: a row is short, and a call costs as much.
    if (name <= ProcessName::MOVE_BYTES) {
      if (name > 0) {
        std::memcpy(begin, first.storage(), ProcessName::MOVE_BYTES);
      }
    } else {
      std::memcpy(begin, first.storage(), name);
    }
    static constexpr char BLANKS[] = "                                ";
    for (size_t k = name; k < size; k += 32) std::memcpy(begin + k, BLANKS, 32);
    return begin + name + (firstWidth_ - width);
  }
  // Where the bytes of cell `c` (from 1), ASCII and no wider than their
  // column, end; its gutter, where there is one, is the byte there.
  int64_t end(int32_t c) const { return ends_[c]; }
  // The row up to `lineEnd`, the end of its last cell that is not empty,
  // with a line feed, on the report stream, then a flush. Nothing else is
  // written to the report between a row's start and this.
  void print(char* lineEnd) {
    *lineEnd++ = '\n';
    printLineInRoom(static_cast<size_t>(lineEnd - begin_));
  }

 private:
  int64_t ends_[MOST_TABLE_COLUMNS] = {};
  int64_t firstWidth_ = 0;
  char* begin_ = nullptr;  // the row under way
};
