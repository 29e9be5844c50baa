// The program against its floor: for cases (a) and (b), 200 cycles of 100
// processes, in each mode, the program's report is written once to a file;
// then the program (reading the cycles) and the floor (writing that file one
// write(2) per line) run in turn on the same inputs, to /dev/null and through
// a pipe that this process reads, by blocking reads and again by reads that
// never wait, and the ratio of each pair of runs is kept. Pairs alternate which
// side runs first, so that a slow spell of the machine falls on both. Prints
// the median ratio with its spread (the quartiles, and the least and greatest),
// and the program's peak memory on the worst input found for memory, in each
// mode. Usage: sched_floor_ratios PROGRAM FLOOR [PAIRS]
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/cycle_runner.h"
#include "tests/rng.h"

namespace {

std::vector<TypedProcess> randomProcesses(int32_t arrivalMax, int32_t serviceLo,
                                          int32_t serviceHi) {
  Rng rng{42};
  std::vector<TypedProcess> ps;
  for (int i = 0; i < 100; ++i) {
    ps.push_back({"P" + std::to_string(i), rng.in(0, arrivalMax),
                  rng.in(serviceLo, serviceHi)});
  }
  return ps;
}

// The same cases (a) and (b) as sched_bench's.
std::string cyclesOf(const std::vector<TypedProcess>& ps) {
  const std::string cycle = typedCycle(ps);
  std::string input;
  for (int i = 0; i < 200; ++i) input += cycle;
  return input;
}

// Three cycles of 100 names of 30,721, 65,535 and 65,536 bytes: each cycle's
// names longer than the last's.
std::string widestNames() {
  std::string input;
  for (size_t size : {30721, 65535, 65536}) {
    input += "100\n";
    for (int i = 0; i < 100; ++i) {
      input += std::string(size, static_cast<char>('A' + i % 26)) + " 0 10\n";
    }
  }
  return input;
}

std::string tempFile(const std::string& what, const std::string& contents) {
  const std::string path = std::string(P_tmpdir) + "/sched-floor-" +
                           std::to_string(getpid()) + "-" + what;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr ||
      std::fwrite(contents.data(), 1, contents.size(), f) != contents.size() ||
      std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return path;
}

// The two processors the runs use: the program or the floor on the first,
// this process (the pipe's reader) on the second, so that neither moves
// from one to another in the middle of a run. The last two allowed.
int runCpu = -1;
int readerCpu = -1;

void pickProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    if (readerCpu < 0) {
      readerCpu = cpu;
    } else {
      runCpu = cpu;
      break;
    }
  }
}

void pinTo(int cpu) {
  if (cpu < 0) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  sched_setaffinity(0, sizeof one, &one);
}

struct Timed {
  double seconds;
  long peakKiB;
};

// Where a run's standard output goes: a file (/dev/null), or a pipe read
// here to its end, either by blocking reads, as a reader usually does, or by
// reads that never wait. A reader that sleeps has to be woken for each line
// written while it waits, and how soon the kernel wakes it on another
// processor swings a run's time by more than the program's own work; a
// reader that never sleeps leaves the pipe's own cost alone to compare.
enum class Sink { file, pipe, polledPipe };

// Runs argv with standard input from `input` and standard output to `output`
// when `sink` is a file, else to a pipe read as `sink` says.
Timed run(const std::vector<std::string>& args, const std::string& input,
          const std::string& output, Sink sink = Sink::file) {
  std::vector<char*> argv;
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  const bool piped = sink != Sink::file;
  if (piped && pipe(pipeFds) != 0) std::exit(1);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    pinTo(runCpu);
    const int in = open(input.c_str(), O_RDONLY);
    const int out =
        piped ? pipeFds[1]
              : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    if (pipeFds[0] >= 0) close(pipeFds[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (piped) {
    close(pipeFds[1]);
    static char buffer[1 << 16];
    if (sink == Sink::polledPipe) fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    for (;;) {
      const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
    }
    close(pipeFds[0]);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

double at(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM FLOOR [PAIRS]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const std::string floorProgram = argv[2];
  const int pairs = argc > 3 ? std::atoi(argv[3]) : 21;
  pickProcessors();
  pinTo(readerCpu);
  const struct {
    const char* name;
    std::string input;
  } cases[] = {{"a", cyclesOf(randomProcesses(50, 1, 10))},
               {"b", cyclesOf(randomProcesses(1000000000, 9900000, 10000000))}};
  const struct {
    const char* name;
    const char* options;  // null: none; else split at blanks
    double devNullGoal;
    double pipeGoal;
  } modes[] = {{"default", nullptr, 1.25, 1.10},
               {"-s", "-s", 1.35, 1.15},
               {"-t", "-t", 1.50, 1.25},
               {"-st", "-st", 1.50, 1.25},
               {"-x", "-x", 1.50, 1.50},
               {"-j", "-j", 1.50, 1.50},
               {"csv", "-f csv", 1.50, 1.50},
               {"markdown", "-f markdown", 1.50, 1.50}};
  const auto argsOf = [&program](const char* options) {
    std::vector<std::string> args = {program};
    for (const char* at = options; at != nullptr && *at != '\0';) {
      const char* const blank = std::strchr(at, ' ');
      const size_t size = blank == nullptr ? std::strlen(at)
                                           : static_cast<size_t>(blank - at);
      args.emplace_back(at, size);
      at += size + (blank == nullptr ? 0 : 1);
    }
    return args;
  };
  std::printf(
      "Program over floor, 200 cycles of 100 processes, %d interleaved pairs:"
      " median [quartiles] (least-greatest); runs on processor %d, the pipe"
      " read on %d\n",
      pairs, runCpu, readerCpu);
  std::printf("  %-4s %-8s %-38s %-38s %-38s\n", "case", "mode", "to /dev/null",
              "through a pipe", "through a pipe, polled");
  for (const auto& c : cases) {
    const std::string input = tempFile(std::string(c.name) + ".in", c.input);
    for (const auto& m : modes) {
      const std::vector<std::string> args = argsOf(m.options);
      const std::string report = std::string(P_tmpdir) + "/sched-floor-" +
                                 std::to_string(getpid()) + "-" + c.name +
                                 ".out";
      run(args, input, report);
      const std::vector<std::string> floorArgs = {floorProgram, report};
      std::printf("  %-4s %-8s", c.name, m.name);
      for (const Sink sink : {Sink::file, Sink::pipe, Sink::polledPipe}) {
        const std::string output = sink == Sink::file ? "/dev/null" : "";
        std::vector<double> ratios;
        for (int p = 0; p < pairs; ++p) {
          double programTime = 0;
          double floorTime = 0;
          if (p % 2 == 0) {
            programTime = run(args, input, output, sink).seconds;
            floorTime = run(floorArgs, input, output, sink).seconds;
          } else {
            floorTime = run(floorArgs, input, output, sink).seconds;
            programTime = run(args, input, output, sink).seconds;
          }
          ratios.push_back(programTime / floorTime);
        }
        const double goal = sink == Sink::file ? m.devNullGoal : m.pipeGoal;
        const double median = at(ratios, 0.5);
        std::printf(" %.2f [%.2f %.2f] (%.2f-%.2f) %s%.2f", median,
                    at(ratios, 0.25), at(ratios, 0.75), at(ratios, 0),
                    at(ratios, 1), median <= goal ? "<=" : "> ", goal);
      }
      std::printf("\n");
      std::remove(report.c_str());
    }
    std::remove(input.c_str());
  }
  const std::string widest = tempFile("widest.in", widestNames());
  std::printf(
      "Peak memory on 3 cycles of 100 names of 30721, 65535 and 65536 bytes;"
      " goal: under 16384 KiB\n ");
  for (const auto& m : modes) {
    const std::vector<std::string> args = argsOf(m.options);
    const long peak = run(args, widest, "/dev/null").peakKiB;
    std::printf(" %s %ld KiB%s", m.name, peak, peak < 16384 ? "" : " (over)");
  }
  std::printf("\n");
  std::remove(widest.c_str());
  return 0;
}
