#include "tests/program_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

int openForWriting(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
}

// The read end of each started program's report, by the launcher's id.
std::map<pid_t, int> reports;

// Puts `from` at `to` in the child, or closes `to` when `from` is -1.
void place(int from, int to) {
  if (from < 0) {
    close(to);
  } else if (from != to) {
    dup2(from, to);
  }
}

}  // namespace

std::string tempPath(const char* what) {
  static int serial = 0;
  return std::string(P_tmpdir) + "/sched-compare-test-" +
         std::to_string(getpid()) + "-" + std::to_string(++serial) + "-" + what;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each program is started through the launcher (tests/launcher.cpp), which
// reports its peak memory on a pipe: forked from here, the program would
// count this process's pages, however many earlier tests left, as its own.
// The benchmarks, which measure no memory, start it directly.
pid_t startProgram(const std::vector<std::string>& args, int in, int out,
                   int err) {
  // What is run, then its arguments from its name on.
#ifdef SCHED_LAUNCHER_BINARY
  std::vector<std::string> words = {SCHED_LAUNCHER_BINARY,
                                    SCHED_LAUNCHER_BINARY, SCHED_COMPARE_BINARY,
                                    "sched-compare"};
  int report[2];
  if (pipe(report) != 0) return -1;
  for (int fd : report) fcntl(fd, F_SETFD, FD_CLOEXEC);
#else
  std::vector<std::string> words = {SCHED_COMPARE_BINARY, "sched-compare"};
#endif
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Keep them away from 0 to 3 first, so placing one cannot clobber
    // another.
    const int fds[3] = {in < 0 ? -1 : fcntl(in, F_DUPFD_CLOEXEC, 4),
                        out < 0 ? -1 : fcntl(out, F_DUPFD_CLOEXEC, 4),
                        err < 0 ? -1 : fcntl(err, F_DUPFD_CLOEXEC, 4)};
#ifdef SCHED_LAUNCHER_BINARY
    const int toLauncher = fcntl(report[1], F_DUPFD_CLOEXEC, 4);
#endif
    for (int fd = 0; fd < 3; ++fd) place(fds[fd], fd);
#ifdef SCHED_LAUNCHER_BINARY
    dup2(toLauncher, 3);
#endif
    execv(argv[0], argv.data() + 1);
    _exit(127);
  }
#ifdef SCHED_LAUNCHER_BINARY
  close(report[1]);
  if (child > 0) {
    reports[child] = report[0];
  } else {
    close(report[0]);
  }
#endif
  for (int fd : {in, out, err}) {
    if (fd > 2) close(fd);
  }
  return child;
}

int waitForProgram(pid_t child, long* maxRssKiB) {
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
#ifdef __APPLE__
  long peakKiB = usage.ru_maxrss / 1024;  // bytes there, KiB elsewhere
#else
  long peakKiB = usage.ru_maxrss;
#endif
  const auto report = reports.find(child);
  if (report != reports.end()) {
    if (read(report->second, &peakKiB, sizeof peakKiB) != sizeof peakKiB) {
      peakKiB = 0;
    }
    close(report->second);
    reports.erase(report);
  }
  if (maxRssKiB != nullptr) *maxRssKiB = peakKiB;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramRun runProgram(const std::vector<std::string>& args,
                      const std::string& input, bool keepOutput) {
  const std::string outPath = keepOutput ? tempPath("out") : "/dev/null";
  const std::string errPath = keepOutput ? tempPath("err") : "/dev/null";
  int feed[2];
  if (pipe(feed) != 0) return {"", "pipe failed", -1, 0};
  std::signal(SIGPIPE, SIG_IGN);
  fcntl(feed[1], F_SETFD, FD_CLOEXEC);
  const pid_t child = startProgram(args, feed[0], openForWriting(outPath),
                                   openForWriting(errPath));
  for (size_t done = 0; done < input.size();) {
    const ssize_t n = write(feed[1], input.data() + done, input.size() - done);
    if (n <= 0) break;  // the program ended early
    done += static_cast<size_t>(n);
  }
  close(feed[1]);
  ProgramRun run{"", "", 0, 0};
  run.exitStatus = waitForProgram(child, &run.maxRssKiB);
  if (keepOutput) {
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
  }
  return run;
}

ProgramRun runProgram(const std::string& input, bool keepOutput) {
  return runProgram({}, input, keepOutput);
}
