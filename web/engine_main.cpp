// The entry point the page calls, compiled to WebAssembly. The page writes
// its request into memory it takes with malloc and frees; the answer stays
// valid until the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "web/engine.h"

namespace {
std::string answer;
}

// The answer to the `length` bytes at `request` (see answerRequest), or
// {"failed": true} when the engine could not make it; its length is
// schedAnswerLength().
extern "C" EMSCRIPTEN_KEEPALIVE const char* schedAsk(const char* request,
                                                     size_t length) {
  answer.clear();
  try {
    answer = answerRequest(std::string_view(request, length));
  } catch (...) {
    answer = "{\"failed\":true}";
  }
  return answer.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE size_t schedAnswerLength() {
  return answer.size();
}

// A trap, for the page's tests of what follows a failed call.
extern "C" EMSCRIPTEN_KEEPALIVE void schedTrap() { __builtin_trap(); }
