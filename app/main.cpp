// sched-compare: the five scheduling disciplines on the same processes, cycle
// after cycle, at the console.
#include <istream>
#include <ostream>

#include "app/console.h"
#include "app/dialogue.h"

int main() {
  useByteExactStreams();
  std::istream in(&standardInput());
  std::ostream out(&standardOutput());
  std::ostream err(&standardError());
  return runDialogue(in, out, err, consoleWantsUtf8(ConsoleStream::output),
                     consoleWantsUtf8(ConsoleStream::error));
}
