// The page's engine entry, built natively, on arbitrary requests (see
// checkEngineFuzz).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/engine_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = checkEngineFuzz(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
