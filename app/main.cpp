// sched-compare: the scheduling disciplines of the table in sched/ on the
// same processes, cycle after cycle, at the console.
#include <istream>
#include <ostream>

#include "app/console.h"
#include "app/options.h"

int main(int argc, char** argv) {
  useByteExactStreams();
  std::istream in(&standardInput());
  std::ostream out(&standardOutput());
  std::ostream err(&standardError());
  const ConsoleChoice console{consoleWantsUtf8(ConsoleStream::output),
                              consoleWantsUtf8(ConsoleStream::error),
                              consoleTextWriter(ConsoleStream::output),
                              consoleTextWriter(ConsoleStream::error),
                              consoleIsTerminal(ConsoleStream::output),
                              consoleIsTerminal(ConsoleStream::error)};
  return runCommandLine(argc, argv, in, out, err, console);
}
