// The JSON document of arbitrary dialogues against their text report (see
// checkJsonFuzz).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/json_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = checkJsonFuzz(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
