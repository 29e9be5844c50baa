#include "app/help.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fixed_texts.h"
#include "sched/disciplines.h"

namespace {

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace

// Each row of the discipline table has one entry in the help, in the table's
// order: a line of its own that starts with its name in the name column and
// goes on with the first line of its text, then the rest of its text.
TEST(Help, OneEntryPerRowOfTheDisciplineTable) {
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "GBK");
    const std::string help = helpText(utf8);
    EXPECT_EQ(help.find('%'), std::string::npos) << "a slot left unfilled";
    size_t previous = 0;
    for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
      const DisciplineEntry& d = DISCIPLINES[i];
      SCOPED_TRACE(std::string(d.name));
      std::string name = "\n  " + std::string(d.name);
      name.resize(10, ' ');
      const FixedText& text = FIXED_TEXTS[d.help];
      const std::string entry = name + (utf8 ? text.utf8 : text.gbk) + "\n";
      EXPECT_EQ(occurrences(help, name), 1u);
      const size_t at = help.find(entry);
      ASSERT_NE(at, std::string::npos);
      EXPECT_GT(at, previous);
      previous = at;
    }
  }
}
