// The entry point the page calls, compiled to WebAssembly.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "web/engine.h"

// `arguments` holds the command-line arguments one to a line; the text
// report is made only when `withReport` is set. The answer stays valid until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* schedCompare(const char* input,
                                                         const char* arguments,
                                                         int withReport) {
  static std::string answer;
  std::vector<std::string> args;
  std::string arg;
  for (const char* c = arguments; *c != '\0'; ++c) {
    if (*c == '\n') {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += *c;
    }
  }
  if (!arg.empty()) args.push_back(arg);
  answer = answerAsJson(runEngine(input, args, withReport != 0));
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* schedDisciplines() {
  static const std::string table = disciplinesAsJson();
  return table.c_str();
}
