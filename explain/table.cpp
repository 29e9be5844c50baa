#include "explain/table.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/characters.h"
#include "core/fixed_texts.h"

namespace {

constexpr int64_t SEPARATOR = 2;

// The bytes of a cell as the report's encoding writes them; a stem leaves out
// the closing full-width colon.
std::string_view cellBytes(const LinePart& part, bool utf8) {
  if (part.kind != LinePart::Kind::text && part.kind != LinePart::Kind::stem) {
    return part.bytes;
  }
  const FixedText& t = FIXED_TEXTS[part.text];
  const std::string_view form = utf8 ? t.utf8 : t.gbk;
  if (part.kind == LinePart::Kind::text) return form;
  return form.substr(0, form.size() - (utf8 ? 3 : 2));
}

bool isEmpty(const LinePart& part) {
  return part.kind == LinePart::Kind::bytes && part.bytes.empty();
}

// One line being put together: runs of bytes (figures, names, blanks) are
// joined into one piece each, so that a row of figures is written at once.
// Blanks are owed until something follows them, so that no line ends in
// white space.
struct Row {
  std::vector<LinePart> parts;
  std::vector<std::string> runs;  // reserved, so that the parts can view them
  std::string run;
  int64_t owed = 0;

  void start(size_t columns) {
    parts.clear();
    runs.clear();
    parts.reserve(2 * columns + 1);
    runs.reserve(columns + 1);
    run.clear();
    owed = 0;
  }
  void payOwed() {
    run.append(static_cast<size_t>(owed), ' ');
    owed = 0;
  }
  void endRun() {
    if (run.empty()) return;
    runs.push_back(std::move(run));
    run.clear();
    parts.emplace_back(std::string_view(runs.back()));
  }
  void put(const LinePart& part) {
    payOwed();
    if (part.kind == LinePart::Kind::bytes) {
      run.append(part.bytes);
      return;
    }
    endRun();
    parts.push_back(part);
  }
};

}  // namespace

void printTable(const std::vector<TableCell>& cells, int32_t columns,
                bool gutters) {
  const bool utf8 = currentConsole().utf8Out;
  std::vector<int64_t> width(cells.size());
  std::vector<int64_t> columnWidth(static_cast<size_t>(columns), 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    width[i] = displayWidth(cellBytes(cells[i].part, utf8), utf8);
    int64_t& widest = columnWidth[i % static_cast<size_t>(columns)];
    widest = std::max(widest, width[i]);
  }
  Row row;
  for (size_t first = 0; first < cells.size(); first += columns) {
    row.start(static_cast<size_t>(columns));
    for (int32_t c = 0; c < columns; ++c) {
      const size_t i = first + static_cast<size_t>(c);
      const int64_t padding = columnWidth[static_cast<size_t>(c)] - width[i];
      if (c > 0) row.owed += SEPARATOR + padding;
      if (!isEmpty(cells[i].part)) row.put(cells[i].part);
      if (c == 0) row.owed += padding;
      if (c > 0 && gutters) {
        if (cells[i].marked) {
          row.put(LinePart("*"));
        } else {
          row.owed += 1;
        }
      }
    }
    row.endRun();
    printLineParts(row.parts);
  }
}
