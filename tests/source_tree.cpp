/*
 * Reads a file under SCHED_SOURCE_DIR whole into a string.
 */
#include "tests/source_tree.h"

#include <fstream>
#include <sstream>

std::string sourceFileText(const std::string& path) {
  std::ifstream in(std::string(SCHED_SOURCE_DIR) + "/" + path,
                   std::ios::binary);
  std::ostringstream text;
  // A failed open inserts nothing, so the result is empty.
  text << in.rdbuf();
  return text.str();
}
