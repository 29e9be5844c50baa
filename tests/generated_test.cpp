// The generated tables checked in beside their generators: each is made again
// from its sources and must match the copy in the tree byte for byte, so that
// a text changed in core/texts.def without running its command fails here,
// with the command to run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/source_tree.h"

namespace {

bool hasPython() { return std::system("python3 -c pass >/dev/null 2>&1") == 0; }

// What the generator writes to standard output, run from the source tree.
std::string generatorOutput(const std::string& script, const std::string& args,
                            int& status) {
  const std::string command = "cd '" + std::string(SCHED_SOURCE_DIR) +
                              "' && python3 " + script + " " + args;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, n);
  }
  status = pclose(pipe);
  return out;
}

struct Case {
  const char* generated;  // the checked-in file
  const char* script;
  const char* args;     // for the generator to write to standard output
  const char* command;  // what a developer runs to bring the file up to date
} cases[] = {
    {"core/texts_gbk.inc", "core/texts.py", "--print", "python3 core/texts.py"},
    {"explain/gbk_table.cpp", "explain/gbk_table.py", "",
     "python3 explain/gbk_table.py > explain/gbk_table.cpp"},
};

}  // namespace

TEST(GeneratedTables, MatchWhatTheirGeneratorsMakeNow) {
  if (!hasPython()) GTEST_SKIP() << "python3 is not installed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generated);
    int status = 0;
    const std::string made = generatorOutput(c.script, c.args, status);
    ASSERT_EQ(status, 0) << c.script << " failed; run: " << c.command;
    EXPECT_TRUE(made == sourceFileText(c.generated))
        << c.generated << " is stale: run " << c.command
        << " and commit the result";
  }
}
