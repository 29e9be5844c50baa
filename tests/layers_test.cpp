// The layers of the program, core <- sched <- explain <- app: a unit of a
// folder includes only its own folder's headers and those of the folders
// below it, as the build's one library per folder links only downward. The
// tests beside the units may include anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Layer {
  const char* folder;
  std::vector<std::string> mayInclude;  // folders, its own among them
};

const Layer LAYERS[] = {
    {"core", {"core"}},
    {"sched", {"sched", "core"}},
    {"explain", {"explain", "sched", "core"}},
    {"app", {"app", "explain", "sched", "core"}},
};

// The project headers `text` includes from a folder not in `allowed`, one
// "#include" line each.
std::vector<std::string> reachingUp(const std::string& text,
                                    const std::vector<std::string>& allowed) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  constexpr std::string_view INCLUDE = "#include \"";
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, INCLUDE.size(), INCLUDE) != 0) continue;
    const std::string path = line.substr(INCLUDE.size());
    const size_t slash = path.find('/');
    if (slash == std::string::npos) continue;
    bool below = false;
    for (const std::string& folder : allowed) {
      below = below || path.compare(0, slash, folder) == 0;
    }
    if (!below) found.push_back(line);
  }
  return found;
}

bool isTest(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  return stem.size() > 5 && stem.compare(stem.size() - 5, 5, "_test") == 0;
}

}  // namespace

TEST(Layers, AnIncludeFromAboveIsFound) {
  struct Case {
    const char* text;
    size_t found;
  } cases[] = {
      {"#include \"core/run_log.h\"\n#include <vector>\n", 0},
      {"#include \"explain/table.h\"\n", 1},
      {"#include \"core/a.h\"\n#include \"app/dialogue.h\"\n"
       "#include \"tests/rng.h\"\n",
       2},
      {"// #include \"app/dialogue.h\" in a comment\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(reachingUp(c.text, {"sched", "core"}).size(), c.found);
  }
}

TEST(Layers, EachFolderIncludesOnlyWhatIsBelowIt) {
  namespace fs = std::filesystem;
  for (const Layer& layer : LAYERS) {
    const fs::path folder = fs::path(SCHED_SOURCE_DIR) / layer.folder;
    int units = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const fs::path& file = entry.path();
      const std::string ext = file.extension().string();
      if ((ext != ".h" && ext != ".cpp") || isTest(file)) continue;
      ++units;
      std::ifstream in(file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      for (const std::string& line : reachingUp(text.str(), layer.mayInclude)) {
        ADD_FAILURE() << file.string() << " reaches above its layer: " << line;
      }
    }
    EXPECT_GT(units, 0) << "no units found in " << folder.string();
  }
}
