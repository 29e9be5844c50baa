// Every row of the discipline table is a whole discipline: a line in the
// usage text, a literal model to check it by, and its entry in both guides
// and both manual pages. A row added without one of them fails here, naming
// what it lacks.
#include <gtest/gtest.h>

#include <string>

#include "app/help.h"
#include "sched/disciplines.h"
#include "tests/reference_model.h"
#include "tests/source_tree.h"

namespace {

// Where each document describes a discipline, the name standing first.
struct Entry {
  const char* document;
  const char* before;
  const char* after;
};

const Entry ENTRIES[] = {
    {"README.md", "- **`", "`, "},
    {"README.zh-CN.md", "- **`", "`，"},
    {"doc/sched-compare.1", "\n.BR ", " \": "},
    {"doc/zh_CN/sched-compare.1", "\n.B ", "，"},
};

}  // namespace

TEST(DisciplineRows, EachHasItsHelpLineModelAndEntries) {
  const std::string help = helpText(true);
  for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
    const std::string name(DISCIPLINES[i].name);
    SCOPED_TRACE("row " + std::to_string(i) + ", " + name);
    EXPECT_NE(help.find("\n  " + name + " "), std::string::npos)
        << "no line in the usage text";
    EXPECT_TRUE(hasReferenceModel(static_cast<Discipline>(i)))
        << "no literal model in tests/reference_model.cpp";
    for (const Entry& e : ENTRIES) {
      EXPECT_NE(sourceFileText(e.document).find(e.before + name + e.after),
                std::string::npos)
          << "no entry in " << e.document << ", written " << e.before << name
          << e.after;
    }
  }
}
