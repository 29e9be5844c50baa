// The program at a real terminal: a pseudo-terminal, a UTF-8 or a plain C
// locale, typed input and what the screen then shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#ifdef SCHED_FORKPTY_IN_UTIL_H
#include <util.h>
#else
#include <pty.h>
#endif

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "tests/cycle_runner.h"
#include "tests/dialogue_model.h"
#include "tests/program_runner.h"

namespace {

struct Terminal {
  pid_t child;
  int master;
  std::string screen;    // everything shown so far, line ends as "\n"
  bool edited;           // its lines are read through the line editor
  bool packets = false;  // read in packet mode (watchDrops)
  size_t drops = 0;      // times the program dropped what was typed ahead
};

bool hasLocale(const char* name) {
  locale_t l = newlocale(LC_CTYPE_MASK, name, nullptr);
  if (l == nullptr) return false;
  freelocale(l);
  return true;
}

// Whether the program reads the terminal through the line editor: built in,
// standard output on the terminal too, and a locale it can edit in (the C
// locale's lines are edited as UTF-8).
bool editsLines(const char* locale, int toFile) {
#ifdef SCHED_HAVE_LIBEDIT
  if (toFile == STDOUT_FILENO) return false;
  const std::string name = locale;
  if (name == "C" || name == "POSIX") return hasLocale("C.UTF-8");
  return hasLocale(locale);
#else
  (void)locale;
  (void)toFile;
  return false;
#endif
}

// With `toFile` set, that one of standard output and standard error goes to
// the file at `path` instead of the terminal. `option`, when given, is the
// program's one argument. With `peakReport`, the program is started by the
// launcher (tests/launcher.cpp), which writes its peak memory there.
Terminal startWithArguments(const char* locale,
                            const std::vector<std::string>& args,
                            int toFile = -1, const char* path = nullptr,
                            int peakReport = -1) {
  Terminal t{-1, -1, "", editsLines(locale, toFile)};
  // The file to run, then its arguments from the first.
  std::vector<const char*> argv;
#ifdef SCHED_LAUNCHER_BINARY
  if (peakReport >= 0) {
    argv = {SCHED_LAUNCHER_BINARY, SCHED_LAUNCHER_BINARY, SCHED_COMPARE_BINARY};
  }
#endif
  if (argv.empty()) argv = {SCHED_COMPARE_BINARY};
  argv.push_back("sched-compare");
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  t.child = forkpty(&t.master, nullptr, nullptr, nullptr);
  if (t.child == 0) {
    if (toFile >= 0) {
      const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(file, toFile);
      close(file);
    }
    unsetenv("LANG");
    unsetenv("LANGUAGE");
    setenv("LC_ALL", locale, 1);
    setenv("TERM", "dumb", 1);
    if (peakReport >= 0) dup2(peakReport, 3);
    execv(argv[0], const_cast<char* const*>(argv.data() + 1));
    _exit(127);
  }
  return t;
}

Terminal startAtTerminal(const char* locale, int toFile = -1,
                         const char* path = nullptr,
                         const char* option = nullptr, int peakReport = -1) {
  std::vector<std::string> args;
  if (option != nullptr) args.emplace_back(option);
  return startWithArguments(locale, args, toFile, path, peakReport);
}

size_t occurrences(const std::string& screen, const std::string& text) {
  size_t seen = 0;
  for (size_t at = screen.find(text); at != std::string::npos;
       at = screen.find(text, at + 1)) {
    ++seen;
  }
  return seen;
}

// Adds to the screen what the terminal shows within `ms` milliseconds, if
// anything; false once the terminal has closed.
bool readScreen(Terminal& t, int ms) {
  pollfd p{t.master, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  const ssize_t n = read(t.master, buf, sizeof buf);
  if (n <= 0) return false;
  ssize_t first = 0;
  if (t.packets) {
    // A packet's first byte says what it is: data, or news of the terminal.
    if (buf[0] != TIOCPKT_DATA) {
      if ((buf[0] & TIOCPKT_FLUSHREAD) != 0) ++t.drops;
      return true;
    }
    first = 1;
  }
  for (ssize_t i = first; i < n; ++i) {
    if (buf[i] != '\r') t.screen.push_back(buf[i]);
  }
  return true;
}

// From now on the terminal also says when the program drops what was typed
// ahead, which drops it for good: a test can wait for that rather than for
// a while. Before the program's first drop; false if the terminal cannot.
bool watchDrops(Terminal& t) {
  int on = 1;
  t.packets = ioctl(t.master, TIOCPKT, &on) == 0;
  return t.packets;
}

// How long the program may take to show what is awaited, or to end. Generous:
// a wait ends as soon as the awaited thing happens, and a loaded machine
// running sanitized builds side by side can take seconds to start one.
constexpr auto PATIENCE = std::chrono::seconds(30);

// Reads what the terminal shows until `done()` or PATIENCE has passed.
template <typename Done>
bool waitUntil(Terminal& t, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!readScreen(t, 100)) return false;
  }
}

// Reads what the terminal shows until `text` has appeared `times` times or
// PATIENCE has passed.
bool waitFor(Terminal& t, const std::string& text, size_t times = 1) {
  return waitUntil(t, [&] { return occurrences(t.screen, text) >= times; });
}

// Reads what the terminal shows for `ms` milliseconds more.
void settle(Terminal& t, int ms) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline && readScreen(t, 50)) {
  }
}

// Reads what the terminal shows until the program has closed it.
void readToTheEnd(Terminal& t) {
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (std::chrono::steady_clock::now() < deadline && readScreen(t, 100)) {
  }
}

// Waits until the file at `path` holds `text`; false if it never does.
bool fileBecomes(const std::string& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream f(path, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(f)),
                          std::istreambuf_iterator<char>());
    if (now == text) return true;
    usleep(20 * 1000);
  }
  return false;
}

// What is typed while the line editor is not reading goes through the
// terminal's own line editing first (Ctrl-V, Ctrl-D): typing waits, as a
// person does, until the program reads, which the editor's raw mode shows.
// Raw mode also lasts while the editor still takes the line typed before,
// and ends just after: a line typed then, by a test slowed at the wrong
// moment, reaches the terminal's own editing. So a line that follows another
// waits for the program's answer to it (its next prompt) first.
void awaitReading(Terminal& t) {
  if (!t.edited) return;
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (std::chrono::steady_clock::now() < deadline) {
    termios mode{};
    if (tcgetattr(t.master, &mode) == 0 && (mode.c_lflag & ICANON) == 0) return;
    // A program that has ended reads nothing more: no wait for it.
    if (!readScreen(t, 1)) return;
  }
}

void type(Terminal& t, const std::string& keys) {
  awaitReading(t);
  ASSERT_EQ(write(t.master, keys.data(), keys.size()),
            static_cast<ssize_t>(keys.size()));
}

// Keys typed faster than the program takes them, as a paste: written as the
// terminal takes them, what the program shows meanwhile read, so that
// neither side waits on the other.
void paste(Terminal& t, const std::string& keys) {
  awaitReading(t);
  const int flags = fcntl(t.master, F_GETFL);
  fcntl(t.master, F_SETFL, flags | O_NONBLOCK);
  for (size_t at = 0; at < keys.size();) {
    const ssize_t n = write(t.master, keys.data() + at,
                            std::min<size_t>(keys.size() - at, 1 << 16));
    if (n > 0) at += static_cast<size_t>(n);
    if (!readScreen(t, n > 0 ? 0 : 10)) break;
  }
  fcntl(t.master, F_SETFL, flags);
}

// Waits for the program to end; its exit status, or -1.
int finish(Terminal& t) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(t.child, &status, WNOHANG) == t.child) {
      close(t.master);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    usleep(100 * 1000);
  }
  kill(t.child, SIGKILL);
  waitpid(t.child, &status, 0);
  close(t.master);
  return -1;
}

std::string utf8(TextId id) { return std::string(FIXED_TEXTS[id].utf8) + "\n"; }

std::string gbk(TextId id) { return std::string(FIXED_TEXTS[id].gbk) + "\n"; }

std::string utf8Section(TextId header, const std::string& results) {
  std::string gbk = section(Discipline::fcfs, results);
  return utf8(header) + gbk.substr(gbk.find('\n') + 1);
}

constexpr char CTRL_D = 4;

// A UTF-8 locale that this C library has, or null; older macOS releases lack
// C.UTF-8.
const char* utf8Locale() {
  for (const char* name : {"C.UTF-8", "en_US.UTF-8"}) {
    if (locale_t l = newlocale(LC_CTYPE_MASK, name, nullptr)) {
      freelocale(l);
      return name;
    }
  }
  return nullptr;
}

class Utf8Terminal : public testing::Test {
 protected:
  void SetUp() override {
    if (UTF8 == nullptr) GTEST_SKIP() << "no UTF-8 locale on this machine";
  }
  const char* const UTF8 = utf8Locale();
};

}  // namespace

TEST_F(Utf8Terminal, TypicalCycleReadsAsChineseInAUtf8Locale) {
  Terminal t = startAtTerminal(UTF8);
  ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
  type(t, "5\n");
  ASSERT_TRUE(waitFor(t, utf8(LIST_PROMPT))) << t.screen;
  type(t, "A 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n");
  ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT), 2)) << t.screen;
  const std::string report =
      utf8Section(MLFQ_HEADER,
                  "A (0,3), E (8,15), B (2,18), C (4,19), D (6,21)") +
      utf8Section(SJF_HEADER,
                  "A (0,3), B (2,9), E (8,11), C (4,15), D (6,20)") +
      utf8Section(FCFS_HEADER,
                  "A (0,3), B (2,9), C (4,13), D (6,18), E (8,20)") +
      utf8Section(RR_HEADER,
                  "A (0,4), E (8,15), C (4,17), B (2,19), D (6,20)") +
      utf8Section(FRR_HEADER,
                  "A (0,3), C (4,15), E (8,16), B (2,18), D (6,20)");
  // The typed lines are echoed in between; the report itself is one block.
  EXPECT_NE(t.screen.find("E 8 2\n" + report + utf8(COUNT_PROMPT)),
            std::string::npos)
      << t.screen;
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 0);
}

// The locale's codeset decides: UTF-8 for UTF-8 and for none chosen (the C
// locale), GBK for the GBK family and for any other named codeset. A locale
// this machine lacks is known by the codeset its name spells out.
TEST(Terminal, EncodingFollowsTheCodesetOfTheLocale) {
  struct Case {
    const char* name;
    const char* locale;
    bool utf8;
  } const cases[] = {
      {"no locale chosen", "C", true},
      {"POSIX", "POSIX", true},
      {"a UTF-8 locale missing here", "xx_XX.UTF-8", true},
      {"a GBK locale missing here", "xx_XX.GBK", false},
      {"GB18030", "xx_XX.gb18030", false},
      {"EUC-CN", "xx_XX.eucCN", false},
      {"another named codeset", "xx_XX.ISO-8859-1", false},
  };
  for (const Case& c : cases) {
    Terminal t = startAtTerminal(c.locale);
    const FixedText& prompt = FIXED_TEXTS[COUNT_PROMPT];
    EXPECT_TRUE(
        waitFor(t, std::string(c.utf8 ? prompt.utf8 : prompt.gbk) + "\n"))
        << c.name << ": " << t.screen;
    type(t, std::string(1, CTRL_D));
    EXPECT_EQ(finish(t), 0) << c.name;
  }
}

// A real GBK locale, as .ci/run makes one with localedef: the screen's bytes
// are GBK.
TEST(Terminal, AGbkLocaleGetsGbk) {
  locale_t gbkLocale = newlocale(LC_CTYPE_MASK, "zh_CN.GBK", nullptr);
  if (gbkLocale == nullptr)
    GTEST_SKIP() << "no zh_CN.GBK locale on this machine";
  freelocale(gbkLocale);
  Terminal t = startAtTerminal("zh_CN.GBK");
  ASSERT_TRUE(waitFor(t, gbk(COUNT_PROMPT))) << t.screen;
  type(t, "1\nX 5 2\n");
  EXPECT_TRUE(waitFor(t, gbk(FRR_HEADER) + "X (5,7)\n")) << t.screen;
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 0);
}

TEST_F(Utf8Terminal, Utf8LocaleLeavesTokensAndNumbersAlone) {
  // A no-break space and a byte that Latin-1 calls white space are part of a
  // name in any locale; numbers keep plain ASCII digits and the minus sign.
  // The line editor works in characters of the locale and drops a byte that
  // is none, and control characters: there the second is the em space,
  // which Unicode calls white space.
#ifdef SCHED_HAVE_LIBEDIT
  const std::string name = "A\xc2\xa0\xe2\x80\x83";
#else
  const std::string name = "A\xc2\xa0\x85";
#endif
  Terminal t = startAtTerminal(UTF8);
  ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
  type(t, "1\n" + name + " -1234567 2\n");
  ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT), 2)) << t.screen;
  EXPECT_NE(t.screen.find(utf8(FRR_HEADER) + name + " (-1234567,-1234565)\n"),
            std::string::npos)
      << t.screen;
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 0);
}

namespace {

std::string slurpAndRemove(const std::string& path) {
  const std::string text = slurp(path);
  std::remove(path.c_str());
  return text;
}

// The error line for a count of 0.
std::string zeroCountError(bool utf8) {
  return (utf8 ? utf8Message(COUNT_OUT_OF_RANGE, {"0"})
               : gbkMessage(COUNT_OUT_OF_RANGE, {"0"})) +
         "\n";
}

}  // namespace

// Each stream's encoding is decided by what that stream is: a terminal in a
// UTF-8 locale gets UTF-8 while a file beside it gets GBK.
TEST_F(Utf8Terminal, EachStreamGetsTheEncodingOfWhatItIs) {
  const std::string path = tempPath("tty");
  {
    Terminal t = startAtTerminal(UTF8, STDERR_FILENO, path.c_str());
    ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
    type(t, "0\n");
    ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT), 2)) << t.screen;
    type(t, std::string(1, CTRL_D));
    EXPECT_EQ(finish(t), 1);  // a count was refused
    EXPECT_EQ(slurpAndRemove(path), zeroCountError(false)) << "error to file";
  }
  {
    Terminal t = startAtTerminal(UTF8, STDOUT_FILENO, path.c_str());
    type(t, "0\n");
    ASSERT_TRUE(waitFor(t, zeroCountError(true))) << t.screen;
    // The prompt goes to the file; until it is there, what is typed would
    // be dropped with the rest of the refused line's typed-ahead input.
    const std::string prompts = gbk(COUNT_PROMPT) + gbk(COUNT_PROMPT);
    ASSERT_TRUE(fileBecomes(path, prompts)) << "output to file";
    type(t, std::string(1, CTRL_D));
    EXPECT_EQ(finish(t), 1);
    EXPECT_EQ(slurpAndRemove(path), prompts) << "output to file";
  }
}

namespace {

// The prompt that asks for the list again from process k.
std::string continueFrom(int k, bool withPriority = false) {
  return utf8Message(withPriority ? CONTINUE_LIST_PRIORITY : CONTINUE_LIST,
                     {std::to_string(k)}) +
         "\n";
}

std::string badServiceLine(int k, const std::string& shown) {
  return utf8Message(SERVICE_NOT_AN_INTEGER, {std::to_string(k), shown}) + "\n";
}

}  // namespace

namespace {

// The screen without the echo of Ctrl-D: "^D" and, from the terminal's own
// line editing, the two backspaces back over it.
std::string withoutEchoedCtrlD(std::string screen) {
  for (const std::string echo : {"^D\b\b", "^D"}) {
    for (size_t at; (at = screen.find(echo)) != std::string::npos;) {
      screen.erase(at, echo.size());
    }
  }
  return screen;
}

}  // namespace

// Ctrl-D at any prompt ends the program on a line of its own: after the
// echo of ^D a line feed, so that the shell's prompt is not glued to it, and
// what the program says about the end comes on the next line.
TEST_F(Utf8Terminal, CtrlDEndsTheLineAtEveryPrompt) {
  const std::string cutShort = utf8Message(LIST_CUT_SHORT, {"1"}) + "\n";
  struct Case {
    const char* name;
    std::string keys;    // typed before the prompt
    std::string prompt;  // then awaited, the last
    std::string after;   // what the screen shows after it and Ctrl-D
    int status;
  } const cases[] = {
      {"the count", "", utf8(COUNT_PROMPT), "\n", 0},
      {"the list", "1\n", utf8(LIST_PROMPT), "\n" + cutShort, 1},
      {"the rest of a list after a typo", "2\nA 0 3 B x\n", continueFrom(2),
       "\n" + cutShort, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal t = startAtTerminal(UTF8);
    ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
    if (!c.keys.empty()) type(t, c.keys);
    ASSERT_TRUE(waitFor(t, c.prompt)) << t.screen;
    type(t, std::string(1, CTRL_D));
    readToTheEnd(t);
    EXPECT_EQ(finish(t), c.status);
    const std::string screen = withoutEchoedCtrlD(t.screen);
    const size_t prompt = screen.rfind(c.prompt);
    ASSERT_NE(prompt, std::string::npos) << screen;
    EXPECT_EQ(screen.substr(prompt + c.prompt.size()), c.after) << screen;
  }
}

// Into a file the report gets no line feed for the Ctrl-D typed at the
// terminal: the report's bytes are its own.
TEST_F(Utf8Terminal, CtrlDPutsNoLineFeedIntoAFile) {
  const std::string path = tempPath("ctrl-d");
  Terminal t = startAtTerminal(UTF8, STDOUT_FILENO, path.c_str());
  ASSERT_TRUE(fileBecomes(path, gbk(COUNT_PROMPT))) << "output to file";
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 0);
  EXPECT_EQ(slurpAndRemove(path), gbk(COUNT_PROMPT));
}

// Pasted lines reach the program one line per read; after a mistake the rest
// of the paste is dropped, not read as processes.
TEST_F(Utf8Terminal, APastedMistakeGivesOneErrorAndACleanPrompt) {
  Terminal t = startAtTerminal(UTF8);
  ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
  type(t, "5\nA 0 3\nB 2 six\nC 4 4\nD 6 5\nE 8 2\n");
  ASSERT_TRUE(waitFor(t, badServiceLine(2, "six"))) << t.screen;
  ASSERT_TRUE(waitFor(t, continueFrom(2))) << t.screen;
  settle(t, 500);
  EXPECT_EQ(occurrences(t.screen, "”，请重新输入。"), 1u) << t.screen;
  EXPECT_EQ(occurrences(t.screen, continueFrom(2)), 1u) << t.screen;
  type(t, "B 2 6\nC 4 4\nD 6 5\nE 8 2\n");
  EXPECT_TRUE(waitFor(
      t,
      utf8(FRR_HEADER) + "A (0,3)\nC (4,15)\nE (8,16)\nB (2,18)\nD (6,20)\n"))
      << t.screen;
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 1);
}

// At a terminal a refused process costs that process alone: the ones before
// it are kept, and the list is asked for again from it. What needs the whole
// list (a negative service, the time bound) and a refused count ask as
// before; a list the input ends in counts what the whole cycle lacks.
TEST_F(Utf8Terminal, ATypoCostsOneProcess) {
  const std::string listPrompt = utf8(LIST_PROMPT);
  const auto cutShort = [](int n) {
    return utf8Message(LIST_CUT_SHORT, {std::to_string(n)}) + "\n";
  };
  struct Step {
    std::string keys;
    std::string awaited;  // what the screen then shows
  };
  struct Case {
    const char* name;
    const char* option;
    std::vector<Step> steps;
    int status;
  } const cases[] = {
      {"a service refused, the rest of its line dropped",
       "-dfcfs",
       {{"3\n", listPrompt},
        {"A 0 3 B 2 x C 4 4\n", badServiceLine(2, "x") + continueFrom(2)},
        {"B 2 6 C 4 4\n", utf8(FCFS_HEADER) + "A (0,3)\nB (2,9)\nC (4,13)\n"},
        {std::string(1, CTRL_D), ""}},
       1},
      {"two typos in one list",
       "-dfcfs",
       {{"3\nA 0 3\n", listPrompt},
        {"B x\n", continueFrom(2)},
        {"B 2 6\nC 4 y\n", continueFrom(3)},
        {"C 4 4\n", utf8(FCFS_HEADER) + "A (0,3)\nB (2,9)\nC (4,13)\n"},
        {std::string(1, CTRL_D), ""}},
       1},
      {"an arrival out of range, with the hint",
       "-dfcfs",
       {{"2\nP1 0 7 3 P2 2 4 1\n",
         utf8Message(ARRIVAL_NOT_AN_INTEGER, {"2", "P2"}) +
             utf8Message(NAME_IS_A_NUMBER, {"3"}) + "\n" + continueFrom(2)},
        {"P2 2 4\n", utf8(FCFS_HEADER) + "P1 (0,7)\nP2 (2,11)\n"},
        {std::string(1, CTRL_D), ""}},
       1},
      {"a priority refused",
       "-dprio",
       {{"2\nA 0 3 1\nB 1 1 high\n",
         utf8Message(PRIORITY_NOT_AN_INTEGER, {"2", "high"}) + "\n" +
             continueFrom(2, true)},
        {"B 1 1 0\n", utf8(PRIORITY_HEADER) + "A (0,3)\nB (1,4)\n"},
        {std::string(1, CTRL_D), ""}},
       1},
      {"the input ends after a re-ask: the whole cycle counts",
       nullptr,
       {{"4\nA 0 3\nB 1 x\n", continueFrom(2)},
        {"B 1 1\n" + std::string(1, CTRL_D), cutShort(2)}},
       1},
      {"a negative service asks the whole cycle again",
       nullptr,
       {{"2\nA 0 3\nB 1 -1\n", utf8Message(NEGATIVE_SERVICE, {"2", "B", "-1"}) +
                                   "\n" + utf8(COUNT_PROMPT)},
        {std::string(1, CTRL_D), ""}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal t = startAtTerminal(UTF8, -1, nullptr, c.option);
    ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
    for (const Step& step : c.steps) {
      if (!step.keys.empty()) type(t, step.keys);
      if (!step.awaited.empty()) {
        ASSERT_TRUE(waitFor(t, step.awaited)) << t.screen;
      }
    }
    EXPECT_EQ(finish(t), c.status);
  }
}

// --quiet at a terminal asks nothing, not even for the rest of a list after a
// typo, and puts each cycle's problem before its sections.
TEST_F(Utf8Terminal, QuietAsksNothing) {
  Terminal t = startAtTerminal(UTF8, -1, nullptr, "--quiet");
  ASSERT_TRUE(watchDrops(t));
  type(t, "2\nA 0 3 B 1 x\n");
  ASSERT_TRUE(waitFor(t, badServiceLine(2, "x"))) << t.screen;
  // What was typed ahead of the error line goes with it, after the line.
  ASSERT_TRUE(waitUntil(t, [&] { return t.drops > 0; })) << t.screen;
  type(t, "B 1 1\n");
  ASSERT_TRUE(waitFor(t,
                      "题目（第1题）：\n进程  到达  服务\nA        0     3\n"
                      "B        1     1\n" +
                          utf8(MLFQ_HEADER)))
      << t.screen;
  settle(t, 300);
  EXPECT_EQ(t.screen.find("请输入"), std::string::npos) << t.screen;
  EXPECT_EQ(t.screen.find("请从第"), std::string::npos) << t.screen;
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 1);
}

// What a message shows of the input reaches the terminal as text: a control
// byte typed (after Ctrl-V, which makes the next key a byte of the line) is
// written out, and a long token is cut on a character of the terminal's
// encoding.
TEST_F(Utf8Terminal, NoControlByteTypedIsEchoedBack) {
  const std::string x31(31, 'x');
  // The refusal of a discipline up to the list of those there are ("@").
  const std::string unknownName =
      utf8Message(UNKNOWN_DISCIPLINE, {"\\x1B[2J", "@"});
  struct Case {
    const char* name;
    const char* locale;
    const char* option;
    std::string count;  // typed at the count prompt, if anything
    std::string list;   // then at the list prompt, if anything
    std::string message;
  } const cases[] = {
      {"an escape sequence in a service", UTF8, nullptr, "1\n",
       "A 0 9\x16\x1b[2J\n", badServiceLine(1, "9\\x1B[2J")},
      {"a bell in a count", UTF8, nullptr, "\x16\x07\n", "",
       utf8Message(COUNT_NOT_AN_INTEGER, {"\\x07"}) + "\n"},
      {"UTF-8: a character across the cut", UTF8, nullptr, "1\n",
       "A 0 " + x31 + "\xe4\xb8\xad\n",
       badServiceLine(1, x31 + FIXED_TEXTS[ELLIPSIS].utf8)},
      {"an option's value", UTF8, "-dfcfs,\x1b[2J", "", "",
       unknownName.substr(0, unknownName.find('@'))},
      {"a file operand", UTF8, "no\x1b]0;such", "", "",
       utf8Message(INPUT_FILE_UNREADABLE, {"no\\x1B]0;such", ""})},
      {"GBK: a pair across the cut", "zh_CN.GBK", nullptr, "1\n",
       "A 0 " + x31 + "\xd6\xd0\n",
       gbkMessage(SERVICE_NOT_AN_INTEGER,
                  {"1", x31 + FIXED_TEXTS[ELLIPSIS].gbk}) +
           "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool gbkLocale = c.locale != UTF8;
    if (gbkLocale) {
      locale_t l = newlocale(LC_CTYPE_MASK, c.locale, nullptr);
      if (l == nullptr) continue;  // AGbkLocaleGetsGbk says it is missing
      freelocale(l);
    }
    const auto prompt = [gbkLocale](TextId id) {
      return gbkLocale ? gbk(id) : utf8(id);
    };
    Terminal t = startAtTerminal(c.locale, -1, nullptr, c.option);
    if (!c.count.empty()) {
      ASSERT_TRUE(waitFor(t, prompt(COUNT_PROMPT))) << t.screen;
      type(t, c.count);
    }
    if (!c.list.empty()) {
      ASSERT_TRUE(waitFor(t, prompt(LIST_PROMPT))) << t.screen;
      type(t, c.list);
    }
    ASSERT_TRUE(waitFor(t, c.message)) << t.screen;
    EXPECT_EQ(t.screen.find('\x07'), std::string::npos) << t.screen;
    // Only the editor's own moves of the cursor, if any, start with ESC.
    if (!c.list.empty()) {
      const size_t messageAt = t.screen.find(c.message);
      EXPECT_EQ(t.screen.find('\x1b', messageAt), std::string::npos)
          << t.screen;
    }
    type(t, std::string(1, CTRL_D));
    finish(t);
  }
}

TEST_F(Utf8Terminal, TheTimelineReadsAsChinese) {
  Terminal t = startAtTerminal(UTF8, -1, nullptr, "-t");
  ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
  type(t, "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n");
  ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT), 2)) << t.screen;
  const std::string header = utf8Message(TIMELINE_HEADER, {"1"}) + "\n";
  EXPECT_EQ(occurrences(t.screen, header), 5u) << t.screen;
  EXPECT_NE(t.screen.find(utf8(MLFQ_HEADER) + "A (0,3)\n"), std::string::npos);
  EXPECT_NE(t.screen.find(header + "|###                  | A\n"),
            std::string::npos)
      << t.screen;
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 0);
}

TEST_F(Utf8Terminal, AnExplicitEncodingWins) {
  Terminal t = startAtTerminal(UTF8, -1, nullptr, "--encoding=gbk");
  ASSERT_TRUE(waitFor(t, gbk(COUNT_PROMPT))) << t.screen;
  type(t, "0\n");
  EXPECT_TRUE(waitFor(t, zeroCountError(false))) << t.screen;
  ASSERT_TRUE(waitFor(t, gbk(COUNT_PROMPT), 2)) << t.screen;
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 1);
}

// Ctrl-D after text typed in mid-line sends that text without a line feed,
// and a second Ctrl-D ends the input: the message starts on a line of its
// own, not after what was typed, one line feed after it either way.
// So the terminal's own line editing has it; the line editor's Ctrl-D
// deletes in mid-line instead (EditedLinesAreReadAsEdited).
TEST_F(Utf8Terminal, TheEndInMidLineIsSaidOnALineOfItsOwn) {
#ifdef SCHED_HAVE_LIBEDIT
  GTEST_SKIP() << "the line editor's Ctrl-D deletes in mid-line";
#endif
  const std::string cutShort = utf8Message(LIST_CUT_SHORT, {"1"}) + "\n";
  struct Case {
    const char* name;
    std::string keys;
    std::string typed;  // the last text typed before the message
  } const cases[] = {
      {"in mid-line", std::string("X 5") + CTRL_D + CTRL_D, "X 5"},
      {"at the start of a line", std::string("X 5\n") + CTRL_D, "X 5\n"},
  };
  for (const Case& c : cases) {
    Terminal t = startAtTerminal(UTF8);
    ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
    type(t, "1\n");
    ASSERT_TRUE(waitFor(t, utf8(LIST_PROMPT))) << t.screen;
    type(t, c.keys);
    ASSERT_TRUE(waitFor(t, cutShort)) << c.name << ": " << t.screen;
    EXPECT_EQ(finish(t), 1) << c.name;
    // Between what was typed and the message: at most the terminal's echo
    // of ^D, then exactly one line feed where the line was open.
    const size_t typed = t.screen.rfind(c.typed);
    ASSERT_NE(typed, std::string::npos) << c.name << ": " << t.screen;
    const std::string between = withoutEchoedCtrlD(
        t.screen.substr(typed + c.typed.size(),
                        t.screen.find(cutShort) - typed - c.typed.size()));
    EXPECT_EQ(between, "\n") << c.name;
  }
}

// The line editor: the keys a shell has, and the lines typed in this run to
// recall, in the terminal's encoding; what the program reads is the line as
// edited.
TEST(Terminal, EditedLinesAreReadAsEdited) {
#ifndef SCHED_HAVE_LIBEDIT
  GTEST_SKIP() << "built without libedit: the terminal edits its own lines";
#endif
  const std::string left = "\x1b[D";
  const std::string right = "\x1b[C";
  const std::string up = "\x1b[A";
  const std::string home = "\x1b[H";
  const std::string end = "\x1b[F";
  const char* const utf8 = utf8Locale();
  struct Case {
    const char* name;
    const char* locale;
    std::vector<std::string> lines;  // each typed once the program reads
    std::string report;              // the section of the cycle
  } const cases[] = {
      {"the left arrow",
       utf8,
       {"1\r", "B 0 2" + left + left + left + left + "A\r"},
       "BA (0,2)\n"},
      {"Home, then Ctrl-D deletes under the cursor",
       utf8,
       {"1\r", "XY 5 2" + home + "\x04\r"},
       "Y (5,7)\n"},
      {"Ctrl-A and Ctrl-K", utf8, {"1\r", "junk\x01\x0bQ 1 1\r"}, "Q (1,2)\n"},
      {"Ctrl-U kills back to the start",
       utf8,
       {"1\r", "abc 5 6\x15Z 5 6\r"},
       "Z (5,11)\n"},
      {"Ctrl-W kills the word before the cursor",
       utf8,
       {"1\r",
        "Z 5 99\x17"
        "6\r"},
       "Z (5,11)\n"},
      {"Ctrl-E after the right arrow",
       utf8,
       {"1\r", "P 1 1" + home + right + "\x05" + "0\r"},
       "P (1,11)\n"},
      {"the up arrow recalls a line of this run",
       utf8,
       {"1\r", "P 1 1\r", "1\r",
        up + up + end +
            "\x7f"
            "2\r"},
       "P (1,3)\n"},
      {"a UTF-8 character inserted before another",
       utf8,
       {"1\r", "\xe7\xa8\x8b 0 3" + home + "\xe8\xbf\x9b\r"},
       "\xe8\xbf\x9b\xe7\xa8\x8b (0,3)\n"},
      {"a GBK character inserted before another",
       "zh_CN.GBK",
       {"1\r", "\xb3\xcc 0 3" + home + "\xbd\xf8\r"},
       "\xbd\xf8\xb3\xcc (0,3)\n"},
      {"the left arrow over a GBK character",
       "zh_CN.GBK",
       {"1\r", "\xbd\xf8\xb3\xcc 0 3" + home + right + right + "X\r"},
       "\xbd\xf8\xb3\xccX (0,3)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.locale == nullptr || !hasLocale(c.locale)) continue;
    const bool gbkLocale = std::string(c.locale) == "zh_CN.GBK";
    Terminal t = startAtTerminal(c.locale, -1, nullptr, "-dfcfs");
    const auto shown = [gbkLocale](TextId id) {
      const FixedText& text = FIXED_TEXTS[id];
      return std::string(gbkLocale ? text.gbk : text.utf8) + "\n";
    };
    // Each line is typed at its prompt, the count's and the list's in turn.
    for (size_t i = 0; i < c.lines.size(); ++i) {
      ASSERT_TRUE(
          waitFor(t, shown(i % 2 == 0 ? COUNT_PROMPT : LIST_PROMPT), i / 2 + 1))
          << t.screen;
      type(t, c.lines[i]);
    }
    EXPECT_TRUE(waitFor(t, shown(FCFS_HEADER) + c.report)) << t.screen;
    type(t, std::string(1, CTRL_D));
    EXPECT_EQ(finish(t), 0);
  }
}

// After a refusal the up arrow recalls the refused line from the process
// asked for again, which is what is to be typed again.
TEST_F(Utf8Terminal, TheUpArrowAfterARefusalRecallsTheRestOfTheLine) {
#ifndef SCHED_HAVE_LIBEDIT
  GTEST_SKIP() << "built without libedit: the terminal edits its own lines";
#endif
  Terminal t = startAtTerminal(UTF8, -1, nullptr, "-dfcfs");
  type(t, "2\r");
  ASSERT_TRUE(waitFor(t, utf8(LIST_PROMPT))) << t.screen;
  type(t, "A 0 3 B x 1\r");
  ASSERT_TRUE(waitFor(t, continueFrom(2))) << t.screen;
  // Up, then to the start, past "B ", and the x deleted for a 2.
  type(t,
       "\x1b[A\x01\x1b[C\x1b[C\x04"
       "2\r");
  EXPECT_TRUE(waitFor(t, utf8(FCFS_HEADER) + "A (0,3)\nB (2,4)\n")) << t.screen;
  type(t, std::string(1, CTRL_D));
  EXPECT_EQ(finish(t), 1);
}

namespace {

constexpr size_t MIB = size_t{1} << 20;

}  // namespace

// The line editor takes a line of at most 1 MiB: a longer one is refused at
// Enter, said, and its prompt comes again; the keys past the bound go into
// no line, so that a paste three times as long costs no more memory than
// one just past it.
TEST_F(Utf8Terminal, TheLineEditorRefusesALineOverItsBound) {
#ifndef SCHED_HAVE_LIBEDIT
  GTEST_SKIP() << "built without libedit: the terminal bounds its own lines";
#endif
#ifndef SCHED_LAUNCHER_BINARY
  GTEST_SKIP() << "no launcher to read the program's memory";
#endif
  // Memory that AddressSanitizer holds back after a free would look like
  // growth; the program's own use is what counts here.
  setenv("ASAN_OPTIONS", "quarantine_size_mb=0", 1);
  struct Case {
    const char* name;
    size_t keys;  // the line's, before Enter
    long peakKiB = 0;
  } cases[] = {{"just past the bound", MIB + 1}, {"three times as long", 3 * MIB}};
  const std::string refused = utf8(LINE_TOO_LONG) + utf8(LIST_PROMPT);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    Terminal t = startAtTerminal(UTF8, -1, nullptr, "-dfcfs", report[1]);
    close(report[1]);
    ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
    type(t, "1\r");
    ASSERT_TRUE(waitFor(t, utf8(LIST_PROMPT))) << t.screen;
    paste(t, std::string(c.keys - 4, 'A') + " 0 3\r");
    ASSERT_TRUE(waitFor(t, refused)) << t.screen.substr(t.screen.size() - 200);
    // Nothing of it was read: the next line is the list.
    type(t, "B 0 3\r");
    EXPECT_TRUE(waitFor(t, utf8(FCFS_HEADER) + "B (0,3)\n"))
        << t.screen.substr(t.screen.size() - 200);
    type(t, std::string(1, CTRL_D));
    readToTheEnd(t);
    EXPECT_EQ(finish(t), 1);  // a line was refused
    EXPECT_EQ(read(report[0], &c.peakKiB, sizeof c.peakKiB),
              static_cast<ssize_t>(sizeof c.peakKiB));
    close(report[0]);
  }
  EXPECT_LE(cases[1].peakKiB, cases[0].peakKiB + 4 * 1024)
      << cases[0].peakKiB << " KiB, then " << cases[1].peakKiB << " KiB";
}

// The lines to recall are the last 100 typed, each of at most 64 KiB: a
// longer one is read but not kept.
TEST_F(Utf8Terminal, TheLineEditorRecallsAtMost100LinesOf64KiB) {
#ifndef SCHED_HAVE_LIBEDIT
  GTEST_SKIP() << "built without libedit: the terminal keeps no lines";
#endif
  const auto refusedCount = [](const std::string& shown) {
    return utf8Message(COUNT_NOT_AN_INTEGER, {shown}) + "\n" +
           utf8(COUNT_PROMPT);
  };
  const std::string up = "\x1b[A";
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // typed at the count prompt, refused
    std::string ups;                 // then recalled, and Enter
    std::string recalled;            // the line that is then refused again
  } cases[] = {
      {"a line past 64 KiB is not kept",
       {"c0", std::string(64 * 1024 + 1, 'x')},
       up,
       "c0"},
      {"a line of 64 KiB is", {"c0", std::string(64 * 1024, 'x')}, up, ""},
      {"the last 100 lines are kept", {}, "", "c2"},
  };
  for (int k = 1; k <= 101; ++k) {
    cases[2].lines.push_back("c" + std::to_string(k));
    cases[2].ups += up;
  }
  cases[1].recalled = cases[1].lines[1];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal t = startAtTerminal(UTF8);
    ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT))) << t.screen;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      paste(t, c.lines[i] + "\r");
      ASSERT_TRUE(waitFor(t, utf8(COUNT_PROMPT), i + 2))
          << t.screen.substr(t.screen.size() - 200);
    }
    const std::string shown =
        c.recalled.size() > 32
            ? c.recalled.substr(0, 32) + FIXED_TEXTS[ELLIPSIS].utf8
            : c.recalled;
    const size_t before = occurrences(t.screen, refusedCount(shown));
    type(t, c.ups + "\r");
    EXPECT_TRUE(waitFor(t, refusedCount(shown), before + 1))
        << t.screen.substr(t.screen.size() - 300);
    type(t, std::string(1, CTRL_D));
    finish(t);
  }
}

namespace {

// Names that would set the terminal's title (an OSC sequence ended by BEL)
// and open a control sequence (the C1 control U+009B), in a cycle and in an
// answer file that answers it.
const std::string OSC_NAME = "X\x1b]2;PWNED\x07";
const std::string C1_NAME = "Y\xc2\x9bZ";
const std::string HOSTILE_CYCLE =
    "2\n" + OSC_NAME + " 0 3\n" + C1_NAME + " 1 2\n";
const std::string HOSTILE_ANSWERS =
    "先来先服务\n" + OSC_NAME + " 4\n" + C1_NAME + " 5\n";

// Each face of the report that shows names, with those names.
struct Face {
  const char* name;
  std::vector<std::string> args;  // the input and answer files after them
  std::string atTerminal;  // how the OSC name shows at a UTF-8 terminal
  std::string piped;       // and in a pipe, where the text keeps its bytes
};

std::vector<Face> faces() {
  const std::string osc = "X\\x1B]2;PWNED\\x07";
  return {
      {"the report", {"-dfcfs"}, osc + " (0,3)\n", OSC_NAME + " (0,3)\n"},
      {"the statistics", {"-s", "-dfcfs"}, osc + "     0", OSC_NAME + "     0"},
      {"the timeline", {"-t", "-dfcfs"}, "| " + osc + "\n",
       "| " + OSC_NAME + "\n"},
      {"the trace", {"-x", "-dfcfs"}, osc + " 运行 3", osc + " 运行 3"},
      {"every discipline without priorities",
       {"-d", "mlfq,sjf,fcfs,rr,frr,rrq,srtf,hrrn", "-s", "-t", "-x"},
       osc + " (0,3)\n", OSC_NAME + " (0,3)\n"},
      {"--quiet", {"--quiet", "-s", "-dfcfs"}, osc + "     0",
       OSC_NAME + "     0"},
      {"CSV", {"-f", "csv", "-dfcfs"}, "," + osc + ",0,3,", "," + OSC_NAME + ",0,3,"},
      {"Markdown", {"-f", "markdown", "-s", "-t", "-x", "-dfcfs"},
       "| " + osc + "\n", "| " + osc + "\n"},
      {"JSON", {"-j", "-dfcfs"}, "\"X\\u001b]2;PWNED\\u0007\"",
       "\"X\\u001b]2;PWNED\\u0007\""},
      {"the marking", {"-dfcfs", "--check=ANSWERS"}, "  " + osc + " 应在 3",
       "  " + osc + " 应在 3"},
  };
}

// The arguments of a face, the files' paths in place.
std::vector<std::string> faceArguments(const Face& face,
                                       const std::string& input,
                                       const std::string& answers) {
  std::vector<std::string> args;
  for (const std::string& arg : face.args) {
    args.push_back(arg == "--check=ANSWERS" ? "--check=" + answers : arg);
  }
  args.push_back(input);
  return args;
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// At a terminal no byte from the input reaches it raw, in any face of the
// report: each control (C0, DEL, C1) is shown as its \xHH, and the tables
// stay aligned on what is shown.
TEST_F(Utf8Terminal, NoNameReachesTheTerminalRaw) {
  const std::string input = tempPath("hostile-cycle");
  const std::string answers = tempPath("hostile-answers");
  writeBytes(input, HOSTILE_CYCLE);
  writeBytes(answers, HOSTILE_ANSWERS);
  for (const Face& face : faces()) {
    SCOPED_TRACE(face.name);
    Terminal t =
        startWithArguments(UTF8, faceArguments(face, input, answers));
    readToTheEnd(t);
    finish(t);
    EXPECT_NE(t.screen.find(face.atTerminal), std::string::npos) << t.screen;
    EXPECT_EQ(t.screen.find_first_of("\x1b\x07"), std::string::npos)
        << t.screen;
    EXPECT_EQ(t.screen.find("\xc2\x9b"), std::string::npos) << t.screen;
  }
  // The statistics' columns line up on the names as shown.
  Terminal t = startWithArguments(UTF8, {"-s", "-dfcfs", input});
  readToTheEnd(t);
  finish(t);
  EXPECT_NE(t.screen.find("X\\x1B]2;PWNED\\x07     0     3"), std::string::npos)
      << t.screen;
  EXPECT_NE(t.screen.find("Y\\xC2\\x9BZ            1     2"), std::string::npos)
      << t.screen;
  std::remove(input.c_str());
  std::remove(answers.c_str());
}

// Through a pipe the report's bytes are its own: the text and CSV keep a
// name's bytes, JSON and Markdown escape its controls as they always do.
TEST(Terminal, ThroughAPipeTheNamesKeepTheirBytes) {
  const std::string input = tempPath("hostile-cycle");
  const std::string answers = tempPath("hostile-answers");
  writeBytes(input, HOSTILE_CYCLE);
  writeBytes(answers, HOSTILE_ANSWERS);
  for (const Face& face : faces()) {
    SCOPED_TRACE(face.name);
    std::vector<std::string> args = faceArguments(face, input, answers);
    args.insert(args.begin(), {"-e", "utf-8"});
    const ProgramRun run = runProgram(args, "");
    EXPECT_NE(run.out.find(face.piped), std::string::npos) << run.out;
  }
  std::remove(input.c_str());
  std::remove(answers.c_str());
}
