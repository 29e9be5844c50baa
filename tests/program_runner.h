// Running the built sched-compare as a separate process: bytes in on standard
// input, standard output, standard error and exit status back.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Whether the program and the tests are built with AddressSanitizer, whose
// own bookkeeping counts in a program's peak memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

struct ProgramRun {
  std::string out;
  std::string err;
  int exitStatus;  // -1 unless the program exited normally
  long maxRssKiB;  // peak resident memory of the program
};

// Feeds `input` through a pipe and waits for the program to end. With
// `keepOutput` false the output is thrown away unread.
ProgramRun runProgram(const std::string& input, bool keepOutput = true);

// The same with these arguments after the program's name.
ProgramRun runProgram(const std::vector<std::string>& args,
                      const std::string& input, bool keepOutput = true);

// Starts the program with the given descriptors as its standard input,
// output and error (-1: closed), then closes them here.
pid_t startProgram(const std::vector<std::string>& args, int in, int out,
                   int err);

// Waits for a started program; its exit status, or -1.
int waitForProgram(pid_t child, long* maxRssKiB = nullptr);

// The contents of a file.
std::string slurp(const std::string& path);

// A fresh path for a scratch file of this test run.
std::string tempPath(const char* what);
