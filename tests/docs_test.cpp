// The two guides, README.md and README.zh-CN.md, and the two manual pages
// kept in step with the program: every option and the messages with the
// same placeholders in both guides, every text of the catalog in all four,
// and the counts they spell out in words the tables' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_texts.h"
#include "explain/statistics.h"
#include "sched/disciplines.h"
#include "tests/dialogue_model.h"
#include "tests/source_tree.h"

namespace {

// The catalog's identifiers beside their texts, as core/texts.def lists them.
struct CatalogEntry {
  const char* name;
  TextId id;
};
#pragma push_macro("TEXT")
#undef TEXT
constexpr CatalogEntry CATALOG[] = {
#define TEXT(id, utf8) {#id, id},
#define FILE_TEXT(id, path) {#id, id},
#include "core/texts.def"
#undef TEXT
#undef FILE_TEXT
};
#pragma pop_macro("TEXT")

// A manual page's source as it reads, a paragraph a line: the macros'
// arguments joined as they are set (the font-alternating ones without
// blanks), every font change, break point and zero-width mark gone, the
// named characters and escapes as the characters they stand for, and the
// lines of a filled paragraph joined by a blank, as roff fills them.
std::string manPageText(const std::string& source) {
  struct Named {
    std::string_view escape;
    std::string_view text;
  };
  constexpr Named NAMED[] = {
      {"\\(aq", "'"},   {"\\(dq", "\""},     {"\\(lq", "\u201c"},
      {"\\(rq", "\u201d"}, {"\\(md", "\u00b7"}, {"\\-", "-"},
      {"\\~", " "},     {"\\e", "\\"},       {"\\\\", "\\"},
      {"\\ ", " "},     {"\\:", ""},         {"\\&", ""},
      {"\\%", ""},      {"\\c", ""}};
  // The requests that end a paragraph (their own text, a heading or a tag,
  // stands alone), and those that start and end lines set as they are.
  constexpr std::string_view BREAKS[] = {"TH", "SH", "SS", "PP", "LP", "P",
                                         "TP", "IP", "HP", "br", "sp", "RS",
                                         "RE", "EX", "EE", "nf", "fi"};
  std::string text;
  std::string paragraph;
  const auto endParagraph = [&text, &paragraph] {
    if (!paragraph.empty()) text += paragraph + "\n";
    paragraph.clear();
  };
  bool asTyped = false;  // between .EX and .EE, or .nf and .fi
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    if (line.rfind(".\\\"", 0) == 0) continue;  // a comment
    bool breaks = false;
    if (!line.empty() && line[0] == '.') {
      const size_t blank = line.find(' ');
      const std::string macro = line.substr(1, blank - 1);
      const std::string rest =
          blank == std::string::npos ? "" : line.substr(blank + 1);
      for (std::string_view b : BREAKS) breaks |= macro == b;
      if (macro == "EX" || macro == "nf") asTyped = true;
      if (macro == "EE" || macro == "fi") asTyped = false;
      const std::string_view fonts = "BIR";
      const bool alternating = macro.size() == 2 &&
                               fonts.find(macro[0]) != std::string::npos &&
                               fonts.find(macro[1]) != std::string::npos;
      line.clear();
      // The arguments, each a word or a quoted string.
      for (size_t i = 0; i < rest.size();) {
        if (rest[i] == ' ') {
          ++i;
          continue;
        }
        std::string argument;
        if (rest[i] == '"') {
          const size_t close = rest.find('"', i + 1);
          argument = rest.substr(i + 1, close - i - 1);
          i = close == std::string::npos ? rest.size() : close + 1;
        } else {  // up to a blank, which "\ " is not
          size_t next = i;
          while (next < rest.size() && rest[next] != ' ') {
            next += rest[next] == '\\' ? 2 : 1;
          }
          next = std::min(next, rest.size());
          argument = rest.substr(i, next - i);
          i = next;
        }
        if (!line.empty() && !alternating) line += ' ';
        line += argument;
      }
    }
    std::string plain;
    for (size_t i = 0; i < line.size();) {
      if (line[i] != '\\') {
        plain += line[i++];
        continue;
      }
      if (line.compare(i, 2, "\\f") == 0) {  // a font: \fB, \f(CW, \f[CW]
        i += 2;
        if (i < line.size() && line[i] == '(') {
          i += 3;
        } else if (i < line.size() && line[i] == '[') {
          i = line.find(']', i) + 1;
        } else {
          i += 1;
        }
        continue;
      }
      bool named = false;
      for (const Named& n : NAMED) {
        if (line.compare(i, n.escape.size(), n.escape) == 0) {
          plain += n.text;
          i += n.escape.size();
          named = true;
          break;
        }
      }
      if (!named) plain += line[i++];
    }
    if (breaks || asTyped) {
      endParagraph();
      if (!plain.empty()) text += plain + "\n";
    } else if (!plain.empty()) {
      paragraph += (paragraph.empty() ? "" : " ") + plain;
    }
  }
  endParagraph();
  return text;
}

// A guide's Markdown as it reads, a paragraph a line: the lines of a
// paragraph or a list item joined by a blank, as a soft line break shows;
// a table's rows, headings and the lines of a fenced block each stand
// alone.
std::string guideText(const std::string& markdown) {
  std::string text;
  std::string paragraph;
  bool fenced = false;
  size_t start = 0;
  while (start < markdown.size()) {
    size_t end = markdown.find('\n', start);
    if (end == std::string::npos) end = markdown.size();
    const std::string line = markdown.substr(start, end - start);
    start = end + 1;
    const size_t indent = std::min(line.find_first_not_of(' '), line.size());
    const std::string body = line.substr(indent);
    const bool fence = body.rfind("```", 0) == 0;
    const bool item = body.rfind("- ", 0) == 0 || body.rfind("* ", 0) == 0 ||
                      (!body.empty() && body[0] >= '0' && body[0] <= '9' &&
                       body.find(". ") != std::string::npos &&
                       body.find(". ") < 4);
    const bool alone = fenced || fence || body.empty() || body[0] == '|' ||
                       body[0] == '#' || body[0] == '!';
    if (fence) fenced = !fenced;
    if (alone || item) {
      if (!paragraph.empty()) text += paragraph + "\n";
      paragraph.clear();
    }
    if (alone) {
      text += line + "\n";
    } else {
      paragraph += (paragraph.empty() ? "" : " ") + body;
    }
  }
  if (!paragraph.empty()) text += paragraph + "\n";
  return text;
}

// Whether a line (a paragraph) of `document` holds `text`'s fixed pieces, the parts
// between its slots (%0 to %9), in order: a slot stands for whatever the
// document writes there (a placeholder such as N or NAME, or an example's
// value). Blanks at either end of the text are layout, not part of it.
bool holdsText(const std::string& document, const std::string& text) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '0' &&
        text[i + 1] <= '9') {
      pieces.emplace_back();
      ++i;
    } else {
      pieces.back() += text[i];
    }
  }
  pieces.front().erase(0, pieces.front().find_first_not_of(' '));
  const size_t last = pieces.back().find_last_not_of(' ');
  pieces.back().erase(last == std::string::npos ? 0 : last + 1);
  size_t start = 0;
  while (start < document.size()) {
    size_t end = document.find('\n', start);
    if (end == std::string::npos) end = document.size();
    const std::string_view line(document.data() + start, end - start);
    start = end + 1;
    size_t at = 0;
    bool all = true;
    for (const std::string& piece : pieces) {
      const size_t found = line.find(piece, at);
      if (found == std::string_view::npos) {
        all = false;
        break;
      }
      at = found + piece.size();
    }
    if (all) return true;
  }
  return false;
}

// The documents a user reads, each as its text. The program speaks Chinese
// only, and the English documents quote its texts as it prints them (with
// English placeholders in the slots and an English gloss beside), so the
// catalog's one form is looked for in every document.
struct Document {
  const char* path;
  std::string text;
};

std::vector<Document> documents() {
  std::vector<Document> docs;
  for (const char* guide : {"README.md", "README.zh-CN.md"}) {
    docs.push_back({guide, guideText(sourceFileText(guide))});
  }
  for (const char* page : {"doc/sched-compare.1", "doc/zh_CN/sched-compare.1"}) {
    docs.push_back({page, manPageText(sourceFileText(page))});
  }
  return docs;
}

// A count from 1 to 20 as the documents spell it: in English, or in Chinese.
std::string countWord(int32_t n, bool chinese) {
  const char* const english[] = {
      "zero",    "one",     "two",       "three",    "four",
      "five",    "six",     "seven",     "eight",    "nine",
      "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
      "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  const char* const digits[] = {"零", "一", "二", "三", "四",
                                "五", "六", "七", "八", "九"};
  if (n < 0 || n > 20) return std::to_string(n);
  if (!chinese) return english[n];
  if (n <= 10) return n == 10 ? "十" : digits[n];
  return std::string(n >= 20 ? "二十" : "十") + (n % 10 ? digits[n % 10] : "");
}

// A message with its slots filled by the placeholders the guides write.
std::string message(TextId id, std::initializer_list<std::string> slots) {
  // Slot %0 takes the first placeholder, %1 the second, and so on: {"K", "TOKEN"} puts K where the
  // program prints the process number and TOKEN where it prints the input. The result is the exact
  // text the guides have to contain.
  return utf8Message(id, slots);
}

}  // namespace

TEST(Guides, EveryOptionAndEveryMessageIsInBoth) {
  const std::vector<std::string> options = {"`-d LIST`",
                                            "`--disciplines=LIST`",
                                            "`-q LIST`",
                                            "`--quantum=LIST`",
                                            "`-Q LIST`",
                                            "`--quanta=LIST`",
                                            "`-s`",
                                            "`--stats`",
                                            "`-t`",
                                            "`--timeline`",
                                            "`-x`",
                                            "`--trace`",
                                            "`-e ENC`",
                                            "`--encoding=ENC`",
                                            "`-h`",
                                            "`--help`",
                                            "`-V`",
                                            "`--version`",
                                            "`-j`",
                                            "`--json`",
                                            "`--order=ORDER`",
                                            "`-f FORMAT`",
                                            "`--format=FORMAT`",
                                            "`--quiet`",
                                            "`-`",
                                            "`--`",
                                            "`-r SEED`",
                                            "`--random=SEED`",
                                            "`-n N`",
                                            "`--processes=N`",
                                            "`--max-arrival=A`",
                                            "`--max-service=S`",
                                            "`--max-priority=P`",
                                            "`--cycles=K`",
                                            "`--problem`",
                                            "`--check=FILE`",
                                            "`--worksheet`",
                                            "`--grade FILE...`"};
  std::string names;
  for (const DisciplineEntry& d : DISCIPLINES) {
    if (!names.empty()) names += FIXED_TEXTS[LIST_SEPARATOR].utf8;
    names += d.name;
  }
  const std::vector<std::string> messages = {
      message(COUNT_NOT_AN_INTEGER, {"TOKEN"}),
      message(COUNT_NOT_AN_INTEGER_HALF_WIDTH, {"TOKEN"}),
      message(COUNT_OUT_OF_RANGE, {"N"}),
      message(ARRIVAL_NOT_AN_INTEGER, {"K", "TOKEN"}),
      message(SERVICE_NOT_AN_INTEGER, {"K", "TOKEN"}),
      message(PRIORITY_NOT_AN_INTEGER, {"K", "TOKEN"}),
      message(FIELD_OUT_OF_RANGE, {"K", "FIELD", "TOKEN"}),
      message(ARRIVAL_NOT_AN_INTEGER, {"K", "TOKEN"}) +
          message(NAME_IS_A_NUMBER, {"NAME"}),
      message(CONTINUE_LIST, {"K"}),
      message(CONTINUE_LIST_PRIORITY, {"K"}),
      message(NEGATIVE_SERVICE, {"K", "NAME", "S"}),
      message(NAME_TOO_LONG, {"K"}),
      message(TIME_OUT_OF_RANGE, {}),
      message(LIST_CUT_SHORT, {"N"}),
      message(LINE_TOO_LONG, {}),
      message(INPUT_FILE_UNREADABLE, {"FILE", "REASON"}),
      message(READ_FAILED, {}),
      message(WRITE_FAILED, {}),
      message(UNKNOWN_ARGUMENT, {"ARGUMENT"}),
      message(UNKNOWN_DISCIPLINE, {"NAME", names}),
      message(DUPLICATE_DISCIPLINE, {"NAME"}),
      message(BAD_QUANTUM, {"VALUE"}),
      message(BAD_LEVELS, {"VALUE"}),
      message(OPTION_NEEDS_VALUE, {"OPTION"}),
      message(UNKNOWN_ENCODING, {"VALUE"}),
      message(UNKNOWN_ORDER, {"VALUE"}),
      message(UNKNOWN_FORMAT, {"VALUE"}),
      message(BAD_SEED, {"VALUE"}),
      message(BAD_PROCESSES, {"VALUE"}),
      message(BAD_MAX_ARRIVAL, {"VALUE"}),
      message(BAD_MAX_SERVICE, {"VALUE"}),
      message(BAD_MAX_PRIORITY, {"VALUE"}),
      message(BAD_CYCLES, {"VALUE"}),
      message(EXERCISE_TOO_LONG, {}),
      message(RANDOM_WITH_FILE, {}),
      message(PROBLEM_WITH_CHECK, {}),
      message(SEEDED_PROBLEM_HEADER, {"SEED", "K"}),
      message(MARK_CYCLE, {"K"}),
      message(MARK_ALL_RIGHT, {"TITLE", "R", "T"}),
      message(MARK_SOME_RIGHT, {"TITLE", "R", "T"}),
      message(MARK_UNANSWERED, {"TITLE"}),
      message(MARK_FINISH, {"NAME", "F", "X"}),
      message(MARK_TURNAROUND, {"NAME", "T", "X"}),
      message(MARK_WEIGHTED, {"NAME", "W", "X"}),
      message(MARK_WAITING, {"NAME", "T", "X"}),
      message(MARK_RESPONSE, {"NAME", "T", "X"}),
      message(MARK_MEAN_TURNAROUND, {"T", "X"}),
      message(MARK_MEAN_WEIGHTED, {"W", "X"}),
      message(MARK_MEAN_WAITING, {"T", "X"}),
      message(MARK_MEAN_RESPONSE, {"T", "X"}),
      message(MARK_MISSING, {"NAME"}),
      message(MARK_FROM_HERE, {"LINE"}),
      message(MARK_TOTAL, {"R", "T"}),
      message(ANSWER_UNREADABLE, {"L", "TEXT"}),
      message(ANSWER_NO_SECTION, {"L", "TITLE"}),
      message(ANSWER_AMBIGUOUS, {"L", "TITLE"}),
      message(ANSWER_NO_PROCESS, {"L", "NAME"}),
      message(ANSWER_DUPLICATE, {"L", "NAME"}),
      message(ANSWER_LINE_TOO_LONG, {"L"}),
      message(ANSWER_NO_CYCLE, {"L", "N", "K"}),
      message(ANSWER_FILE_UNREADABLE, {"FILE", "REASON"}),
      message(ANSWER_FILE_DEVICE, {"FILE"}),
      message(EXERCISE_LINE, {"sched-compare ARGS"}),
      message(EXERCISE_LINE_UNREADABLE, {"L", "TEXT"}),
      message(EXERCISE_LINE_CONFLICT, {}),
      message(WORKSHEET_TASK, {"TITLES"}),
      message(GRADE_LINE, {"FILE", "R", "T"}),
      message(GRADE_LINE_PROBLEMS, {"FILE", "R", "T"}),
      utf8Message(GRADE_CSV_HEADER, {}),
  };
  for (const char* guide : {"README.md", "README.zh-CN.md"}) {
    const std::string text = sourceFileText(guide);
    ASSERT_FALSE(text.empty()) << guide;
    for (const std::string& option : options) {
      EXPECT_NE(text.find(option), std::string::npos)
          << guide << ": " << option;
    }
    for (const std::string& m : messages) {
      EXPECT_NE(text.find(m), std::string::npos) << guide << ": " << m;
    }
  }
  // The usage text ends by naming both manual pages, the second one before
  // installing.
  const std::string help = FIXED_TEXTS[HELP].utf8;  // its last line is prose
  const std::string lastLine = help.substr(help.rfind('\n') + 1);
  EXPECT_NE(lastLine.find("man sched-compare"), std::string::npos) << lastLine;
  EXPECT_NE(lastLine.find("man ./doc/zh_CN/sched-compare.1"), std::string::npos)
      << lastLine;
  // Each links to the other near its top.
  EXPECT_NE(
      sourceFileText("README.md").substr(0, 200).find("(README.zh-CN.md)"),
      std::string::npos);
  EXPECT_NE(
      sourceFileText("README.zh-CN.md").substr(0, 200).find("(README.md)"),
      std::string::npos);
}

// Every text a user can meet, in both guides and both manual pages, each
// where the document explains it. The usage text is the one exception: it
// is what --help prints (its options are checked above), and the lines of
// each discipline in it are its pieces.
TEST(Documents, EveryTextOfTheCatalogIsInEach) {
  std::vector<TextId> usage = {HELP};
  for (const DisciplineEntry& d : DISCIPLINES) usage.push_back(d.help);
  const std::vector<Document> docs = documents();
  for (const CatalogEntry& entry : CATALOG) {
    bool inUsage = false;
    for (TextId id : usage) inUsage |= id == entry.id;
    if (inUsage) continue;
    const std::string text = FIXED_TEXTS[entry.id].utf8;
    for (const Document& doc : docs) {
      ASSERT_FALSE(doc.text.empty()) << doc.path;
      EXPECT_TRUE(holdsText(doc.text, text))
          << doc.path << " lacks " << entry.name << ": " << text;
    }
  }
}

// What a document spells out as a count in words is the table's figure (the
// catalog's texts included): a new discipline, a new default or a new mean
// makes this fail, naming the phrase to change.
TEST(Documents, CountsInWordsAreTheTables) {
  int32_t slices = 0;
  for (const DisciplineEntry& d : DISCIPLINES) {
    slices += d.parameter == TitleParameter::quantum ? 1 : 0;
  }
  const int32_t defaults = SectionList{}.count;
  const int32_t levels = SchedParameters{}.levelCount;
  struct Case {
    const char* document;
    const char* phrase;  // % is the count, spelt as the document spells it
    int32_t count;
  } cases[] = {
      {"README.md", "chooses among % disciplines", DISCIPLINE_COUNT},
      {"README.md", "names all % in this order", DISCIPLINE_COUNT},
      {"doc/sched-compare.1", "alone names all % in this order", DISCIPLINE_COUNT},
      {"README.zh-CN.md", "可以在%种调度算法中选择", DISCIPLINE_COUNT},
      {"README.zh-CN.md", "表示全部%种", DISCIPLINE_COUNT},
      {"doc/zh_CN/sched-compare.1", "表示全部%种", DISCIPLINE_COUNT},
      {"app/help.txt", "all 表示全部%种", DISCIPLINE_COUNT},
      {"README.md", "(the % above unless", defaults},
      {"doc/sched-compare.1", "the first % run", defaults},
      {"README.zh-CN.md", "不带选项时是下面这%种", defaults},
      {"README.zh-CN.md", "就是上面%种", defaults},
      {"doc/zh_CN/sched-compare.1", "时是这%种算法", defaults},
      {"README.md", "queue with % levels", levels},
      {"README.md", "(% levels with quanta", levels},
      {"README.zh-CN.md", "%级的多级反馈队列", levels},
      {"README.zh-CN.md", "默认%级", levels},
      {"doc/zh_CN/sched-compare.1", "默认%级", levels},
      {"README.md", "each of the % that", slices},
      {"doc/sched-compare.1", "Each of the % that", slices},
      {"README.zh-CN.md", "中的这%种算法每个时间片", slices},
      {"doc/zh_CN/sched-compare.1", "中的这%种算法", slices},
      {"README.md", "The % textbook disciplines", DISCIPLINE_COUNT - defaults},
      {"doc/sched-compare.1", "The % disciplines below", DISCIPLINE_COUNT - defaults},
      {"README.zh-CN.md", "%种教科书上的算法", DISCIPLINE_COUNT - defaults},
      {"doc/zh_CN/sched-compare.1", "下面%种是教科书上的算法", DISCIPLINE_COUNT - defaults},
      {"README.md", "the % means", MEAN_COUNT},
      {"README.md", "the means of the % figures", MEAN_COUNT},
      {"doc/sched-compare.1", "the % means", MEAN_COUNT},
      {"doc/zh_CN/sched-compare.1", "%项平均值，以及", MEAN_COUNT},
      {"core/texts.def", "\"%项平均值的条形图\"", MEAN_COUNT},
  };
  for (const Case& c : cases) {
    const std::string path = c.document;
    const bool chinese = path.find("zh") != std::string::npos ||
                         path == "app/help.txt" || path == "core/texts.def";
    std::string text = sourceFileText(path);
    if (path.size() > 2 && path.compare(path.size() - 2, 2, ".1") == 0) {
      text = manPageText(text);
    } else if (path.size() > 3 && path.compare(path.size() - 3, 3, ".md") == 0) {
      text = guideText(text);
    }
    std::string phrase = c.phrase;
    phrase.replace(phrase.find('%'), 1, countWord(c.count, chinese));
    EXPECT_NE(text.find(phrase), std::string::npos)
        << c.document << " lacks \"" << phrase << "\"";
  }
}

// Both manual pages set with no warning from groff or mandoc, as CI lints
// them: a line of Chinese with no point to break at is one.
TEST(Documents, ManualPagesRenderWithNoWarning) {
  if (std::system("command -v groff >/dev/null && command -v mandoc >/dev/null") != 0) {
    GTEST_SKIP() << "groff and mandoc are not both installed";
  }
  for (const char* page : {"doc/sched-compare.1", "doc/zh_CN/sched-compare.1"}) {
    const std::string path = std::string(SCHED_SOURCE_DIR) + "/" + page;
    const std::string command = "groff -k -man -ww -z -Tutf8 '" + path +
                                "' 2>&1; mandoc -T lint '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      said.append(buffer, n);
    }
    pclose(pipe);
    EXPECT_EQ(said, "") << page;
  }
}
