// sched-compare: the five scheduling disciplines on the same processes, cycle
// after cycle, at the console.
#include <iostream>

#include "app/console_encoding.h"
#include "app/dialogue.h"

int main() {
  // Every line is flushed by the writers; the C streams are not used.
  std::ios::sync_with_stdio(false);
  useByteExactOutput();
  runDialogue(std::cin, std::cout, std::cerr,
              consoleWantsUtf8(ConsoleStream::output),
              consoleWantsUtf8(ConsoleStream::error));
  return 0;
}
