#include "explain/table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/characters.h"
#include "core/decimal.h"
#include "core/fixed_texts.h"

namespace {

// The bytes of a cell as the report's encoding writes them.
std::string_view cellBytes(const LinePart& part, bool utf8) {
  if (part.kind != LinePart::Kind::text) return part.bytes;
  const FixedText& t = FIXED_TEXTS[part.text];
  return utf8 ? t.utf8 : t.gbk;
}

bool isEmpty(const LinePart& part) {
  return part.kind == LinePart::Kind::bytes && part.bytes.empty();
}

// One line with fixed texts in it (headings, titles), which go out as parts
// of their own: runs of bytes (figures, names, blanks) are joined into one
// piece each. Blanks are owed until something follows them, so that no line
// ends in white space. The runs are written one after another into one
// buffer that keeps its storage from row to row and table to table, with
// room for the whole row made first, so that the parts can view it as they
// are put.
struct Row {
  std::string bytes;  // its size only grows; the row's are its first `size`
  size_t size = 0;
  size_t runStart = 0;
  std::vector<LinePart> parts;
  int64_t owed = 0;

  // A row of at most `most` bytes of its own.
  void start(size_t most) {
    if (most > bytes.size()) bytes.resize(std::max(most, 2 * bytes.size()));
    size = 0;
    runStart = 0;
    parts.clear();
    owed = 0;
  }
  void payOwed() {
    if (owed > 0) {
      std::memset(&bytes[size], ' ', static_cast<size_t>(owed));
      size += static_cast<size_t>(owed);
    }
    owed = 0;
  }
  void endRun() {
    if (size == runStart) return;
    parts.emplace_back(
        std::string_view(bytes.data() + runStart, size - runStart));
    runStart = size;
  }
  void put(const LinePart& part) {
    payOwed();
    if (part.kind == LinePart::Kind::bytes) {
      if (!part.bytes.empty()) {
        std::memcpy(&bytes[size], part.bytes.data(), part.bytes.size());
        size += part.bytes.size();
      }
      return;
    }
    endRun();
    parts.push_back(part);
  }
  const std::vector<LinePart>& finish() {
    endRun();
    return parts;
  }
};

bool bytesAlone(const TableCell* row, int32_t columns) {
  for (int32_t c = 0; c < columns; ++c) {
    if (row[c].part.kind != LinePart::Kind::bytes) return false;
  }
  return true;
}

// A row of bytes alone (names, figures) put together where the report keeps
// its lines, in the same layout as Row gives, with its line feed.
void printBytesRow(const TableLayout& layout, const TableCell* row,
                   const int64_t* width) {
  // Each cell's bytes, its padding, the separator and the gutter, the line
  // feed, and the sixteen bytes that the last blanks may run past the end.
  size_t most = 1 + 16;
  for (int32_t c = 0; c < layout.columns; ++c) {
    most += row[c].part.bytes.size() + static_cast<size_t>(layout.width[c]) +
            TABLE_SEPARATOR + 1;
  }
  char* const start = reportLineRoom(most);
  char* at = start;
  int64_t owed = 0;  // blanks written only when something follows them
  const auto put = [&](const char* bytes, size_t size) {
    static constexpr char BLANKS[] = "                ";
    for (int64_t k = 0; k < owed; k += 16) std::memcpy(at + k, BLANKS, 16);
    at += owed;
    owed = 0;
    std::memcpy(at, bytes, size);
    at += size;
  };
  for (int32_t c = 0; c < layout.columns; ++c) {
    const std::string_view bytes = row[c].part.bytes;
    const int64_t padding = layout.width[c] - width[c];
    if (c > 0) owed += TABLE_SEPARATOR + padding;
    if (!bytes.empty()) put(bytes.data(), bytes.size());
    if (c == 0) owed += padding;
    if (c > 0 && layout.gutters) {
      if (row[c].marked) {
        put("*", 1);
      } else {
        owed += 1;
      }
    }
  }
  *at++ = '\n';
  printLineInRoom(static_cast<size_t>(at - start));
}

}  // namespace

// Figures and most names are ASCII, a column a byte in either encoding,
// which a glance over the bytes tells.
int64_t cellWidth(const LinePart& part, bool utf8) {
  if (part.kind == LinePart::Kind::bytes) {
    const char* const bytes = part.bytes.data();
    const size_t size = part.bytes.size();
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t eight = 0;
      std::memcpy(&eight, bytes + i, 8);
      any |= eight;
    }
    for (; i < size; ++i) any |= static_cast<unsigned char>(bytes[i]);
    if ((any & 0x8080808080808080u) == 0) return static_cast<int64_t>(size);
    return displayWidth(part.bytes, utf8);
  }
  if (part.kind == LinePart::Kind::titled) {
    // The title, two parentheses of two columns each and ASCII parameters.
    return cellWidth(LinePart(part.text), utf8) + 4 +
           static_cast<int64_t>(part.bytes.size());
  }
  if (part.kind != LinePart::Kind::text) {
    return displayWidth(cellBytes(part, utf8), utf8);
  }
  // A fixed text's width is worked out once for each form: every table has
  // its headings. Kept plus one, 0 until worked out.
  static int64_t kept[2][FIXED_TEXT_COUNT] = {};
  int64_t& width = kept[utf8 ? 1 : 0][part.text];
  if (width == 0) width = displayWidth(cellBytes(part, utf8), utf8) + 1;
  return width - 1;
}

int64_t numberWidth(int64_t value) {
  const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value)
                                       : static_cast<uint64_t>(value);
  return digitCount(magnitude) + (value < 0 ? 1 : 0);
}

void TableLine::begin(const TableLayout& layout) {
  firstWidth_ = layout.width[0];
  int64_t end = 0;
  for (int32_t c = 1; c < layout.columns; ++c) {
    end += TABLE_SEPARATOR + layout.width[c];
    ends_[c] = end;
    if (layout.gutters) ++end;
  }
  ends_[0] = end;  // the whole row's
}

void printTableRow(const TableLayout& layout, const TableCell* row,
                   const int64_t* width) {
  if (bytesAlone(row, layout.columns)) {
    printBytesRow(layout, row, width);
    return;
  }
  static Row line;
  // Each cell's bytes, its padding, the separator and the gutter.
  size_t most = 0;
  for (int32_t c = 0; c < layout.columns; ++c) {
    if (row[c].part.kind == LinePart::Kind::bytes) {
      most += row[c].part.bytes.size();
    }
    most += static_cast<size_t>(layout.width[c]) + TABLE_SEPARATOR + 1;
  }
  line.start(most);
  for (int32_t c = 0; c < layout.columns; ++c) {
    const int64_t padding = layout.width[c] - width[c];
    if (c > 0) line.owed += TABLE_SEPARATOR + padding;
    if (!isEmpty(row[c].part)) line.put(row[c].part);
    if (c == 0) line.owed += padding;
    if (c > 0 && layout.gutters) {
      if (row[c].marked) {
        line.put(LinePart("*"));
      } else {
        line.owed += 1;
      }
    }
  }
  printLineParts(line.finish());
}

void printTable(const TableCell* cells, size_t count, int32_t columns,
                bool gutters) {
  const ConsoleSetting console = currentConsole();
  const bool utf8 = console.utf8Out;
  static std::vector<int64_t> width;
  width.resize(count);
  TableLayout layout;
  layout.columns = columns;
  layout.gutters = gutters;
  for (size_t i = 0, c = 0; i < count; ++i) {
    const LinePart& part = cells[i].part;
    width[i] = console.atTerminal && part.kind == LinePart::Kind::bytes
                   ? shownWidth(part.bytes, utf8)
                   : cellWidth(part, utf8);
    layout.width[c] = std::max(layout.width[c], width[i]);
    c = c + 1 == static_cast<size_t>(columns) ? 0 : c + 1;
  }
  for (size_t first = 0; first < count; first += columns) {
    printTableRow(layout, &cells[first], &width[first]);
  }
}
