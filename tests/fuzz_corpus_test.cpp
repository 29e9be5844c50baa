// Every input kept in the fuzz corpora, the seeds and any input a fuzzer once
// found failing, replayed through the fuzz targets' checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/cycle_runner.h"
#include "tests/engine_check.h"
#include "tests/explain_check.h"
#include "tests/fuzz_input.h"
#include "tests/json_check.h"
#include "tests/parameters_guard.h"
#include "tests/report_check.h"

namespace {

// Each directory entry is read whole and in binary, so a replayed input has the very bytes the
// fuzzer had. The order of the entries is unspecified, and a missing directory throws, which fails
// the test.
std::vector<std::string> corpus(const char* name) {
  std::vector<std::string> inputs;
  const std::filesystem::path dir =
      std::filesystem::path(SCHED_SOURCE_DIR) / "fuzz" / "corpus" / name;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    // An empty file inserts nothing and sets the failbit of `bytes`, but str() still gives the
    // empty string, so the empty input is replayed too.
    bytes << in.rdbuf();
    inputs.push_back(bytes.str());
  }
  return inputs;
}

// The peak of this process's resident memory in KiB, after `reset` made it
// the present size; -1 where /proc does not tell.
long peakKiB(bool reset) {
  if (reset) {
    std::ofstream clear("/proc/self/clear_refs");
    if (!(clear << "5" << std::flush)) return -1;
  }
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

TEST(FuzzCorpus, Dialogue) {
  const std::vector<std::string> inputs = corpus("dialogue");
  // Without inputs the loop below would pass having checked nothing.
  ASSERT_FALSE(inputs.empty());
  for (const std::string& input : inputs) {
    const auto* data = reinterpret_cast<const uint8_t*>(input.data());
    EXPECT_EQ(checkDialogueFuzz(data, input.size()), "") << "input:\n" << input;
  }
}

TEST(FuzzCorpus, Simulation) {
  const std::vector<std::string> inputs = corpus("simulation");
  ASSERT_FALSE(inputs.empty());
  for (const std::string& input : inputs) {
    const auto* data = reinterpret_cast<const uint8_t*>(input.data());
    const FuzzCycle c = fuzzCycleFromBytes(data, input.size());
    // Made anew for each input and before its checks, since the parameters were decoded from the
    // same bytes as the processes.
    const ParametersGuard use(c.parameters);
    EXPECT_EQ(checkAgainstModels(c.processes), "");
    for (Discipline d : EVERY_DISCIPLINE) {
      EXPECT_EQ(checkExplainedAgainstModel(d, c.processes), "");
      EXPECT_EQ(checkTraceAgainstModel(d, c.processes), "");
    }
  }
}

// The seeds and finds of the targets that take only a check of bytes.
TEST(FuzzCorpus, JsonOptionsAndEngine) {
  struct Case {
    const char* corpus;
    std::string (*check)(const uint8_t*, size_t);
  } cases[] = {{"json", checkJsonFuzz},
               {"options", checkOptionsFuzz},
               {"engine", checkEngineFuzz}};
  for (const Case& c : cases) {
    const std::vector<std::string> inputs = corpus(c.corpus);
    // An EXPECT, not an ASSERT, so that one empty corpus does not keep the remaining ones from
    // being replayed.
    EXPECT_FALSE(inputs.empty()) << c.corpus;
    for (const std::string& input : inputs) {
      const auto* data = reinterpret_cast<const uint8_t*>(input.data());
      // The check's verdict is an empty string when it finds no difference; the message shows at
      // most 200 bytes of the input.
      EXPECT_EQ(c.check(data, input.size()), "") << c.corpus << " input:\n"
                                                 << input.substr(0, 200);
    }
  }
}

// The harness holds what it compares, not what the run writes: a drawn
// exercise that writes over a gigabyte (and cost the harness 2 GiB when it
// kept it) leaves it a few MiB.
TEST(FuzzHarness, OptionsHoldsNoOutput) {
  const long before = peakKiB(true);
  if (before < 0) GTEST_SKIP() << "no /proc/self to read the peak from";
  const std::string huge("-jxr11058939\0--cycles=75760", 27);
  EXPECT_EQ(checkOptionsFuzz(reinterpret_cast<const uint8_t*>(huge.data()),
                             huge.size()),
            "");
  EXPECT_LT(peakKiB(false) - before, 64 * 1024);
}
