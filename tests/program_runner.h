// Running the built sched-compare as a separate process: bytes in on standard
// input, standard output, standard error and exit status back.
#pragma once

#include <string>

struct ProgramRun {
  std::string out;
  std::string err;
  int exitStatus;  // -1 unless the program exited normally
  long maxRssKiB;  // peak resident memory of the program
};

// Feeds `input` through a pipe and waits for the program to end. With
// `keepOutput` false the output is thrown away unread.
ProgramRun runProgram(const std::string& input, bool keepOutput = true);
