// Starts a program and reports its peak memory: a child forked from a test
// process that has grown would count every page of that copy as its own, so
// the tests start the program from this small process instead.
//
//   sched_launcher PATH NAME [ARGUMENT]...
//
// The program at PATH runs as NAME and gets standard input, output and error
// as they are; on
// descriptor 3 the launcher then writes the program's peak resident memory
// in KiB (a long), and ends as the program ended: its exit status, or the
// signal that killed it.
//
// On Linux the program runs without address-space randomization: where the
// loader, the stack and the heap land moves its peak by a few hundred KiB
// from run to run, and the same input then gives the same peak to the KiB.
// Where the system refuses, the program runs randomized as usual.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/personality.h>
#endif

int main(int argc, char** argv) {
  constexpr int REPORT = 3;
  if (argc < 3) return 127;
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    close(REPORT);
#ifdef __linux__
    constexpr unsigned long QUERY = 0xffffffff;
    personality(personality(QUERY) | ADDR_NO_RANDOMIZE);
#endif
    execv(argv[1], argv + 2);
    _exit(127);
  }
  // The program's streams are its own: a reader or a writer at the other end
  // sees them close when it ends, not when this process does.
  for (int fd = 0; fd < 3; ++fd) close(fd);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
  }
#ifdef __APPLE__
  const long peakKiB = usage.ru_maxrss / 1024;  // bytes there, KiB elsewhere
#else
  const long peakKiB = usage.ru_maxrss;
#endif
  if (write(REPORT, &peakKiB, sizeof peakKiB) != sizeof peakKiB) return 127;
  close(REPORT);
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
