#include "app/help.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "sched/disciplines.h"

namespace {

// The name column of the discipline entries: two blanks, the name, blanks to
// the width of the longest, then one more.
constexpr size_t NAME_COLUMN = 9;

// Each row's entry, which fills the slot of HELP: its name, its lines, and a
// line feed between one entry and the next. Made on each call, which the
// help makes once.
struct Entries {
  std::string names[DISCIPLINE_COUNT];
  std::vector<LinePart> parts;

  Entries() {
    for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
      const DisciplineEntry& d = DISCIPLINES[i];
      names[i] = "  " + std::string(d.name);
      names[i].resize(std::max(NAME_COLUMN, names[i].size() + 1), ' ');
    }
    for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
      if (i > 0) parts.push_back(LinePart("\n"));
      parts.push_back(LinePart(names[i]));
      parts.push_back(LinePart(DISCIPLINES[i].help));
    }
  }
  LinePart all() const {
    return partsRun(parts.data(), parts.data() + parts.size());
  }
};

}  // namespace

void printHelp() {
  const Entries entries;
  printMessage(HELP, {entries.all()});
}

std::string helpText(bool utf8) {
  const Entries entries;
  return filledText(HELP, utf8, {entries.all()});
}
