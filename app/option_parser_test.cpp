// The command line read in-process: every spelling of every option, and
// every refusal with what its error line is to show, on every platform.
#include "app/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks the reading of a command line in-process, with no program started and no file opened.
// Each case gives the arguments as a shell would split them; parsed lays them out as a C argv and
// runs parseOptions, and described condenses the resulting Options into one line of text, which is
// compared with the expected line. A second test sends the same kind of result through namedFiles.
// The operands in an Options are views of the argument strings, so a case's strings have to
// outlive the Options read from them. The names below are found by position, so they must keep the
// order of enum Refusal.
const char* const REFUSALS[] = {"none",
                                "unknownArgument",
                                "unknownDiscipline",
                                "duplicateDiscipline",
                                "badQuantum",
                                "badLevels",
                                "needsValue",
                                "unknownEncoding",
                                "unknownOrder",
                                "unknownFormat",
                                "badSeed",
                                "badProcesses",
                                "badMaxArrival",
                                "badMaxService",
                                "badMaxPriority",
                                "badCycles",
                                "exerciseTooLong",
                                "randomWithFile",
                                "problemWithCheck"};

// What the options ask for beyond the defaults, in a fixed order: the
// flags, "o=input", "e=", "f=" (csv or markdown), "d=" (the sections, a slice
// discipline once per quantum), "q=" (the list), "Q=", the files, then
// "refused=why:bytes".
std::string described(const Options& o) {
  // Stays empty as long as each thing compared below equals its default, which is why a case that
  // asks for nothing new expects "". An option added to Options needs a line of its own here
  // before a case can tell it from its default.
  std::string text;
  const auto add = [&text](const std::string& part) {
    // The blank goes before a part and only when there is one already, so the text has none at
    // either end: "s" then "t" gives "s t".
    if (!text.empty()) text += ' ';
    text += part;
  };
  // The parts follow this code's order, not that of the arguments: both -st and -ts come out as "s
  // t", and a flag given twice is written once. Expected texts have to be written in this order.
  if (o.statistics) add("s");
  if (o.timeline) add("t");
  // Help and version are recorded like the other flags and do not end the reading; "-h", "-q"
  // therefore gives "h refused=needsValue:-q".
  if (o.help) add("h");
  if (o.version) add("V");
  if (o.json) add("j");
  if (o.trace) add("x");
  // Finish is the default and has no part, so "--order=input" followed by "--order=finish" is
  // expected to give an empty text.
  if (o.inputOrder) add("o=input");
  // The encoding can show even when it stands after the refused argument, because it is read in an
  // earlier pass: "--cycles=0", "-se", "utf8" gives "e=utf8 refused=badCycles:0", with no "s", as
  // the main pass had already stopped.
  if (o.encoding != Encoding::automatic) {
    add(o.encoding == Encoding::utf8 ? "e=utf8" : "e=gbk");
  }
  // A format other than text or csv is written as markdown here. JSON is expected to appear as the
  // flag alone, "j" for "-fjson", so reading it must set json and leave format at text; otherwise
  // a false "f=markdown" would follow.
  if (o.format != ReportFormat::text) {
    add(o.format == ReportFormat::csv ? "f=csv" : "f=markdown");
  }
  const SectionList defaults;
  // The counts are compared first, so that the loop does not run when they differ and the rows
  // beyond the shorter list are not taken for part of it.
  bool sameSections = o.sections.count == defaults.count;
  for (int32_t s = 0; sameSections && s < defaults.count; ++s) {
    // Rows are compared place by place, so the same disciplines in another order count as a
    // change. Only "mlfq,sjf,fcfs,rr,frr", spelt out in just that order, is expected to leave no
    // "d=".
    sameSections = o.sections.rows[s] == defaults.rows[s];
  }
  if (!sameSections) {
    std::string names;
    for (int32_t s = 0; s < o.sections.count; ++s) {
      if (s > 0) names += ',';
      // A row holds an index into DISCIPLINES, and only its name is written, not the quantum it
      // runs with. For "-q", "2,1" the five default rows become seven,
      // "mlfq,sjf,fcfs,rr,rr,frr,frr", and the quanta follow in a part of their own.
      names += DISCIPLINES[o.sections.rows[s]].name;
    }
    add("d=" + names);
  }
  const SchedParameters parameters;
  // Compared as a whole list, so length and order count. "-q", "1" is the default and adds
  // nothing; "002" is kept as a number and so comes out as "q=2".
  if (o.quanta != std::vector<int32_t>{1}) {
    std::string quanta;
    for (int32_t q : o.quanta) {
      // The comma goes before each number but the first, told by the text still being empty: 3, 1,
      // 2 grows as "3", "3,1", "3,1,2".
      quanta += (quanta.empty() ? "" : ",") + std::to_string(q);
    }
    add("q=" + quanta);
  }
  // The default levels are 1,2,3,4, so "-Q", "1,2,3,4" must add no part.
  bool sameLevels = o.parameters.levelCount == parameters.levelCount;
  // Runs over the whole array, not just the levels in use. A list equal to the default therefore
  // has to leave the slots past levelCount at their defaults too, or a "Q=" part would appear.
  for (int32_t i = 0; i < MAX_LEVELS; ++i) {
    // The running value comes first, so one difference settles the answer and later equal slots
    // cannot undo it.
    sameLevels = sameLevels && o.parameters.levels[i] == parameters.levels[i];
  }
  if (!sameLevels) {
    std::string levels;
    // Only the levels in use are written, unlike the comparison above, which covers the unused
    // slots as well.
    for (int32_t i = 0; i < o.parameters.levelCount; ++i) {
      if (i > 0) levels += ',';
      levels += std::to_string(o.parameters.levels[i]);
    }
    add("Q=" + levels);
  }
  // A freshly made ExerciseOptions supplies the defaults, so the settings are judged against the
  // current ones and no default number is repeated here.
  const ExerciseOptions drawn;
  const ExerciseOptions& e = o.exercise;
  // Depends on the switch and not on the seed's value, since 0 is a valid seed: "-sr0" must give
  // "s r=0".
  if (e.on) add("r=" + std::to_string(e.seed));
  // The settings from here on are compared with their defaults whether or not -r was given, so
  // "-n", "3", "--cyc=2" alone gives "n=3 K=2". A setting given with its default value leaves no
  // trace.
  if (e.processes != drawn.processes) add("n=" + std::to_string(e.processes));
  if (e.maxArrival != drawn.maxArrival) {
    add("A=" + std::to_string(e.maxArrival));
  }
  if (e.maxService != drawn.maxService) {
    add("S=" + std::to_string(e.maxService));
  }
  if (e.maxPriority != drawn.maxPriority) {
    add("P=" + std::to_string(e.maxPriority));
  }
  if (e.cycles != drawn.cycles) add("K=" + std::to_string(e.cycles));
  // Taken from the exercise, which is expected to carry it even without -r: "--check=ans.txt",
  // "--problem" still shows "problem".
  if (e.problemOnly) add("problem");
  if (o.check) add("check=" + o.checkFile);
  if (o.worksheet) add("worksheet");
  if (o.grade) add("grade");
  // A string_view cannot be added to a string directly, hence the copy. It is also made while the
  // argument strings still exist, so the returned text no longer depends on them.
  for (const std::string_view file : o.files) add("file=" + std::string(file));
  // Comes last because what was accepted before the refusal is kept: "-q", "3", "-q", "3,x" gives
  // "q=3 refused=badQuantum:3,x".
  if (o.refusal != Refusal::none) {
    // The enum's value is the index: badQuantum is the fifth enumerator, value 4, and so the fifth
    // name. The colon is written even when nothing follows it, as for an empty argument or for a
    // refusal of the line as a whole, such as "refused=randomWithFile:".
    add(std::string("refused=") + REFUSALS[static_cast<int>(o.refusal)] + ":" +
        o.refused);
  }
  return text;
}

// The pointers handed to the parser belong to the strings in args, and the returned operands are
// views of those same bytes. The local argv may go when the function returns, but args must stay
// alive and unchanged while the result is used; a temporary vector would leave the views dangling
// after its expression.
Options parsed(const std::vector<std::string>& args) {
  // The first entry stands for the program's name, which parseOptions skips by starting at
  // argv[1].
  std::vector<const char*> argv = {"sched-compare"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  // Ends the array with a null pointer, as the argv given to main ends.
  argv.push_back(nullptr);
  // The closing null is not counted: for "-q", "2" the array has four entries and argc is 3.
  return parseOptions(static_cast<int>(argv.size()) - 1, argv.data());
}

}  // namespace

// Compares the whole description, so an option set by mistake fails a case just as a missing one
// does. Cases at a limit come in pairs that differ by one step: with 100 processes and a service
// of 21474835, an arrival of 47 is accepted and 48 is refused, its settings still shown.
TEST(OptionParser, EverySpellingAndEveryRefusal) {
  // Builds "1,2,...,16", the longest list accepted for both -q and -Q; the cases that add ",17" to
  // it are refused with the whole value quoted.
  std::string sixteen = "1";
  for (int i = 2; i <= 16; ++i) sixteen += "," + std::to_string(i);
  // Forty bytes, 30 of one letter and then ten that differ, so that a refused name cut short at
  // any point would not match.
  const std::string long40 = std::string(30, 'a') + "bcdefghijk";
  std::string every;
  for (const DisciplineEntry& d : DISCIPLINES) {
    // Taken from the table itself, so the expected result of "all" follows when a discipline is
    // added or moved.
    every += (every.empty() ? "" : ",") + std::string(d.name);
  }
  struct Case {
    const char* name;
    // One string per argument, without the program's name; an empty string is an argument too and
    // is expected to be refused.
    std::vector<std::string> args;
    // The text described must return, byte for byte, with its parts in that function's order and
    // not in the order typed.
    std::string options;
  } const cases[] = {
      {"nothing", {}, ""},
      {"-- alone", {"--"}, ""},
      // Flags, short, long, grouped and by a unique prefix.
      {"-s", {"-s"}, "s"},
      {"--stats", {"--stats"}, "s"},
      {"-t", {"-t"}, "t"},
      {"--timeline", {"--timeline"}, "t"},
      {"-h", {"-h"}, "h"},
      {"--help", {"--help"}, "h"},
      {"-V", {"-V"}, "V"},
      {"--version", {"--version"}, "V"},
      {"-j", {"-j"}, "j"},
      {"--json", {"--json"}, "j"},
      {"-x", {"-x"}, "x"},
      {"--trace", {"--trace"}, "x"},
      {"--tr, --ti", {"--tr", "--ti"}, "t x"},
      {"a group with -x", {"-stx"}, "s t x"},
      {"a group", {"-st"}, "s t"},
      {"a group the other way", {"-ts"}, "s t"},
      {"a flag twice", {"-s", "-ss"}, "s"},
      {"prefixes", {"--sta", "--time", "--j", "--he", "--v"}, "s t h V j"},
      {"the shortest unique prefix", {"--s"}, "s"},
      // Encodings.
      {"-e utf-8", {"-e", "utf-8"}, "e=utf8"},
      {"--encoding=UTF8", {"--encoding=UTF8"}, "e=utf8"},
      {"--enc utf-8", {"--enc", "utf-8"}, "e=utf8"},
      {"-e GBK", {"-e", "GBK"}, "e=gbk"},
      {"-egbk", {"-egbk"}, "e=gbk"},
      {"a value ends the group", {"-tse", "utf-8"}, "s t e=utf8"},
      {"the last encoding wins", {"-e", "gbk", "-e", "utf8"}, "e=utf8"},
      // Sections.
      {"-d", {"-d", "fcfs,sjf"}, "d=fcfs,sjf"},
      {"--disciplines=", {"--disciplines=fcfs,sjf"}, "d=fcfs,sjf"},
      {"--disciplines apart", {"--disciplines", "fcfs,sjf"}, "d=fcfs,sjf"},
      {"--disc=", {"--disc=fcfs,sjf"}, "d=fcfs,sjf"},
      {"--d apart", {"--d", "fcfs,sjf"}, "d=fcfs,sjf"},
      {"-d attached", {"-dfcfs,sjf"}, "d=fcfs,sjf"},
      {"the last list wins", {"-d", "rr", "-d", "fcfs,sjf"}, "d=fcfs,sjf"},
      {"a value after a group", {"-std", "fcfs,sjf"}, "s t d=fcfs,sjf"},
      {"a value in a group", {"-tsdfcfs,sjf"}, "s t d=fcfs,sjf"},
      {"every name",
       {"-d", "pprio,prio,hrrn,srtf,rrq,frr,rr,fcfs,sjf,mlfq"},
       "d=pprio,prio,hrrn,srtf,rrq,frr,rr,fcfs,sjf,mlfq"},
      {"the defaults spelt out", {"-d", "mlfq,sjf,fcfs,rr,frr"}, ""},
      // Slices.
      {"-q2", {"-q2"}, "q=2"},
      {"--quantum=2", {"--quantum=2"}, "q=2"},
      {"--quantu 2", {"--quantu", "2"}, "q=2"},
      {"leading zeros", {"-q", "002"}, "q=2"},
      {"the largest quantum", {"-q", "2147483647"}, "q=2147483647"},
      {"the last quantum wins", {"-q", "7", "-sq", "2"}, "s q=2"},
      {"-Q", {"-Q", "5,6"}, "Q=5,6"},
      {"--quanta=2", {"--quanta=2"}, "Q=2"},
      {"--quanta apart", {"--quanta", "2"}, "Q=2"},
      {"-Q in a group", {"-sQ2"}, "s Q=2"},
      {"sixteen levels", {"-Q", sixteen}, "Q=" + sixteen},
      {"a quantum and levels are apart", {"-q", "3", "-Q", "5,6"}, "q=3 Q=5,6"},
      {"levels keep the quantum", {"-Q", "5,6", "-q", "3"}, "q=3 Q=5,6"},
      {"the defaults of the slices", {"-q", "1", "-Q", "1,2,3,4"}, ""},
      {"a list of quanta: each slice discipline once per quantum",
       {"-q", "2,1"},
       "d=mlfq,sjf,fcfs,rr,rr,frr,frr q=2,1"},
      {"quanta at the place of each, in the list's order",
       {"-d", "rrq,sjf,rr", "--quantum=3,1,2"},
       "d=rrq,rrq,rrq,sjf,rr,rr,rr q=3,1,2"},
      {"sixteen quanta", {"-d", "fcfs", "-q", sixteen}, "d=fcfs q=" + sixteen},
      {"the last list of quanta wins", {"-q", "2,3", "-q", "4"}, "q=4"},
      // The order of the rows.
      {"--order=input", {"--order=input"}, "o=input"},
      {"--order finish", {"--order", "finish"}, ""},
      {"--ord=input", {"--ord=input"}, "o=input"},
      {"the last order wins", {"--order=input", "--order=finish"}, ""},
      {"an order in any case, with blanks and tabs around it",
       {"--order= Input\t"},
       "o=input"},
      {"finish in capitals", {"--order=input", "--order=FINISH"}, ""},
      // The format.
      {"-f csv", {"-f", "csv"}, "f=csv"},
      {"--format=markdown", {"--format=markdown"}, "f=markdown"},
      {"-f json is -j", {"-fjson"}, "j"},
      {"a format in any case, with blanks around it",
       {"--format= Markdown "},
       "f=markdown"},
      {"JSON in capitals", {"-f", "JSON"}, "j"},
      {"the last format wins", {"-f", "CSV", "-f", "Text"}, ""},
      // Exercises from a seed.
      {"a seed", {"-r", "2026"}, "r=2026"},
      {"the greatest seed",
       {"--random=18446744073709551615"},
       "r=18446744073709551615"},
      {"a seed in a group", {"-sr0"}, "s r=0"},
      {"the generator's settings",
       {"-r1", "-n100", "--max-arrival=0", "--max-service=7",
        "--max-priority=2147483647", "--cycles=1000000", "--problem"},
       "r=1 n=100 A=0 S=7 P=2147483647 K=1000000 problem"},
      {"settings without -r", {"-n", "3", "--cyc=2"}, "n=3 K=2"},
      {"--pro is two options", {"--pro"}, "refused=unknownArgument:--pro"},
      {"--max- is three", {"--max-=3"}, "refused=unknownArgument:--max-=3"},
      {"a seed past 64 bits",
       {"-r", "18446744073709551616"},
       "refused=badSeed:18446744073709551616"},
      {"a negative seed", {"-r", "-1"}, "refused=badSeed:-1"},
      {"no processes", {"-n0"}, "refused=badProcesses:0"},
      {"101 processes", {"-n", "101"}, "refused=badProcesses:101"},
      {"a negative arrival", {"--max-arrival=-1"}, "refused=badMaxArrival:-1"},
      {"a service of 0", {"--max-service=0"}, "refused=badMaxService:0"},
      {"a priority past 32 bits",
       {"--max-priority=2147483648"},
       "refused=badMaxPriority:2147483648"},
      {"no cycles", {"--cycles=0"}, "refused=badCycles:0"},
      {"at the time bound",
       {"-r1", "-n100", "--max-service=21474835", "--max-arrival=47"},
       "r=1 n=100 A=47 S=21474835"},
      {"past the time bound",
       {"-r1", "-n100", "--max-service=21474835", "--max-arrival=48"},
       "r=1 n=100 A=48 S=21474835 refused=exerciseTooLong:"},
      {"the time bound only with -r",
       {"--max-service=2147483647"},
       "S=2147483647"},
      {"answers to check", {"--check=ans.txt", "-j"}, "j check=ans.txt"},
      {"answers to check, the next argument", {"--che", "-"}, "check=-"},
      {"--c is two options", {"--c=1"}, "refused=unknownArgument:--c=1"},
      {"answers to check of a drawn problem only",
       {"-r1", "--problem", "--check=ans.txt"},
       "r=1 problem check=ans.txt refused=problemWithCheck:"},
      {"--problem with --check, even without -r",
       {"--check=ans.txt", "--problem"},
       "problem check=ans.txt refused=problemWithCheck:"},
      {"-r with a file",
       {"-r1", "in.txt"},
       "r=1 file=in.txt refused=randomWithFile:"},
      {"a handout", {"--worksheet", "-r1"}, "r=1 worksheet"},
      {"a handout by a prefix", {"--w", "-r1"}, "r=1 worksheet"},
      {"--h still the help", {"--h"}, "h"},
      // The operands of --grade are answer files, which -r does not refuse.
      {"a gradebook", {"--grade", "-r1", "a.txt", "b.txt"},
       "r=1 grade file=a.txt file=b.txt"},
      {"a gradebook by a prefix", {"--gr", "-"}, "grade file=-"},
      // Operands.
      {"a file", {"in.txt"}, "file=in.txt"},
      {"a lone dash", {"-"}, "file=-"},
      {"files among options", {"a", "-s", "-", "b"}, "s file=a file=- file=b"},
      {"after --", {"--", "-s", "--"}, "file=-s file=--"},
      {"an empty argument is refused even after --",
       {"--", "a", ""},
       "file=a refused=unknownArgument:"},
      // Refusals: the first one ends the reading.
      {"unknown short", {"-y"}, "refused=unknownArgument:-y"},
      {"unknown in a group", {"-sy"}, "s refused=unknownArgument:-sy"},
      {"unknown long", {"--colour"}, "refused=unknownArgument:--colour"},
      {"a flag with a value",
       {"--stats=yes"},
       "refused=unknownArgument:--stats=yes"},
      {"an ambiguous prefix",
       {"--quant=2"},
       "refused=unknownArgument:--quant=2"},
      {"--t, both --timeline and --trace",
       {"--t"},
       "refused=unknownArgument:--t"},
      {"an empty argument", {"-s", "", "-t"}, "s refused=unknownArgument:"},
      {"an empty argument before -V", {"", "-V"}, "refused=unknownArgument:"},
      {"a control byte", {"-s\x1b"}, "s refused=unknownArgument:-s\x1b"},
      {"refused before help", {"-h", "-q"}, "h refused=needsValue:-q"},
      {"refused before the version",
       {"-V", "-y"},
       "V refused=unknownArgument:-y"},
      {"nothing after a refusal",
       {"-y", "-s", "file"},
       "refused=unknownArgument:-y"},
      {"an unknown encoding",
       {"--encoding=latin1"},
       "refused=unknownEncoding:latin1"},
      {"an empty encoding", {"--encoding="}, "refused=unknownEncoding:"},
      {"the encoding settled before a refusal before it",
       {"--cycles=0", "-se", "utf8"},
       "e=utf8 refused=badCycles:0"},
      {"an encoding refused before a refusal before it",
       {"-y", "-e", "latin1"},
       "refused=unknownEncoding:latin1"},
      {"-e as the value of -d", {"-d", "-e"}, "refused=unknownDiscipline:-e"},
      {"-e without a value", {"-e"}, "refused=needsValue:-e"},
      {"--encoding without a value",
       {"--encoding"},
       "refused=needsValue:--encoding"},
      {"a prefix without a value, as written",
       {"--quantu"},
       "refused=needsValue:--quantu"},
      {"-d without a value", {"-d"}, "refused=needsValue:-d"},
      {"-Q ending a group", {"-stQ"}, "s t refused=needsValue:-Q"},
      {"--disciplines without a value",
       {"--disciplines"},
       "refused=needsValue:--disciplines"},
      {"--quanta without a value", {"--quanta"}, "refused=needsValue:--quanta"},
      {"an unknown discipline",
       {"-d", "lottery"},
       "refused=unknownDiscipline:lottery"},
      {"unknown among known ones",
       {"--disciplines=fcfs,lottery,sjf"},
       "refused=unknownDiscipline:lottery"},
      {"names in any case", {"-d", "FCFS,Sjf"}, "d=fcfs,sjf"},
      {"an empty list", {"-d", ""}, "refused=unknownDiscipline:"},
      {"an empty name at the end", {"-dfcfs,"}, "refused=unknownDiscipline:"},
      {"blanks and tabs around names",
       {"-d", " fcfs, \tsjf\t,rr "},
       "d=fcfs,sjf,rr"},
      {"a blank inside a name",
       {"-d", "fcfs,s jf"},
       "refused=unknownDiscipline:s jf"},
      {"a name of blanks is empty",
       {"-d", "fcfs, ,sjf"},
       "refused=unknownDiscipline:"},
      {"a refused name in the case typed, without its blanks",
       {"-d", "fcfs,  Lottery "},
       "refused=unknownDiscipline:Lottery"},
      {"a repeat in another case",
       {"-d", "FCFS,fcfs"},
       "refused=duplicateDiscipline:fcfs"},
      {"all: every row in the table's order", {"-d", "all"}, "d=" + every},
      {"all in any case, with blanks", {"--disciplines= ALL\t"}, "d=" + every},
      {"a name after all is a repeat",
       {"-d", "all,fcfs"},
       "refused=duplicateDiscipline:fcfs"},
      {"all after a name is a repeat",
       {"-d", "fcfs,All"},
       "refused=duplicateDiscipline:All"},
      {"all twice", {"-d", "all,all"}, "refused=duplicateDiscipline:all"},
      {"all is no prefix", {"-d", "al"}, "refused=unknownDiscipline:al"},
      {"a non-ASCII letter is not folded",
       {"-d",
        "\xef\xbc\xa6"
        "cfs"},
       "refused=unknownDiscipline:\xef\xbc\xa6"
       "cfs"},
      {"a long name whole",
       {"-d", long40},
       "refused=unknownDiscipline:" + long40},
      {"a name twice", {"-d", "rr,fcfs,rr"}, "refused=duplicateDiscipline:rr"},
      {"the first refusal in the list",
       {"-d", "sjf,sjf,lottery"},
       "refused=duplicateDiscipline:sjf"},
      {"a refused list keeps the sections",
       {"-d", "rr", "-d", "rr,x"},
       "d=rr refused=unknownDiscipline:x"},
      {"quantum 0", {"-q", "0"}, "refused=badQuantum:0"},
      {"quantum -1", {"-q", "-1"}, "refused=badQuantum:-1"},
      {"quantum +1", {"-q", "+1"}, "refused=badQuantum:+1"},
      {"quantum past 32 bits",
       {"-q", "2147483648"},
       "refused=badQuantum:2147483648"},
      {"quantum 1.5", {"--quantum=1.5"}, "refused=badQuantum:1.5"},
      {"quantum with a blank", {"--quantum", "2 "}, "refused=badQuantum:2 "},
      {"quantum empty", {"--quantum="}, "refused=badQuantum:"},
      {"quantum in letters", {"-qtwo"}, "refused=badQuantum:two"},
      {"a quantum twice", {"-q", "2,1,2"}, "refused=badQuantum:2,1,2"},
      {"an empty quantum", {"-q", "2,,1"}, "refused=badQuantum:2,,1"},
      {"seventeen quanta",
       {"-q", sixteen + ",17"},
       "refused=badQuantum:" + sixteen + ",17"},
      {"a refused list keeps the quanta",
       {"-q", "3", "-q", "3,x"},
       "q=3 refused=badQuantum:3,x"},
      {"an order there is not",
       {"--order=typed"},
       "refused=unknownOrder:typed"},
      {"an order in capitals", {"--order=INPUT"}, "o=input"},
      {"a refused order in the case typed, without its blanks",
       {"--order= Typed "},
       "refused=unknownOrder:Typed"},
      {"a blank inside an order",
       {"--order=in put"},
       "refused=unknownOrder:in put"},
      {"an order of blanks is empty", {"--order=  "}, "refused=unknownOrder:"},
      {"an order is no prefix", {"--order=in"}, "refused=unknownOrder:in"},
      {"a format there is not, as typed without its blanks",
       {"-f", " Xml\t"},
       "refused=unknownFormat:Xml"},
      {"a non-ASCII letter in a format is not folded",
       {"-f",
        "\xef\xbd\x83"
        "sv"},
       "refused=unknownFormat:\xef\xbd\x83"
       "sv"},
      {"a format without a value", {"--format"}, "refused=needsValue:--format"},
      {"an order without a value", {"--order"}, "refused=needsValue:--order"},
      {"a value is the next argument, whatever it is",
       {"-q", "-s"},
       "refused=badQuantum:-s"},
      {"levels empty", {"-Q", ""}, "refused=badLevels:"},
      {"a level 0", {"-Q", "1,0,3"}, "refused=badLevels:1,0,3"},
      {"a trailing comma", {"--quanta=1,2,"}, "refused=badLevels:1,2,"},
      {"a leading comma", {"-Q,1"}, "refused=badLevels:,1"},
      {"a level past 32 bits",
       {"-Q", "1,2147483648"},
       "refused=badLevels:1,2147483648"},
      {"17 levels",
       {"-Q", sixteen + ",17"},
       "refused=badLevels:" + sixteen + ",17"},
      {"levels take the rest of a group",
       {"-Q1,2dfcfs"},
       "refused=badLevels:1,2dfcfs"},
      {"a refused list keeps the levels",
       {"-Q", "3", "-Q", "3,0"},
       "Q=3 refused=badLevels:3,0"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure's message; without it, a failure would point only to the shared
    // line below.
    SCOPED_TRACE(c.name);
    // EXPECT rather than ASSERT, so that one failing case does not hide the results of those after
    // it.
    EXPECT_EQ(described(parsed(c.args)), c.options);
  }
}

// What a run may open, which the fuzzing of the command line must not ask it
// to: every operand and every option's file, "-" among them.
TEST(OptionParser, NamedFilesAreTheOperandsAndTheOptionsFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Views of string literals, which last as long as the program; the comparison is of their
    // bytes, not of their addresses. The order counts: operands come before the answer file even
    // when typed after it, so "--check", "-", "in" gives "in" and then "-". An empty name after
    // "--check=" is still one entry, unlike the empty list of the first case.
    std::vector<std::string_view> files;
  } cases[] = {
      {"none", {"-s", "-r1"}, {}},
      {"operands", {"a", "-", "b"}, {"a", "-", "b"}},
      {"the answer file", {"-r1", "--check=ans.txt"}, {"ans.txt"}},
      {"the answer file as the next argument, a prefix", {"--ch", "x"}, {"x"}},
      {"the answer file after the operands",
       {"--check", "-", "in"},
       {"in", "-"}},
      {"an empty answer file's name", {"--check="}, {""}},
      {"a gradebook's answer files",
       {"--grade", "a.txt", "b.txt"},
       {"a.txt", "b.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Options is a temporary that lives until this comparison is done. Storing the result of
    // namedFiles first and comparing later would not be equivalent, since checkFile is a string
    // owned by the Options and a view of it would outlive its bytes.
    EXPECT_EQ(namedFiles(parsed(c.args)), c.files);
  }
}
