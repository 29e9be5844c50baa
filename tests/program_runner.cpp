#include "tests/program_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string tempPath(const char* what) {
  return std::string(P_tmpdir) + "/sched-compare-test-" +
         std::to_string(getpid()) + "-" + what;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void redirect(const std::string& path, int fd) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, fd);
  close(file);
}

}  // namespace

ProgramRun runProgram(const std::string& input, bool keepOutput) {
  const std::string outPath = keepOutput ? tempPath("out") : "/dev/null";
  const std::string errPath = keepOutput ? tempPath("err") : "/dev/null";
  int feed[2];
  if (pipe(feed) != 0) return {"", "pipe failed", -1, 0};
  std::signal(SIGPIPE, SIG_IGN);
  const pid_t child = fork();
  if (child == 0) {
    dup2(feed[0], STDIN_FILENO);
    close(feed[0]);
    close(feed[1]);
    redirect(outPath, STDOUT_FILENO);
    redirect(errPath, STDERR_FILENO);
    execl(SCHED_COMPARE_BINARY, "sched-compare", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(feed[0]);
  for (size_t done = 0; done < input.size();) {
    const ssize_t n = write(feed[1], input.data() + done, input.size() - done);
    if (n <= 0) break;  // the program ended early
    done += static_cast<size_t>(n);
  }
  close(feed[1]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  ProgramRun run{"", "", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 usage.ru_maxrss};
  if (keepOutput) {
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
  }
  return run;
}
