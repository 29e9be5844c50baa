// The built program's command line: the option blocks for the typical cycle,
// byte for byte, worked out by hand from each discipline's rules; the
// sections and slices chosen by name and number, and the worked examples;
// help, version, encodings and everything it refuses.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/help.h"
#include "core/fixed_texts.h"
#include "sched/disciplines.h"
#include "tests/cycle_runner.h"
#include "tests/dialogue_model.h"
#include "tests/program_runner.h"

namespace {

// The input is a count followed by a name, arrival and service for each process. The services add
// up to 3 + 6 + 4 + 5 + 2 = 20, so a discipline that never idles ends at 20, while the multilevel
// queue, which loses one unit, ends at 21. There is just one cycle, so the program asks for a
// count again, meets the end of the input and exits with status 0.
const std::string TYPICAL = "5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n";

// Runs each unit by hand. MLFQ: A 0-1 (level 1), 1-3 (level 2, done); the
// idle unit takes the clock to 4; B 4-5, C 5-6, D 6-7 (level 1), B 7-9
// (level 2), E 9-10 (level 1), C 10-12, D 12-14, E 14-15 (level 2, done),
// B 15-18, C 18-19, D 19-21 (level 3, done). SJF: A, B, E, C, D back to back
// from 0. FCFS: A, B, C, D, E. Traditional round robin, sweep by sweep:
// A0 | A1 B2 | A3 B4 C5 D6 | B7 C8 D9 E10 | B11 C12 D13 E14 | B15 C16 D17 |
// B18 D19. Feedback round robin: A0 A1 A2 B3 B4 C5 B6 C7 D8 B9 C10 E11 D12
// B13 C14 E15 D16 B17 D18 D19.
const char* const TYPICAL_UTF8_ST =
    "请输入进程的个数：\n"
    "请输入进程名以及进程的到达时间和服务时间：\n"
    "多级反馈队列：\n"
    "A (0,3)\nE (8,15)\nB (2,18)\nC (4,19)\nD (6,21)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成   周转  带权周转  等待  响应\n"
    "A        0     3     0     3      3      1.00     0     0\n"
    "E        8     2     9    15      7      3.50     5     1\n"
    "B        2     6     4    18     16      2.67    10     2\n"
    "C        4     4     5    19     15      3.75    11     1\n"
    "D        6     5     6    21     15      3.00    10     0\n"
    "平均                          11.20      2.78  7.20  0.80\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|###                  | A\n"
    "|        .#....#      | E\n"
    "|  ..#..##......###   | B\n"
    "|    .#....##......#  | C\n"
    "|      #.....##.....##| D\n"
    "0                    21\n"
    "短作业优先：\n"
    "A (0,3)\nB (2,9)\nE (8,11)\nC (4,15)\nD (6,20)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成  周转  带权周转  等待  响应\n"
    "A        0     3     0     3     3      1.00     0     0\n"
    "B        2     6     3     9     7      1.17     1     1\n"
    "E        8     2     9    11     3      1.50     1     1\n"
    "C        4     4    11    15    11      2.75     7     7\n"
    "D        6     5    15    20    14      2.80     9     9\n"
    "平均                          7.60      1.84  3.60  3.60\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|###                 | A\n"
    "|  .######           | B\n"
    "|        .##         | E\n"
    "|    .......####     | C\n"
    "|      .........#####| D\n"
    "0                   20\n"
    "先来先服务：\n"
    "A (0,3)\nB (2,9)\nC (4,13)\nD (6,18)\nE (8,20)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成  周转  带权周转  等待  响应\n"
    "A        0     3     0     3     3      1.00     0     0\n"
    "B        2     6     3     9     7      1.17     1     1\n"
    "C        4     4     9    13     9      2.25     5     5\n"
    "D        6     5    13    18    12      2.40     7     7\n"
    "E        8     2    18    20    12      6.00    10    10\n"
    "平均                          8.60      2.56  4.60  4.60\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|###                 | A\n"
    "|  .######           | B\n"
    "|    .....####       | C\n"
    "|      .......#####  | D\n"
    "|        ..........##| E\n"
    "0                   20\n"
    "传统的时间片轮转：\n"
    "A (0,4)\nE (8,15)\nC (4,17)\nB (2,19)\nD (6,20)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成   周转  带权周转  等待  响应\n"
    "A        0     3     0     4      4      1.33     1     0\n"
    "E        8     2    10    15      7      3.50     5     2\n"
    "C        4     4     5    17     13      3.25     9     1\n"
    "B        2     6     2    19     17      2.83    11     0\n"
    "D        6     5     6    20     14      2.80     9     0\n"
    "平均                          11.00      2.74  7.00  0.60\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|##.#                | A\n"
    "|        ..#...#     | E\n"
    "|    .#..#...#...#   | C\n"
    "|  #.#..#...#...#..# | B\n"
    "|      #..#...#...#.#| D\n"
    "0                   20\n"
    "基于反馈的时间片轮转：\n"
    "A (0,3)\nC (4,15)\nE (8,16)\nB (2,18)\nD (6,20)\n"
    "统计：\n"
    "进程  到达  服务  开始  完成   周转  带权周转  等待  响应\n"
    "A        0     3     0     3      3      1.00     0     0\n"
    "C        4     4     5    15     11      2.75     7     1\n"
    "E        8     2    11    16      8      4.00     6     3\n"
    "B        2     6     3    18     16      2.67    10     1\n"
    "D        6     5     8    20     14      2.80     9     2\n"
    "平均                          10.40      2.64  6.40  1.40\n"
    "时间线（每格 1 个时间单位；# 运行，+ 部分时间运行，. 等待）：\n"
    "|###                 | A\n"
    "|    .#.#..#...#     | C\n"
    "|        ...#...#    | E\n"
    "|  .##.#..#...#...#  | B\n"
    "|      ..#...#...#.##| D\n"
    "0                   20\n"
    "比较：\n"
    "调度算法              平均周转   平均带权周转   平均等待   平均响应\n"
    "多级反馈队列             11.20           2.78       7.20       0.80\n"
    "短作业优先                7.60*          1.84*      3.60*      3.60\n"
    "先来先服务                8.60           2.56       4.60       4.60\n"
    "传统的时间片轮转         11.00           2.74       7.00       0.60*\n"
    "基于反馈的时间片轮转     10.40           2.64       6.40       1.40\n"
    "请输入进程的个数：\n";

// Most expectations here go through this, because GBK is what the program writes to a pipe when no
// encoding is chosen. Expectations for -e utf-8 must take the utf8 member or a literal instead.
std::string gbk(TextId id) { return FIXED_TEXTS[id].gbk; }

// The version is the project's, in CMakeLists.txt.
const std::string VERSION_LINE =
    std::string("sched-compare ") + SCHED_COMPARE_VERSION + "\n";

// The argument is put into the message as given, so callers pass the form that should be
// displayed: already cut, with control bytes written as \x0A and the like, and an empty argument
// as a pair of quotes.
std::string refused(const std::string& argument) {
  return gbkMessage(UNKNOWN_ARGUMENT, {argument}) + "\n";
}

// Unlike the other helpers, this one takes the raw file name and has shownInput turn it into the
// displayed form. The reason is the system's own error text, such as "No such file or directory".
std::string unreadable(const std::string& file, const std::string& reason) {
  return gbkMessage(INPUT_FILE_UNREADABLE, {shownInput(file), reason}) + "\n";
}

// The text is GBK because, in the cases that use it, the refused value leaves no other encoding
// chosen.
std::string unknownEncoding(const std::string& value) {
  return gbkMessage(UNKNOWN_ENCODING, {value}) + "\n";
}

// The option is named as the user wrote it, so a prefix stays a prefix (--quantu). Inside a group
// the letter is named alone: -stQ reports -Q. An unknown letter differs, since there the whole
// group is reported, as with -sy.
std::string needsValue(const std::string& option) {
  return gbkMessage(OPTION_NEEDS_VALUE, {option}) + "\n";
}

// Whether the bytes are well-formed UTF-8.
bool validUtf8(const std::string& s) {
  // The loop header has no step because each round moves on by the length of the character just
  // checked.
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length in bytes. For example 0xE7 is 11100111 in binary,
    // and shifted right by 4 it is 14, so three bytes are expected. A continuation byte such as
    // 0x9B fits none of the patterns and gives 0.
    const size_t n = c < 0x80         ? 1
                     : (c >> 5) == 6  ? 2
                     : (c >> 4) == 14 ? 3
                     : (c >> 3) == 30 ? 4
                                      : 0;
    // A length of 0 means the byte cannot start a character. The second test catches a character
    // broken off at the end of the string and must come before the loop below, which reads up to
    // s[i + n - 1].
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      // Continuation bytes have the form 10xxxxxx, so their top two bits are 2.
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

// Four spellings of the same request must give identical bytes: a group of short options, long
// options in the other order, a group whose last letter takes the next argument as its value, and
// unique prefixes. The order of -s and -t on the command line does not change the output, where
// statistics come before the timeline.
TEST(Options, TheTypicalCycleWithStatisticsAndTimeline) {
  // The first element names its type so that the braced list has an element type to deduce; the
  // later elements are then converted to it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-st", "-e", "utf-8"},
        {"--timeline", "--stats", "--encoding=UTF8"},
        {"-tse", "utf-8", "--"},
        {"--sta", "--time", "--enc", "utf-8"}}) {
    // A fresh process is started for every spelling, so nothing carries over from one round to the
    // next.
    const ProgramRun run = runProgram(args, TYPICAL);
    EXPECT_EQ(run.out, TYPICAL_UTF8_ST) << args[0];
    EXPECT_EQ(run.err, "") << args[0];
    EXPECT_EQ(run.exitStatus, 0) << args[0];
  }
}

// A lone -- ends the options and adds nothing, so its output must equal that of a run with no
// arguments. That plain output is then compared with the prompts around the sections of one cycle,
// which shows that statistics, timelines and the comparison are absent unless asked for.
TEST(Options, WithoutOptionsNothingChanges) {
  const ProgramRun plain = runProgram(TYPICAL);
  const ProgramRun ended = runProgram({"--"}, TYPICAL);
  EXPECT_EQ(ended.out, plain.out);
  // The second count prompt is there because the program starts another cycle and then finds the
  // input at its end.
  EXPECT_EQ(plain.out, gbk(COUNT_PROMPT) + "\n" + gbk(LIST_PROMPT) + "\n" +
                           runProductionCycle(
                               processes("A 0 3, B 2 6, C 4 4, D 6 5, E 8 2")) +
                           gbk(COUNT_PROMPT) + "\n");
}

// The table fixes the three exit statuses. 0 stands for a normal end, 1 for a file that could not
// be read, and 2 for a refused command line. A refused line leaves standard output empty because
// the refusal comes before the first prompt, while an unreadable file is reported after it. Help
// and version are printed only once the whole line has been accepted, so -h followed by a bare -q
// prints no help.
TEST(Options, CommandLines) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  } const cases[] = {
      {"version", {"--version"}, VERSION_LINE, "", 0},
      {"version, short", {"-V"}, VERSION_LINE, "", 0},
      {"help", {"-h"}, helpText(false) + "\n", "", 0},
      {"help in UTF-8", {"--help", "-e", "utf8"}, helpText(true) + "\n", "", 0},
      {"unknown short option", {"-y"}, "", refused("-y"), 2},
      {"unknown inside a group", {"-sy"}, "", refused("-sy"), 2},
      {"unknown long option", {"--colour"}, "", refused("--colour"), 2},
      {"a unique prefix of a long option",
       {"--s"},
       gbk(COUNT_PROMPT) + "\n",
       "",
       0},
      {"a value for an option without one",
       {"--stats=yes"},
       "",
       refused("--stats=yes"),
       2},
      {"bad encoding", {"--encoding=latin1"}, "", unknownEncoding("latin1"), 2},
      {"bad encoding, apart",
       {"-e", "latin1"},
       "",
       unknownEncoding("latin1"),
       2},
      {"encoding without a value", {"-e"}, "", needsValue("-e"), 2},
      {"long encoding without a value",
       {"--encoding"},
       "",
       needsValue("--encoding"),
       2},
      // Operands are files to read, after the first prompt like any input.
      {"an operand",
       {"/nonexistent/input.txt"},
       gbk(COUNT_PROMPT) + "\n",
       unreadable("/nonexistent/input.txt", "No such file or directory"),
       1},
      {"an operand after --",
       {"--", "-s"},
       gbk(COUNT_PROMPT) + "\n",
       unreadable("-s", "No such file or directory"),
       1},
      {"a lone dash is standard input", {"-"}, gbk(COUNT_PROMPT) + "\n", "", 0},
      {"refused before help", {"-h", "-q"}, "", needsValue("-q"), 2},
      {"refused before the version", {"-V", "-y"}, "", refused("-y"), 2},
  };
  for (const Case& c : cases) {
    // The input is empty, so a run that gets as far as reading standard input prints the count
    // prompt and stops there with status 0.
    const ProgramRun run = runProgram(c.args, "");
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, c.status) << c.name;
  }
}

// The first run mixes good and bad cycles so that both streams carry text. The first cycle is
// valid, the count 0 is refused, and in the last cycle the service x is not a number.
TEST(Options, EncodingChosenByHand) {
  // UTF-8 names piped with -e utf-8: UTF-8 throughout, messages too.
  const ProgramRun utf8 =
      runProgram({"-st", "--encoding", "utf-8"},
                 "2\n甲 0 3\n乙 1 2\n0\n2\n甲 0 3\n乙 1 x\n");
  // Names from the input and the program's own texts share the stream, so a single text left in
  // GBK would break the check.
  EXPECT_TRUE(validUtf8(utf8.out)) << utf8.out;
  EXPECT_TRUE(validUtf8(utf8.err)) << utf8.err;
  // The two processes need 3 + 2 = 5 units from time 0. 乙 arrives at 1, and when it runs after 甲
  // it occupies 3 to 5, which gives (1,5).
  EXPECT_NE(utf8.out.find("乙 (1,5)\n"), std::string::npos) << utf8.out;
  // The count outside 1 to 100 is reported on standard error with the value that was read.
  EXPECT_NE(utf8.err.find("进程个数必须是1到100之间的整数，读到的是0"),
            std::string::npos)
      << utf8.err;
  // -e gbk in a pipe is what the pipe gets anyway.
  const ProgramRun gbkRun = runProgram({"-e", "GBK"}, TYPICAL);
  // Naming GBK explicitly, in capitals here, must give the same bytes as leaving the encoding to
  // the program.
  EXPECT_EQ(gbkRun.out, runProgram(TYPICAL).out);
}

namespace {

// The error line lists the names in the order of the table.
std::string unknownDiscipline(const std::string& name) {
  // The list is built from DISCIPLINES, so a discipline added to the table appears in these
  // expectations without an edit. The literal UTF-8 lists further down spell the names out and do
  // need one.
  std::string names;
  for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
    // The separator goes before each name but the first, so none trails at the end.
    if (i > 0) names += gbk(LIST_SEPARATOR);
    names += DISCIPLINES[i].name;
  }
  return gbkMessage(UNKNOWN_DISCIPLINE, {name, names}) + "\n";
}

// The name is shown as typed, not as it stands in the table: for fcfs,FCFS the message names FCFS.
std::string duplicateDiscipline(const std::string& name) {
  return gbkMessage(DUPLICATE_DISCIPLINE, {name}) + "\n";
}

// The value is passed in its displayed form. A value longer than 32 bytes is given as its cut
// beginning followed by CUT.
std::string badQuantum(const std::string& value) {
  return gbkMessage(BAD_QUANTUM, {value}) + "\n";
}

// The whole list is shown, not just the level at fault, so 1,0,3 is reported as 1,0,3.
std::string badLevels(const std::string& value) {
  return gbkMessage(BAD_LEVELS, {value}) + "\n";
}

// This mark follows a value that was cut at 32 bytes. It is in GBK, so the expectations for UTF-8
// output write the character … in their literals instead.
const std::string CUT = gbk(ELLIPSIS);

}  // namespace

// The encoding is settled before any other option is judged: a refusal of
// an option before -e, or of an argument that is none, is in the encoding
// -e chose; -e's own refusal comes first wherever it stands; and a -e that is
// another option's value chooses nothing.
TEST(Options, RefusalsAreInTheEncodingChosen) {
  // Each line holds a refusal and an encoding choice in a different position. In the cases that
  // expect utf8Message the choice counts although it stands after the refused option. In "-e as
  // the value of -d" the argument -e has been used up as a discipline name, so utf-8 chooses
  // nothing and the message stays in GBK.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } const cases[] = {
      {"a value refused before -e",
       {"--cycles=0", "-e", "utf-8"},
       utf8Message(BAD_CYCLES, {"0"}) + "\n"},
      {"an unknown argument before --encoding=",
       {"-y", "--encoding=UTF8"},
       utf8Message(UNKNOWN_ARGUMENT, {"-y"}) + "\n"},
      {"-e at the end of a group",
       {"-q", "0", "-se", "utf8"},
       utf8Message(BAD_QUANTUM, {"0"}) + "\n"},
      {"a prefix of --encoding",
       {"--cycles=0", "--enc", "utf-8"},
       utf8Message(BAD_CYCLES, {"0"}) + "\n"},
      {"the last -e wins",
       {"-e", "gbk", "--cycles=0", "-e", "utf-8"},
       utf8Message(BAD_CYCLES, {"0"}) + "\n"},
      {"-e refused after another refusal",
       {"--cycles=0", "-e", "latin1"},
       unknownEncoding("latin1")},
      {"-e as the value of -d",
       {"-d", "-e", "utf-8"},
       unknownDiscipline("-e")},
      {"-e after --",
       {"--cycles=0", "--", "-e", "utf-8"},
       gbkMessage(BAD_CYCLES, {"0"}) + "\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, "");
    EXPECT_EQ(run.err, c.err) << c.name;
    // Nothing may appear on standard output, not even the first prompt, since the whole line is
    // judged before any input is read.
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.exitStatus, 2) << c.name;
  }
}

// A message shows a C1 control of a UTF-8 stream as it shows C0: U+009B
// would open a control sequence at a terminal. In GBK the same two bytes
// are a character, shown as they are.
TEST(Options, MessagesShowC1ControlsEscaped) {
  // unknownDiscipline joins the names with the GBK separator, so the UTF-8 case needs its own
  // list, built in the same table order.
  std::string utf8Names;
  for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
    if (i > 0) utf8Names += FIXED_TEXTS[LIST_SEPARATOR].utf8;
    utf8Names += DISCIPLINES[i].name;
  }
  // The same bytes C2 9B are given twice. Read as UTF-8 they are U+009B and are written out byte
  // by byte as \xC2\x9B; read as GBK they are one two-byte character and stay. In the literals the
  // [ ends the hex escape; a hex digit in its place would be taken into it.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } const cases[] = {
      {"UTF-8",
       {"-e", "utf-8", "-d", "x\xc2\x9b[2J"},
       utf8Message(UNKNOWN_DISCIPLINE, {"x\\xC2\\x9B[2J", utf8Names}) + "\n"},
      {"GBK", {"-d", "x\xc2\x9b[2J"}, unknownDiscipline("x\xc2\x9b[2J")},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, "");
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, 2) << c.name;
  }
}

// Every line must end in status 2 with one message and no output. Blanks and tabs around a
// discipline name are dropped, but a quantum is taken literally, so "2 " is refused. The first
// error in a list is the one reported: sjf,sjf,lottery complains about the repeat, not about the
// unknown name. An option that needs a value takes the next argument even if it looks like an
// option, so -q -s refuses the quantum -s.
TEST(Options, RefusedValuesAndArguments) {
  // 30 letters a and ten more make 40 bytes, and the letters differ around byte 32, so a cut one
  // byte too early or too late would show.
  const std::string long40 = std::string(30, 'a') + "bcdefghijk";
  // The first 32 bytes are the 30 letters a and "bc".
  const std::string shown40 = long40.substr(0, 32) + CUT;
  // This builds 1,2,...,16, the longest list accepted, so that adding ",17" goes one level past
  // the limit. The refused text is 41 bytes long, and its first 32 end exactly after 14.
  std::string sixteen = "1";
  for (int i = 2; i <= 16; ++i) sixteen += "," + std::to_string(i);
  // Values are cut first and escaped afterwards, so the limit of 32 counts raw bytes. Two dashes,
  // 29 letters x and one line feed make 32: that line feed is shown as \x0A and the second one
  // falls behind the cut. The argument of about 131000 bytes stays just under the 131072 bytes
  // that Linux allows for a single argument with 4 KiB pages; a longer one would stop the program
  // from starting at all.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } const cases[] = {
      {"unknown discipline", {"-d", "lottery"}, unknownDiscipline("lottery")},
      {"unknown among known ones",
       {"--disciplines=fcfs,lottery,sjf"},
       unknownDiscipline("lottery")},
      {"a repeat in capitals, shown as typed",
       {"-d", "fcfs,FCFS"},
       duplicateDiscipline("FCFS")},
      {"an empty list", {"-d", ""}, unknownDiscipline("\"\"")},
      {"an empty name at the end", {"-dfcfs,"}, unknownDiscipline("\"\"")},
      {"an empty name inside", {"-d", "fcfs,,sjf"}, unknownDiscipline("\"\"")},
      {"a blank inside a name",
       {"-d", "fcfs, s jf"},
       unknownDiscipline("s jf")},
      {"a tab around a refused name is not shown",
       {"-d", "fcfs,\tlottery"},
       unknownDiscipline("lottery")},
      {"a control byte inside a refused name is",
       {"-d", "fcfs,lot\ttery"},
       unknownDiscipline("lot\\x09tery")},
      {"a name after all", {"-d", "all, rr"}, duplicateDiscipline("rr")},
      {"a long unknown name is cut",
       {"-d", long40},
       unknownDiscipline(shown40)},
      {"a control byte in a name",
       {"-d", "rr\x1b[2J"},
       unknownDiscipline("rr\\x1B[2J")},
      {"a name twice", {"-d", "rr,fcfs,rr"}, duplicateDiscipline("rr")},
      {"a name twice, attached", {"-drr,rr"}, duplicateDiscipline("rr")},
      {"the first refusal in the list wins",
       {"-d", "sjf,sjf,lottery"},
       duplicateDiscipline("sjf")},
      {"quantum 0", {"-q", "0"}, badQuantum("0")},
      {"quantum -1", {"-q", "-1"}, badQuantum("-1")},
      {"quantum +1", {"-q", "+1"}, badQuantum("+1")},
      {"quantum 2147483648", {"-q", "2147483648"}, badQuantum("2147483648")},
      {"quantum of 40 digits",
       {"-q", std::string(40, '9')},
       badQuantum(std::string(32, '9') + CUT)},
      {"quantum 1.5", {"--quantum=1.5"}, badQuantum("1.5")},
      {"quantum with a blank", {"--quantum", "2 "}, badQuantum("2 ")},
      {"quantum empty", {"--quantum="}, badQuantum("")},
      {"quantum in letters", {"-qtwo"}, badQuantum("two")},
      {"a quantum takes the next argument, whatever it is",
       {"-q", "-s"},
       badQuantum("-s")},
      {"levels empty", {"-Q", ""}, badLevels("")},
      {"a level 0", {"-Q", "1,0,3"}, badLevels("1,0,3")},
      {"a trailing comma", {"--quanta=1,2,"}, badLevels("1,2,")},
      {"a leading comma", {"-Q,1"}, badLevels(",1")},
      {"a level past 32 bits",
       {"-Q", "1,2147483648"},
       badLevels("1,2147483648")},
      {"17 levels",
       {"-Q", sixteen + ",17"},
       badLevels(sixteen.substr(0, 32) + CUT)},
      {"levels take the rest of a group",
       {"-Q1,2dfcfs"},
       badLevels("1,2dfcfs")},
      {"-d without a value", {"-d"}, needsValue("-d")},
      {"-q without a value", {"-s", "-q"}, needsValue("-q")},
      {"-Q without a value, ending a group", {"-stQ"}, needsValue("-Q")},
      {"--disciplines without a value",
       {"--disciplines"},
       needsValue("--disciplines")},
      {"--quantum without a value", {"--quantum"}, needsValue("--quantum")},
      {"--quanta without a value", {"--quanta"}, needsValue("--quanta")},
      {"a prefix without a value, as written",
       {"--quantu"},
       needsValue("--quantu")},
      {"an encoding empty", {"--encoding="}, unknownEncoding("\"\"")},
      {"an ambiguous prefix", {"--quant=2"}, refused("--quant=2")},
      {"--t, both --timeline and --trace", {"--t"}, refused("--t")},
      {"an empty argument", {""}, refused("\"\"")},
      {"an empty argument between options", {"-s", "", "-t"}, refused("\"\"")},
      {"an empty argument before -V", {"", "-V"}, refused("\"\"")},
      {"an empty argument before an unknown one",
       {"", "--bogus"},
       refused("\"\"")},
      // An argument that does not start with "-" is a file to read: these
      // are long options that do not exist.
      {"a line feed", {"--a\nb"}, refused("--a\\x0Ab")},
      {"every control byte and DEL",
       {"--\x01\t\r\x1b\x1f\x7f~"},
       refused("--\\x01\\x09\\x0D\\x1B\\x1F\\x7F~")},
      {"GBK bytes are kept", {"--\xbd\xf8"}, refused("--\xbd\xf8")},
      {"inside a group", {"-s\x1b"}, refused("-s\\x1B")},
      {"the cut comes before the escapes",
       {"--" + std::string(29, 'x') + "\n\n"},
       refused("--" + std::string(29, 'x') + "\\x0A" + CUT)},
      {"a control byte past the cut is not shown",
       {"--" + long40 + "\n"},
       refused("--" + long40.substr(0, 30) + CUT)},
      {"an argument of 131000 bytes",
       {"--" + std::string(131000, 'z')},
       refused("--" + std::string(30, 'z') + CUT)},
  };
  for (const Case& c : cases) {
    // The input is a valid cycle on purpose: if a bad option were let through, the program would
    // print sections and the check for empty output would fail.
    const ProgramRun run = runProgram(c.args, TYPICAL);
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, 2) << c.name;
  }
  // In UTF-8, separators too.
  const ProgramRun utf8 = runProgram({"-e", "utf-8", "-d", "x"}, "");
  // The names are written out here rather than taken from DISCIPLINES, so this line also pins the
  // table's contents and order.
  EXPECT_EQ(utf8.err,
            "无法识别的调度算法：x。可用的有：mlfq、sjf、fcfs、rr、frr、rrq、"
            "srtf、hrrn、prio、pprio。\n");
}

// A value is cut on a character of the error stream's encoding, as a token
// is, before its control bytes are written out.
TEST(Options, ARefusedValueIsCutOnACharacter) {
  // Eleven characters of three bytes each make 33, so byte 32 falls inside the last one.
  const std::string digits11 = "１２３４５６７８９０１";  // 33 bytes in UTF-8
  // In the first case the cut moves back to 30 bytes and ten digits are shown. In the GBK case 31
  // nines are followed by a two-byte character whose first byte is the 32nd, so the whole
  // character is dropped and 31 bytes remain. In the last case two control bytes and ten digits
  // make 2 + 30 = 32 and just fit; the escapes, four characters each, are not counted against the
  // limit.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } const cases[] = {
      {"full-width digits, UTF-8",
       {"-e", "utf-8", "-q", digits11},
       "时间片必须是1到16个用逗号分隔的整数，每个在1到2147483647之间，读到的是"
       "“１２３４５６７８９０…”。\n"},
      {"a GBK pair across the cut",
       {"-q", std::string(31, '9') + "\xa3\xb1"},
       badQuantum(std::string(31, '9') + CUT)},
      {"control bytes before the cut, UTF-8",
       {"-e", "utf-8", "-d", "\x1b\x1b" + digits11},
       "无法识别的调度算法：\\x1B\\x1B１２３４５６７８９０…。可用的有：mlfq、"
       "sjf、fcfs、rr、frr、rrq、srtf、hrrn、prio、pprio。\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, TYPICAL);
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.exitStatus, 2) << c.name;
  }
}

// The cases cover names in capitals, blanks around names, unique prefixes, values attached, apart
// or after =, and groups ending in an option with a value. When an option is repeated the last one
// counts: -d rr -d fcfs,sjf runs fcfs and sjf. A quantum or a list of levels that no chosen
// discipline uses is accepted and changes nothing.
TEST(Options, SpellingsOfTheNewOptions) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> same;  // spelt the plainest way
  } const cases[] = {
      {{"--disciplines=fcfs,sjf"}, {"-d", "fcfs,sjf"}},
      {{"-d", "FCFS, \tSjf "}, {"-d", "fcfs,sjf"}},
      {{"--disciplines", "fcfs,sjf"}, {"-d", "fcfs,sjf"}},
      {{"--disc=fcfs,sjf"}, {"-d", "fcfs,sjf"}},
      {{"--d", "fcfs,sjf"}, {"-d", "fcfs,sjf"}},
      {{"-dfcfs,sjf"}, {"-d", "fcfs,sjf"}},
      {{"-d", "rr", "-d", "fcfs,sjf"}, {"-d", "fcfs,sjf"}},
      {{"-q", "3", "-Q", "5,6", "-d", "fcfs,sjf"}, {"-d", "fcfs,sjf"}},
      {{"-std", "fcfs,sjf"}, {"-s", "-t", "-d", "fcfs,sjf"}},
      {{"-tsdfcfs,sjf"}, {"-s", "-t", "-d", "fcfs,sjf"}},
      {{"-drr", "-q2"}, {"-d", "rr", "-q", "2"}},
      {{"--quantum=2", "--disciplines=rr"}, {"-d", "rr", "-q", "2"}},
      {{"--quantu", "2", "-d", "rr"}, {"-d", "rr", "-q", "2"}},
      {{"-q", "002", "-d", "rr"}, {"-d", "rr", "-q", "2"}},
      {{"-q", "7", "-sq", "2", "-d", "rr"}, {"-s", "-d", "rr", "-q", "2"}},
      {{"--quanta=2", "-dmlfq"}, {"-d", "mlfq", "-Q", "2"}},
      {{"--quanta", "2", "-d", "mlfq", "--"}, {"-d", "mlfq", "-Q", "2"}},
      {{"-sQ2", "-d", "mlfq"}, {"-s", "-d", "mlfq", "-Q", "2"}},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, TYPICAL);
    // The reference is the program's own output for the plain spelling, so this loop proves that
    // two spellings agree, not that the output is right.
    const ProgramRun want = runProgram(c.same, TYPICAL);
    EXPECT_EQ(run.out, want.out) << c.args[0];
    EXPECT_EQ(run.err, "") << c.args[0];
    EXPECT_EQ(run.exitStatus, 0) << c.args[0];
  }
  // This ties the plain spelling to results worked out by hand, in the order of the list given to
  // -d, so that the comparisons above rest on a known output.
  EXPECT_EQ(runProgram({"-d", "fcfs,sjf"}, TYPICAL).out,
            gbk(COUNT_PROMPT) + "\n" + gbk(LIST_PROMPT) + "\n" +
                section(Discipline::fcfs,
                        "A (0,3), B (2,9), C (4,13), D (6,18), E (8,20)") +
                section(Discipline::sjf,
                        "A (0,3), B (2,9), E (8,11), C (4,15), D (6,20)") +
                gbk(COUNT_PROMPT) + "\n");
}

// If a default changes in the program, the list here must change with it.
TEST(Options, TheDefaultsSpeltOutChangeNothing) {
  const std::vector<std::string> defaults = {
      "-d", "mlfq,sjf,fcfs,rr,frr", "-q", "1", "-Q", "1,2,3,4"};
  // The second cycle adds cases the typical one lacks: a process with no service, and a gap
  // between the end of Y and the arrival of Z at 5. It is written on one line, since the input may
  // be split by blanks as well as by line feeds.
  const std::string twoCycles = TYPICAL + "3 X 0 0 Y 0 1 Z 5 3\n";
  EXPECT_EQ(runProgram(defaults, twoCycles).out, runProgram(twoCycles).out);
  std::vector<std::string> explained = defaults;
  // The same comparison is repeated with statistics and timelines on, which also print the figures
  // behind the results.
  explained.push_back("-st");
  EXPECT_EQ(runProgram(explained, twoCycles).out,
            runProgram({"-st"}, twoCycles).out);
}

// The blocks are cut out of the large expected text and put together in the order fcfs, sjf, the
// reverse of the default order. This shows that a section and its blocks move as one and do not
// depend on which other disciplines run.
TEST(Options, SectionsAndTheirBlocksInTheOrderOfTheList) {
  const std::string all = TYPICAL_UTF8_ST;
  // Returns the text from the first occurrence of `from` up to, but not including, the first
  // occurrence of `to`. Both must be present, with `to` the later one; a missing `from` makes
  // substr throw. The section titles passed in keep their colon, so the rows of the comparison
  // table, which have none, cannot match.
  const auto part = [&all](const char* from, const char* to) {
    const size_t at = all.find(from);
    return all.substr(at, all.find(to) - at);
  };
  const std::string prompts = part("请输入进程的个数", "多级反馈队列：");
  const std::string sjf = part("短作业优先：", "先来先服务：");
  const std::string fcfs = part("先来先服务：", "传统的时间片轮转：");
  const ProgramRun run =
      runProgram({"-st", "-e", "utf-8", "-d", "fcfs,sjf"}, TYPICAL);
  // The comparison is written anew because it depends on the set chosen. The name column shrinks
  // to the five characters of these two names, and the mark for the best response moves to 3.60,
  // as the round robin with 0.60 is not among them.
  EXPECT_EQ(run.out,
            prompts + fcfs + sjf +
                "比较：\n"
                "调度算法    平均周转   平均带权周转   平均等待   平均响应\n"
                "先来先服务      8.60           2.56       4.60       4.60\n"
                "短作业优先      7.60*          1.84*      3.60*      3.60*\n"
                "请输入进程的个数：\n");
}

namespace {

// Disciplines that use a priority print a different list prompt, since each process then has a
// fourth figure.
std::string priorityList() { return gbk(LIST_PROMPT_PRIORITY) + "\n"; }

}  // namespace

// Each discipline alone, and the worked examples with their parameters; the
// figures of the textbook disciplines on the typical cycle are those a
// standard textbook publishes.
TEST(Options, EachDisciplineAloneAndTheWorkedExamples) {
  const std::string list = gbk(LIST_PROMPT) + "\n";
  // By shortest remaining time P1 runs 0-1, P2 1-5, P4 5-10, P1 10-17 and P3 17-26. P2 displaces
  // P1 at time 1 because it needs 4 units against the 7 that P1 has left.
  const std::string srtfCycle = "4\nP1 0 8\nP2 1 4\nP3 2 9\nP4 3 5\n";
  // The fourth figure is the priority, and the smaller number goes first. All five arrive at 0, so
  // the order is P2, P5, P1, P3, P4, ending at 1, 6, 16, 18 and 19.
  const std::string prioCycle =
      "5\nP1 0 10 3\nP2 0 1 1\nP3 0 2 4\nP4 0 1 5\nP5 0 5 2\n";
  // A runs 0-1 and is displaced by B, whose 1 goes before A's 3. B runs 1-3, C 3-6, and A gets its
  // remaining three units at 6-9.
  const std::string pprioCycle = "3\nA 0 4 3\nB 1 2 1\nC 2 3 2\n";
  // Two results traced: rr with quantum 2 goes A 0-2, B 2-4, C 4-6, D 6-8, E 8-10, then A 10-11, B
  // 11-13, C 13-15, D 15-17, then B 17-19, D 19-20. In hrrn the ratio is (wait + service) /
  // service. At 9 it is 2.25 for C, 1.6 for D and 1.5 for E, so C runs; at 13 it is 2.4 for D and
  // 3.5 for E, so E goes before D.
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string listPrompt;
    Discipline d;
    std::string results;
    // It stays empty when the parameter equals the default, as with rrq -q 1, whose title is the
    // same as without -q.
    std::string parameters = "";  // what the title carries
  } const cases[] = {
      {{"-d", "mlfq"},
       TYPICAL,
       list,
       Discipline::mlfq,
       "A (0,3), E (8,15), B (2,18), C (4,19), D (6,21)"},
      {{"-d", "sjf"},
       TYPICAL,
       list,
       Discipline::sjf,
       "A (0,3), B (2,9), E (8,11), C (4,15), D (6,20)"},
      {{"-d", "fcfs"},
       TYPICAL,
       list,
       Discipline::fcfs,
       "A (0,3), B (2,9), C (4,13), D (6,18), E (8,20)"},
      {{"-d", "rr"},
       TYPICAL,
       list,
       Discipline::roundRobin,
       "A (0,4), E (8,15), C (4,17), B (2,19), D (6,20)"},
      {{"-d", "frr"},
       TYPICAL,
       list,
       Discipline::feedbackRoundRobin,
       "A (0,3), C (4,15), E (8,16), B (2,18), D (6,20)"},
      {{"-d", "rrq"},
       TYPICAL,
       list,
       Discipline::standardRoundRobin,
       "A (0,4), E (8,15), C (4,17), B (2,18), D (6,20)"},
      {{"-d", "rrq", "-q", "1"},
       TYPICAL,
       list,
       Discipline::standardRoundRobin,
       "A (0,4), E (8,15), C (4,17), B (2,18), D (6,20)"},
      {{"-d", "rrq", "-q", "4"},
       TYPICAL,
       list,
       Discipline::standardRoundRobin,
       "A (0,3), C (4,11), B (2,17), E (8,19), D (6,20)",
       "q=4"},
      {{"-d", "srtf"},
       TYPICAL,
       list,
       Discipline::srtf,
       "A (0,3), C (4,8), E (8,10), B (2,15), D (6,20)"},
      {{"-d", "hrrn"},
       TYPICAL,
       list,
       Discipline::hrrn,
       "A (0,3), B (2,9), C (4,13), E (8,15), D (6,20)"},
      {{"-d", "rr", "-q", "2"},
       TYPICAL,
       list,
       Discipline::roundRobin,
       "E (8,10), A (0,11), C (4,15), B (2,19), D (6,20)",
       "q=2"},
      {{"-d", "mlfq", "-Q", "2"},
       TYPICAL,
       list,
       Discipline::mlfq,
       "A (0,3), B (2,11), C (4,15), E (8,17), D (6,20)",
       "2"},
      {{"-d", "srtf"},
       srtfCycle,
       list,
       Discipline::srtf,
       "P2 (1,5), P4 (3,10), P1 (0,17), P3 (2,26)"},
      {{"-d", "prio"},
       prioCycle,
       priorityList(),
       Discipline::priority,
       "P2 (0,1), P5 (0,6), P1 (0,16), P3 (0,18), P4 (0,19)"},
      {{"-d", "pprio"},
       pprioCycle,
       priorityList(),
       Discipline::preemptivePriority,
       "B (1,3), C (2,6), A (0,9)"},
  };
  for (const Case& c : cases) {
    // The first argument is -d in every case, so the label joins all the arguments to tell the
    // cases apart.
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    const ProgramRun run = runProgram(c.args, c.input);
    EXPECT_EQ(run.out, gbk(COUNT_PROMPT) + "\n" + c.listPrompt +
                           titledSection(c.d, c.parameters, c.results) +
                           gbk(COUNT_PROMPT) + "\n")
        << label;
    EXPECT_EQ(run.err, "") << label;
    EXPECT_EQ(run.exitStatus, 0) << label;
  }
}

namespace {

// The program with its standard output on /dev/full: the exit status and
// what it said on standard error.
ProgramRun runIntoFullDevice(const std::vector<std::string>& args) {
  // Standard error goes to a temporary file, as standard output is taken by the device. Writes to
  // /dev/full fail with "no space left", which lets the tests see a write failure without filling
  // a disk.
  const std::string errPath = tempPath("err");
  const pid_t child =
      startProgram(args, -1, open("/dev/full", O_WRONLY),
                   open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
  // The wait must come before the file is read, or the message might not be complete yet. The
  // output member stays empty because nothing written to the device can be read back.
  ProgramRun run{"", "", waitForProgram(child), 0};
  run.err = slurp(errPath);
  std::remove(errPath.c_str());
  return run;
}

// The lines of `out` from the first line that is `header` up to the next
// line that ends in a full-width colon (a section header or a prompt).
std::string blockAfter(const std::string& out, const std::string& header) {
  const size_t start = out.find(header + "\n");
  if (start == std::string::npos) return "";
  // The search starts behind the header line, which itself ends in a colon and would otherwise end
  // the block at once.
  size_t end = start + header.size() + 1;
  // Here `end` is the start of the line under test. If no line feed is left, the loop stops and
  // the block runs to the end of the last complete line.
  for (size_t next; (next = out.find('\n', end)) != std::string::npos;
       end = next + 1) {
    // The colon is three bytes in UTF-8 and the two bytes A3 BA in GBK. Both are tried, so the
    // caller need not say which encoding the output is in.
    const std::string line = out.substr(end, next - end);
    const bool colon =
        line.size() >= 3 && (line.compare(line.size() - 3, 3, "：") == 0 ||
                             line.compare(line.size() - 2, 2, "\xa3\xba") == 0);
    // Leaving before `end` moves on keeps the colon line out of the block.
    if (colon) break;
  }
  return out.substr(start, end - start);
}

}  // namespace

// Text that is lost must not look like success, so help and version that could not be written end
// with status 1 and a message. The third command line also checks that the message follows the
// encoding chosen.
TEST(Options, HelpOrVersionThatCannotBeWrittenSaysSo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--version"}, {"-Ve", "utf-8"}}) {
    const ProgramRun run = runIntoFullDevice(args);
    EXPECT_EQ(run.exitStatus, 1) << args[0];
    // Only the command line that chooses UTF-8 has more than one argument, so the count tells
    // which text to expect.
    EXPECT_EQ(run.err, args.size() > 1
                           ? std::string(FIXED_TEXTS[WRITE_FAILED].utf8) + "\n"
                           : gbk(WRITE_FAILED) + "\n")
        << args[0];
  }
  // A refusal goes to standard error, and is not a write failure.
  const ProgramRun refusedRun = runIntoFullDevice({"-y"});
  EXPECT_EQ(refusedRun.exitStatus, 2);
  EXPECT_EQ(refusedRun.err, refused("-y"));
}

// GBK takes two bytes, and a terminal two columns, for each Chinese
// character, so a line's bytes are its columns.
TEST(Options, HelpNamesEveryDisciplineAndOptionWithin80Columns) {
  // The added line feed ends the last line, so the search in the loop below finds one for every
  // line.
  const std::string help = helpText(false) + "\n";
  for (size_t at = 0, end; at < help.size(); at = end + 1) {
    end = help.find('\n', at);
    EXPECT_LE(end - at, 80u) << help.substr(at, end - at);
  }
  // The blanks on both sides matter because some names contain others: without them, rr would be
  // found in frr or rrq, and prio in pprio.
  for (const DisciplineEntry& d : DISCIPLINES) {
    const std::string name(d.name);
    EXPECT_NE(help.find(" " + name + " "), std::string::npos) << name;
  }
  // The options that take a value are looked for with their =, so the help must show that a value
  // belongs to them.
  for (const char* option :
       {"-d, --disciplines=", "-q, --quantum=", "-Q, --quanta=",
        "-t, --timeline", "-x, --trace"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

// The two tables of -s, worked by hand: widths in display columns of the
// output's encoding, names of mixed widths, a zero service, figures wider
// than their headings.
TEST(Options, StatisticsAndComparisonTablesAlign) {
  // In the first case 甲乙 runs 0-1 and 3-4, B 1-2, and 进程C the rest up to 13. The turnarounds 4, 1
  // and 12 average 5.67, and the ratios 2.00, 1.00 and 1.20 average 1.40. All five disciplines
  // reach 1.40, and a tie for the best figure marks every row that shares it.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    // In the wide case the figures, not the headings, set the column widths: 1000001 takes seven
    // columns under a heading of four. A ratio needs a service above 0, so Z shows a dash, and so
    // does the average, as no other process has a ratio.
    std::string statistics;  // of the first section
    // An empty text means that the comparison is not checked in that case. For the wide figures,
    // first come first served runs S at 1123456, after waiting 123455, so both turnarounds are
    // 123456 and the average wait is 61727.50.
    std::string comparison;
  } const cases[] = {
      {"Chinese and ASCII names in UTF-8",
       {"-s", "-e", "utf-8"},
       "3\n甲乙 0 2\nB 1 1\n进程C 1 10\n",
       "统计：\n"
       "进程   到达  服务  开始  完成  周转  带权周转  等待  响应\n"
       "B         1     1     1     2     1      1.00     0     0\n"
       "甲乙      0     2     0     4     4      2.00     2     0\n"
       "进程C     1    10     2    13    12      1.20     2     1\n"
       "平均                           5.67      1.40  1.33  0.33\n",
       "比较：\n"
       "调度算法              平均周转   平均带权周转   平均等待   平均响应\n"
       "多级反馈队列              5.67           1.40*      1.33       0.33*\n"
       "短作业优先                5.33*          1.40*      1.00*      1.00\n"
       "先来先服务                5.33*          1.40*      1.00*      1.00\n"
       "传统的时间片轮转          5.67           1.40*      1.33       0.33*\n"
       "基于反馈的时间片轮转      5.33*          1.40*      1.00*      1.00\n"},
      {"the same bytes of café in UTF-8 output: four columns",
       {"-s", "-e", "utf-8"},
       "2\ncaf\xc3\xa9 0 2\n甲乙 1 1\n",
       "统计：\n"
       "进程  到达  服务  开始  完成  周转  带权周转  等待  响应\n"
       "甲乙     1     1     1     2     1      1.00     0     0\n"
       "café     0     2     0     3     3      1.50     1     0\n"
       "平均                          2.00      1.25  0.50  0.00\n",
       ""},
      {"and in GBK output, where they are a pair: five",
       {"-s"},
       "2\ncaf\xc3\xa9 0 2\n\xbc\xd7\xd2\xd2 1 1\n",
       "\xcd\xb3\xbc\xc6\xa3\xba\n\xbd\xf8\xb3\xcc   \xb5\xbd\xb4\xef  \xb7"
       "\xfe\xce\xf1  \xbf\xaa\xca\xbc  \xcd\xea\xb3\xc9  \xd6\xdc\xd7\xaa  "
       "\xb4\xf8\xc8\xa8\xd6\xdc\xd7\xaa  \xb5\xc8\xb4\xfd  \xcf\xec\xd3\xa6\n"
       "\xbc\xd7\xd2\xd2      1     1     1     2     1      1.00     0     0\n"
       "caf\xc3\xa9     0     2     0     3     3      1.50     1     0\n"
       "\xc6\xbd\xbe\xf9                           2.00      1.25  0.50  "
       "0.00\n",
       ""},
      {"a zero service has no ratio, and a column of dashes no mark",
       {"-s", "-e", "utf-8"},
       "1\nZ 5 0\n",
       "统计：\n"
       "进程  到达  服务  开始  完成  周转  带权周转  等待  响应\n"
       "Z        5     0     5     5     0         -     0     0\n"
       "平均                          0.00         -  0.00  0.00\n",
       "比较：\n"
       "调度算法              平均周转   平均带权周转   平均等待   平均响应\n"
       "多级反馈队列              0.00*             -       0.00*      0.00*\n"
       "短作业优先                0.00*             -       0.00*      0.00*\n"
       "先来先服务                0.00*             -       0.00*      0.00*\n"
       "传统的时间片轮转          1.00              -       0.00*      0.00*\n"
       "基于反馈的时间片轮转      1.00              -       0.00*      "
       "0.00*\n"},
      {"figures wider than their headings",
       {"-s", "-e", "utf-8"},
       "2\nL 1000000 123456\nS 1000001 1\n",
       "统计：\n"
       "进程     到达    服务     开始     完成      周转  带权周转  等待  "
       "响应\n"
       "S     1000001       1  1000001  1000002         1      1.00     0     "
       "0\n"
       "L     1000000  123456  1000000  1123457    123457      1.00     1     "
       "0\n"
       "平均                                     61729.00      1.00  0.50  "
       "0.00\n",
       "比较：\n"
       "调度算法               平均周转   平均带权周转   平均等待   平均响应\n"
       "多级反馈队列           61729.00*          1.00*      0.50*      0.00*\n"
       "短作业优先            123456.00       61728.50   61727.50   61727.50\n"
       "先来先服务            123456.00       61728.50   61727.50   61727.50\n"
       "传统的时间片轮转       61729.00*          1.00*      0.50*      0.00*\n"
       "基于反馈的时间片轮转   61729.50           1.50       1.00       "
       "0.50\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.args, c.input);
    // The GBK case is the one with -s alone; the others also pass -e utf-8. The flag picks the
    // header to search for, which must be in the bytes of the output.
    const bool utf8 = c.args.size() > 1;
    const FixedText& stats = FIXED_TEXTS[STATISTICS_HEADER];
    const FixedText& comparison = FIXED_TEXTS[COMPARISON_HEADER];
    // Without -t the next line ending in a colon is the title of the second section, so the block
    // holds the statistics of the first section alone.
    EXPECT_EQ(blockAfter(run.out, utf8 ? stats.utf8 : stats.gbk), c.statistics)
        << c.name;
    if (!c.comparison.empty()) {
      EXPECT_EQ(blockAfter(run.out, utf8 ? comparison.utf8 : comparison.gbk),
                c.comparison)
          << c.name;
    }
    EXPECT_EQ(run.exitStatus, 0) << c.name;
  }
}

// A column's width comes from its greatest and its least figure, and a
// name's from its characters: a negative figure wider than every other, and
// a name of more bytes than columns, longer than a glance takes in.
TEST(Options, StatisticsColumnsFitNegativeFiguresAndLongWideNames) {
  // -100000 takes seven columns while the greatest arrival, 5, takes one, so a width taken from
  // the maximum alone would be too small. The long name has nine characters of three bytes and two
  // columns each, 27 bytes against 18 columns; padding by bytes would push the figures nine
  // columns too far.
  struct Case {
    const char* name;
    std::string input;
    std::string statistics;  // of the first section
  } const cases[] = {
      {"a negative arrival", "2\nA -100000 2\nB 5 3\n",
       "统计：\n"
       "进程     到达  服务     开始    完成  周转  带权周转  等待  响应\n"
       "A     -100000     2  -100000  -99998     2      1.00     0     0\n"
       "B           5     3        5       8     3      1.00     0     0\n"
       "平均                                  2.50      1.00  0.00  0.00\n"},
      {"a name of 27 bytes in 18 columns", "2\n甲乙丙丁戊己庚辛壬 0 1\nB 0 1\n",
       "统计：\n"
       "进程                到达  服务  开始  完成  周转  带权周转  等待  "
       "响应\n"
       "甲乙丙丁戊己庚辛壬     0     1     0     1     1      1.00     0     "
       "0\n"
       "B                      0     1     1     2     2      2.00     1     "
       "1\n"
       "平均                                        1.50      1.50  0.50  "
       "0.50\n"},
  };
  for (const Case& c : cases) {
    // Both cases use UTF-8, where a Chinese character's bytes and columns differ; in GBK they are
    // equal, and a mix-up of the two would not show.
    const ProgramRun run = runProgram({"-s", "-e", "utf-8"}, c.input);
    EXPECT_EQ(blockAfter(run.out, FIXED_TEXTS[STATISTICS_HEADER].utf8),
              c.statistics)
        << c.name;
    EXPECT_EQ(run.exitStatus, 0) << c.name;
  }
}
