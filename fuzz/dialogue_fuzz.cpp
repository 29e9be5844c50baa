// The whole dialogue on arbitrary bytes: it must end (the input is finite),
// never crash or trip a sanitizer, and print exactly what the dialogue's rules
// call for, every report satisfying the report invariants and equal to the
// report of its cycle run alone. The first bytes may make its input or output
// fail part way (see checkDialogueFuzz).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/report_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = checkDialogueFuzz(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
