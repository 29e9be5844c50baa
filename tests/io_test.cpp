// The built program when its standard input or output fails, or is a
// non-blocking descriptor that is not ready yet; and its file operands.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/fixed_texts.h"
#include "tests/cycle_runner.h"
#include "tests/dialogue_model.h"
#include "tests/program_runner.h"

namespace {

std::string text(TextId id) { return std::string(FIXED_TEXTS[id].gbk) + "\n"; }

const std::string TYPICAL_INPUT = "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n";

struct Outcome {
  std::string out;
  std::string err;
  int status;
};

// Runs the program with `in` and `out` as its standard input and output
// (-1: closed, or a file for `out` when -2) and standard error to a file.
Outcome runWith(int in, int out) {
  const std::string outPath = tempPath("out");
  const std::string errPath = tempPath("err");
  if (out == -2) out = open(outPath.c_str(), O_WRONLY | O_CREAT, 0600);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT, 0600);
  const int status = waitForProgram(startProgram({}, in, out, err));
  Outcome o{slurp(outPath), slurp(errPath), status};
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return o;
}

void sleepFor(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

TEST(InputOutput, FailuresStopWithAMessageAndStatus1) {
  const int devFull = open("/dev/full", O_WRONLY);
  const int input = open("/dev/null", O_RDONLY);
  const Outcome full = runWith(input, devFull);
  EXPECT_EQ(full.err, text(WRITE_FAILED)) << "output to /dev/full";
  EXPECT_EQ(full.status, 1) << "output to /dev/full";

  const Outcome dir = runWith(open("/", O_RDONLY | O_DIRECTORY), -2);
  EXPECT_EQ(dir.out, text(COUNT_PROMPT)) << "input a directory";
  EXPECT_EQ(dir.err, text(READ_FAILED)) << "input a directory";
  EXPECT_EQ(dir.status, 1) << "input a directory";

  const Outcome closed = runWith(-1, -2);
  EXPECT_EQ(closed.out, text(COUNT_PROMPT)) << "input closed";
  EXPECT_EQ(closed.err, text(READ_FAILED)) << "input closed";
  EXPECT_EQ(closed.status, 1) << "input closed";
}

TEST(InputOutput, ANonBlockingInputWithNothingYetIsWaitedOn) {
  std::signal(SIGPIPE, SIG_IGN);  // should the program end early
  int feed[2];
  ASSERT_EQ(pipe(feed), 0);
  fcntl(feed[1], F_SETFD, FD_CLOEXEC);
  fcntl(feed[0], F_SETFL, fcntl(feed[0], F_GETFL) | O_NONBLOCK);
  const std::string outPath = tempPath("out");
  const pid_t child = startProgram(
      {}, feed[0], open(outPath.c_str(), O_WRONLY | O_CREAT, 0600), 2);
  sleepFor(500);
  EXPECT_EQ(write(feed[1], TYPICAL_INPUT.data(), TYPICAL_INPUT.size()),
            static_cast<ssize_t>(TYPICAL_INPUT.size()));
  close(feed[1]);
  EXPECT_EQ(waitForProgram(child), 0);
  EXPECT_EQ(
      slurp(outPath),
      text(COUNT_PROMPT) + text(LIST_PROMPT) +
          runProductionCycle(processes("A 0 3, B 2 6, C 4 4, D 6 5, E 8 2")) +
          text(COUNT_PROMPT));
  std::remove(outPath.c_str());
}

TEST(InputOutput, AFullNonBlockingOutputLosesNoLine) {
  std::string input;
  std::string cycle = "100\n";
  for (int i = 0; i < 100; ++i) {
    cycle += "P" + std::to_string(i) + " " + std::to_string(i) + " 7\n";
  }
  for (int i = 0; i < 50; ++i) input += cycle;
  const std::string inPath = tempPath("in");
  {
    const int fd = open(inPath.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(write(fd, input.data(), input.size()),
              static_cast<ssize_t>(input.size()));
    close(fd);
  }
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  fcntl(report[1], F_SETFL, fcntl(report[1], F_GETFL) | O_NONBLOCK);
  const pid_t child =
      startProgram({}, open(inPath.c_str(), O_RDONLY), report[1], 2);
  sleepFor(2000);
  std::string got;
  char buffer[1 << 16];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) {
    got.append(buffer, static_cast<size_t>(n));
  }
  close(report[0]);
  EXPECT_EQ(waitForProgram(child), 0);
  std::remove(inPath.c_str());
  size_t lines = 0;
  for (char c : got) lines += c == '\n';
  // Per cycle two prompts and five sections of a header and 100 lines; then
  // the last count prompt.
  EXPECT_EQ(lines, 50u * (2 + 5 * 101) + 1);
}

// A reader that goes away part way through a cycle's report: the program
// stops there with the message and status 1, and what the reader got is the
// start of the report it would have had.
TEST(InputOutput, AReaderThatGoesAwayPartWayStopsTheReport) {
  std::signal(SIGPIPE, SIG_IGN);  // inherited: the write fails instead
  std::string input;
  std::string cycle = "100\n";
  for (int i = 0; i < 100; ++i) {
    cycle += "P" + std::to_string(i) + " " + std::to_string(i % 7) + " 3\n";
  }
  // Far more than a pipe holds after the most read here.
  for (int i = 0; i < 100; ++i) input += cycle;
  const std::string inPath = tempPath("in");
  const std::string fullPath = tempPath("full");
  const std::string errPath = tempPath("err");
  {
    const int fd = open(inPath.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(write(fd, input.data(), input.size()),
              static_cast<ssize_t>(input.size()));
    close(fd);
  }
  ASSERT_EQ(waitForProgram(startProgram(
                {}, open(inPath.c_str(), O_RDONLY),
                open(fullPath.c_str(), O_WRONLY | O_CREAT, 0600), 2)),
            0);
  const std::string full = slurp(fullPath);
  for (const size_t wanted : {size_t{100}, size_t{30000}, size_t{200000}}) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    fcntl(report[0], F_SETFD, FD_CLOEXEC);
    const pid_t child =
        startProgram({}, open(inPath.c_str(), O_RDONLY), report[1],
                     open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    std::string got;
    char buffer[4096];
    while (got.size() < wanted) {
      const ssize_t n =
          read(report[0], buffer, std::min(sizeof buffer, wanted - got.size()));
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    close(report[0]);
    EXPECT_EQ(waitForProgram(child), 1) << "after " << wanted << " bytes";
    EXPECT_EQ(slurp(errPath), text(WRITE_FAILED)) << "after " << wanted;
    EXPECT_EQ(got, full.substr(0, wanted)) << "after " << wanted;
  }
  std::remove(inPath.c_str());
  std::remove(fullPath.c_str());
  std::remove(errPath.c_str());
}

namespace {

// A scratch file holding `text`; its path.
std::string fileWith(const std::string& text) {
  const std::string path = tempPath("file");
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  EXPECT_EQ(write(fd, text.data(), text.size()),
            static_cast<ssize_t>(text.size()));
  close(fd);
  return path;
}

std::string unreadable(const std::string& file, int error) {
  return gbkMessage(INPUT_FILE_UNREADABLE,
                    {shownInput(file), std::strerror(error)}) +
         "\n";
}

}  // namespace

// File operands are read one after the other as one input, as cat joins
// them; "-" is standard input; a file that cannot be read stops the program
// after whatever came before it.
TEST(InputOutput, FileOperands) {
  const std::string typicalReport =
      runProductionCycle(processes("A 0 3, B 2 6, C 4 4, D 6 5, E 8 2"));
  const std::string x52 = runProductionCycle(processes("X 5 2"));
  const std::string first = fileWith("5\nA 0 3\nB 2 6\nC 4 4\nD 6");
  const std::string second = fileWith(" 5\nE 8 2\n");
  const std::string head = fileWith("5\nA 0 3\nB 2 6\n");
  const std::string tail = fileWith("E 8 2\n");
  const std::string splitToken = fileWith("1\nX 5 1");
  const std::string secondHalf = fileWith("2\n");
  const std::string whole = fileWith("1\nX 5 2\n");
  const std::string partList = fileWith("2\nA 0 1\n");
  const std::string refused = fileWith("x\n");
  const std::string missing = tempPath("missing");
  const std::string directory = tempPath("directory");
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  const std::string count = text(COUNT_PROMPT);
  const std::string list = text(LIST_PROMPT);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;  // standard input
    std::string out;
    std::string err;
    int status;
  } const cases[] = {
      {"two files joined in the middle of a cycle",
       {first, second},
       "",
       count + list + typicalReport + count,
       "",
       0},
      {"a token split between two files is one token",
       {splitToken, secondHalf},
       "",
       count + list + runProductionCycle(processes("X 5 12")) + count,
       "",
       0},
      {"standard input between two files",
       {head, "-", tail},
       "C 4 4\nD 6 5\n",
       count + list + typicalReport + count,
       "",
       0},
      {"without files, standard input",
       {},
       "1\nX 5 2\n",
       count + list + x52 + count,
       "",
       0},
      {"a missing file after a whole cycle",
       {whole, missing},
       "",
       count + list + x52 + count,
       unreadable(missing, ENOENT),
       1},
      {"a missing file inside a list: no message about the list",
       {partList, missing, whole},
       "",
       count + list,
       unreadable(missing, ENOENT),
       1},
      {"a directory", {directory}, "", count, unreadable(directory, EISDIR), 1},
      {"a refusal in a file makes the status 1",
       {refused, whole},
       "",
       count + count + list + x52 + count,
       gbkMessage(COUNT_NOT_AN_INTEGER, {"x"}) + "\n",
       1},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, c.input);
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, c.status) << c.name;
  }
  for (const std::string& path : {first, second, head, tail, splitToken,
                                  secondHalf, whole, partList, refused}) {
    std::remove(path.c_str());
  }
  rmdir(directory.c_str());
}

// A file operand that cannot be read is shown as a refused token is: one
// line, whatever bytes it holds, and no longer than a token's.
TEST(InputOutput, AnUnreadableFileOperandIsShownCutAndEscaped) {
  const std::string cut = gbkText(ELLIPSIS);
  struct Case {
    const char* name;
    std::string file;
    std::string shown;
    int error = ENOENT;
  } const cases[] = {
      {"a line feed", "no\nsuch", "no\\x0Asuch"},
      {"an escape sequence", "x\x1b]0;title\x07", "x\\x1B]0;title\\x07"},
      {"GBK bytes as they are", "\xbd\xf8\xb3\xcc", "\xbd\xf8\xb3\xcc"},
      {"100,007 bytes", std::string(100007, 'n'), std::string(32, 'n') + cut,
       ENAMETOOLONG},
      {"a GBK pair across the cut", std::string(31, 'n') + "\xbd\xf8",
       std::string(31, 'n') + cut},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(std::vector<std::string>{c.file}, "");
    EXPECT_EQ(run.err, gbkMessage(INPUT_FILE_UNREADABLE,
                                  {c.shown, std::strerror(c.error)}) +
                           "\n")
        << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
  }
}

// The input is read 65,532 bytes at a time (64 KiB less the bytes kept for
// putting back): a file whose every 65,532nd byte falls at another place of
// the same two cycles, one accepted and one refused, gives each cycle's
// lines each time, whichever token the boundary cuts.
TEST(InputOutput, TokensCutByTheInputBufferReadAsAnywhereElse) {
  const std::string cycles =
      "2\nLongerName -7 +12\nB -2147483648 0\n1\nQ 3 12x\n";
  const ProgramRun once = runProgram(cycles);
  const std::string count = text(COUNT_PROMPT);
  ASSERT_EQ(once.out.substr(once.out.size() - count.size()), count);
  const std::string cycleOut =
      once.out.substr(0, once.out.size() - count.size());
  constexpr size_t READ = 65532;
  std::string input;
  std::string out;
  std::string err;
  for (size_t cut = 0; cut <= cycles.size(); ++cut) {
    // Blank lines up to where this copy starts, `cut` bytes before the
    // boundary.
    const size_t start = READ * (cut + 1) - cut;
    input.append(start - input.size(), cut % 2 == 0 ? '\n' : ' ');
    input += cycles;
    out += cycleOut;
    err += once.err;
  }
  const std::string file = fileWith(input);
  const ProgramRun run = runProgram(std::vector<std::string>{file}, "");
  std::remove(file.c_str());
  EXPECT_EQ(run.out, out + count);
  EXPECT_EQ(run.err, err);
  EXPECT_EQ(run.exitStatus, 1);
}
