#include "explain/marking.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <streambuf>
#include <unordered_map>

#include <sys/stat.h>

#include "core/characters.h"
#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "core/token_reader.h"
#include "explain/from_here.h"
#include "explain/json_report.h"
#include "explain/statistics.h"
#include "sched/disciplines.h"

// Works on the digits as text, half away from zero, because a double would get some answers wrong:
// 1.005 is stored slightly below its value and would round to 1.00, where this gives 1.01. The
// third decimal alone decides. "5.", ".5" and "+5" are refused, and `rounded` is then left
// unchanged.
bool roundedAnswer(std::string_view answer, std::string& rounded) {
  bool negative = false;
  if (!answer.empty() && answer[0] == '-') {
    negative = true;
    answer.remove_prefix(1);
  }
  const size_t point = answer.find('.');
  std::string_view whole = answer.substr(0, point);
  std::string_view fraction = point == std::string_view::npos
                                  ? std::string_view()
                                  : answer.substr(point + 1);
  if (whole.empty() || (point != std::string_view::npos && fraction.empty())) {
    return false;
  }
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      if (c < '0' || c > '9') return false;
    }
  }
  // The hundredths as decimal digits, one carried in from the thousandths.
  std::string digits(whole);
  digits += fraction.size() > 0 ? fraction[0] : '0';
  digits += fraction.size() > 1 ? fraction[1] : '0';
  if (fraction.size() > 2 && fraction[2] >= '5') {
    // Trailing nines turn to zeros until a digit can take the carry. 9.995 starts as 999, becomes
    // 000 and gets a 1 in front: 1000, so 10.00.
    size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[at - 1];
    }
  }
  // Leading zeros go, but three digits must remain, one before the point and two after. 007.5 is
  // held as 00750 and loses two zeros, giving 7.50; 0 is held as 000 and loses none.
  const size_t leading =
      std::min(digits.find_first_not_of('0'), digits.size() - 3);
  digits.erase(0, leading);
  // A value that rounds to zero drops its sign, so -0.004 gives 0.00 and not -0.00.
  const bool zero = digits.find_first_not_of("0") == std::string::npos;
  rounded = (negative && !zero ? "-" : "") +
            digits.substr(0, digits.size() - 2) + "." +
            digits.substr(digits.size() - 2);
  return true;
}

bool exerciseStatement(std::string_view line, std::string_view& statement) {
  const auto blanks = [&line] {
    while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
      line.remove_prefix(1);
    }
  };
  blanks();
  if (!line.empty() && line[0] == '#') {
    line.remove_prefix(1);
    blanks();
  }
  // The text before the slot in each encoding, found once.
  const auto headOf = [](std::string_view text) {
    return text.substr(0, text.find("%0"));
  };
  static const std::string_view heads[] = {
      headOf(FIXED_TEXTS[EXERCISE_LINE].gbk),
      headOf(FIXED_TEXTS[EXERCISE_LINE].utf8)};
  for (const std::string_view head : heads) {
    if (line.substr(0, head.size()) == head) {
      statement = line.substr(head.size());
      return true;
    }
  }
  return false;
}

namespace {

// Where a section's result lines go while it is run for its marking.
class Discard : public std::streambuf {
  // Anything but eof means success here; the base class would return eof, and the stream would go
  // bad at the first character.
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string_view gbkText(TextId id) { return FIXED_TEXTS[id].gbk; }
std::string_view utf8Text(TextId id) { return FIXED_TEXTS[id].utf8; }

// A fixed text as written in either encoding.
bool isText(std::string_view written, std::string_view gbk,
            std::string_view utf8) {
  return written == gbk || written == utf8;
}

bool ascii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  });
}

// The cycle's names and section titles, each converted once, so that a line
// of answers is matched in the time it takes to read it. A name as written
// is a process's when the bytes are the same, or the same once one of them
// is read from GBK into UTF-8; the first process of the table it fits wins.
class CycleNames {
 public:
  explicit CycleNames(const SectionList& sections) {
    written_.reserve(static_cast<size_t>(processCount));
    utf8_.reserve(static_cast<size_t>(processCount));
    for (int32_t i = 0; i < processCount; ++i) {
      const std::string_view name = inputTable[i].name.view();
      // A name that is UTF-8 already reads as itself.
      if (!written_.emplace(name, i).second || ascii(name) ||
          validUtf8(name)) {
        continue;
      }
      // Only a hash of the converted name is kept, which the widest names
      // leave small; it is converted again for the line that fits it.
      const std::string utf8 = nameAsUtf8(name);
      if (utf8Slot(utf8) >= 0) continue;
      utf8_.emplace(std::hash<std::string_view>()(utf8), i);
    }
    for (int32_t s = 0; s < sections.count; ++s) {
      const DisciplineEntry& d = DISCIPLINES[sections.rows[s]];
      SectionTitles t{d.name, gbkText(d.title), utf8Text(d.title), {}, {}};
      const std::string parameters = sectionParameters(sections, s);
      if (!parameters.empty()) {
        const LinePart name = d.title;
        t.titledGbk = filledText(TITLED, false, {name, parameters});
        t.titledUtf8 = filledText(TITLED, true, {name, parameters});
      }
      titles_.push_back(std::move(t));
    }
  }

  // The slot of the process `written` names, or -1.
  int32_t slotOf(std::string_view written) const {
    int32_t slot = writtenSlot(written);
    const auto better = [&slot](int32_t s) {
      if (s >= 0 && (slot < 0 || s < slot)) slot = s;
    };
    if (!utf8_.empty()) better(utf8Slot(written));
    // Bytes that are UTF-8 already, ASCII above all, read as themselves.
    if (!ascii(written) && !validUtf8(written)) {
      better(writtenSlot(nameAsUtf8(written)));
    }
    return slot;
  }

  // Whether `title` names section `s`: by the discipline's name or title,
  // which fit every section of the discipline, or by its title with the
  // parameters it ran with.
  bool names(std::string_view title, int32_t s) const {
    const SectionTitles& t = titles_[static_cast<size_t>(s)];
    return title == t.name || title == t.gbk || title == t.utf8 ||
           (!t.titledGbk.empty() &&
            (title == t.titledGbk || title == t.titledUtf8));
  }

  int32_t sectionCount() const { return static_cast<int32_t>(titles_.size()); }

 private:
  struct SectionTitles {
    std::string_view name;
    std::string_view gbk;
    std::string_view utf8;
    std::string titledGbk;  // empty when the section has no parameters
    std::string titledUtf8;
  };

  int32_t writtenSlot(std::string_view name) const {
    const auto found = written_.find(name);
    return found == written_.end() ? -1 : found->second;
  }

  int32_t utf8Slot(std::string_view utf8) const {
    int32_t slot = -1;
    const auto range = utf8_.equal_range(std::hash<std::string_view>()(utf8));
    for (auto at = range.first; at != range.second; ++at) {
      if ((slot < 0 || at->second < slot) &&
          nameAsUtf8(inputTable[at->second].name.view()) == utf8) {
        slot = at->second;
      }
    }
    return slot;
  }

  // Each name once, at its first slot; the converted ones that differ from
  // every name as written and from each other.
  std::unordered_map<std::string_view, int32_t> written_;
  std::unordered_multimap<size_t, int32_t> utf8_;
  std::vector<SectionTitles> titles_;
};

// A title with its colon, ASCII or full-width in either encoding, taken off.
std::string_view withoutColon(std::string_view t) {
  if (!t.empty() && t.back() == ':') return t.substr(0, t.size() - 1);
  constexpr std::string_view UTF8_COLON = "\xEF\xBC\x9A";
  if (t.size() >= 3 && t.substr(t.size() - 3) == UTF8_COLON) {
    return t.substr(0, t.size() - 3);
  }
  // In GBK only where a character starts: the pairs are read from the
  // start, so that a trail byte is never taken for a lead.
  size_t last = 0;
  // Leaves `last` at the start of the last character. In B0 A3 BA the first two bytes are a pair
  // and BA stands alone, so the A3 BA at the end is no colon and stays.
  for (size_t at = 0; at < t.size();) {
    last = at;
    at +=
        static_cast<unsigned char>(t[at]) >= 0x81 && at + 1 < t.size() ? 2 : 1;
  }
  if (t.size() >= 2 && last == t.size() - 2 && t.substr(last) == "\xA3\xBA") {
    return t.substr(0, last);
  }
  return t;
}

// The line's tokens into `tokens`, whose storage is kept from line to line.
void tokensOf(std::string_view line, std::vector<std::string_view>& tokens) {
  tokens.clear();
  const char* p = line.data();
  const char* const end = p + line.size();
  for (;;) {
    p = tokenReading::pastSpace(p, end);
    if (p == end) return;
    const char* const start = p;
    while (p != end && !tokenReading::isSpaceByte(*p)) ++p;
    tokens.emplace_back(start, static_cast<size_t>(p - start));
  }
}

// A whole number, "-" allowed before it, of at most 18 digits.
bool wholeNumber(std::string_view text, int64_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // Eighteen digits stay below 10^18, so the sum cannot overflow an int64_t. A lone "-" is empty
  // by now and refused.
  if (text.empty() || text.size() > 18) return false;
  int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  value = negative ? -number : number;
  return true;
}

// "(ARRIVAL,FINISH)" as the report writes it; the finish's text.
bool resultPair(std::string_view text, std::string_view& finish) {
  // Five bytes is the shortest form, as in "(0,1)". The arrival has to be a number but is not
  // compared with the process's own; the finish is returned unchecked, and the caller parses it.
  if (text.size() < 5 || text.front() != '(' || text.back() != ')') {
    return false;
  }
  const std::string_view inside = text.substr(1, text.size() - 2);
  const size_t comma = inside.find(',');
  int64_t number = 0;
  if (comma == std::string_view::npos ||
      !wholeNumber(inside.substr(0, comma), number)) {
    return false;
  }
  finish = inside.substr(comma + 1);
  return true;
}

// The number K of a line "第K题", as the marking writes a cycle's first
// line, or 0.
int32_t cycleMarker(const std::vector<std::string_view>& tokens) {
  if (tokens.size() != 1) return 0;
  std::string_view t = tokens[0];
  // The text around the slot in each encoding, found once.
  struct Around {
    std::string_view head;
    std::string_view tail;
  };
  const auto around = [](std::string_view text) {
    const size_t slot = text.find("%0");
    return Around{text.substr(0, slot), text.substr(slot + 2)};
  };
  static const Around texts[] = {around(gbkText(MARK_CYCLE)),
                                 around(utf8Text(MARK_CYCLE))};
  for (const auto& [head, tail] : texts) {
    if (t.size() <= head.size() + tail.size() ||
        t.substr(0, head.size()) != head ||
        t.substr(t.size() - tail.size()) != tail) {
      continue;
    }
    const std::string_view digits =
        t.substr(head.size(), t.size() - head.size() - tail.size());
    int64_t k = 0;
    if (digits.size() <= 9 && digits[0] != '-' && wholeNumber(digits, k) &&
        k >= 1) {
      return static_cast<int32_t>(k);
    }
  }
  return 0;
}

// A figure answered: its text and, for the decimals, its rounding.
struct Answered {
  // Separates a figure left out, which is not marked, from one answered. Whole figures are
  // compared through `whole` and decimals through `rounded`, while `text` keeps what was written
  // for the messages.
  bool given = false;
  std::string text;
  int64_t whole = 0;
  std::string rounded;
};

struct ProcessAnswer {
  Answered finish;
  Answered turnaround;
  Answered weighted;
  Answered waiting;
  Answered response;
};

// The means of a section as answered, in the statistics' order.
struct MeanAnswers {
  Answered turnaround;
  Answered weighted;
  Answered waiting;
  Answered response;
};

struct SectionAnswers {
  bool answered = false;
  // Each process's place among those answered, -1 for none: a cycle's
  // answers cost what its lines do, not its sections times its processes.
  std::vector<int32_t> bySlot;
  std::vector<ProcessAnswer> processes;
  MeanAnswers means;
};

// A decimal answer, or "-" where the table has no ratio.
bool decimalAnswer(std::string_view text, Answered& answer) {
  answer.given = true;
  answer.text.assign(text);
  if (text == "-") {
    answer.rounded = "-";
    return true;
  }
  return roundedAnswer(text, answer.rounded);
}

bool wholeAnswer(std::string_view text, Answered& answer) {
  answer.given = true;
  answer.text.assign(text);
  return wholeNumber(text, answer.whole);
}

// What a line of answers is by its form alone, whatever cycle it falls in,
// from the line and its tokens. The exercise it states is the command
// line's business, read before the marking.
enum class Form { skipped, title, means, process, unreadable };

Form formOf(std::string_view line,
            const std::vector<std::string_view>& tokens) {
  std::string_view statement;
  // A statement's first token is its text's, which is no ASCII.
  if (tokens.empty() || tokens[0][0] == '#' ||
      (!ascii(tokens[0].substr(0, 1)) && exerciseStatement(line, statement))) {
    return Form::skipped;
  }
  if (tokens.size() == 1 ||
      (tokens.size() == 2 &&
       (tokens[1] == ":" || isText(tokens[1], "\xA3\xBA", "\xEF\xBC\x9A")))) {
    return Form::title;
  }
  static const std::string_view meansGbk = gbkText(STATISTICS_MEANS);
  static const std::string_view meansUtf8 = utf8Text(STATISTICS_MEANS);
  if ((tokens.size() == 3 || tokens.size() == 5) &&
      isText(tokens[0], meansGbk, meansUtf8)) {
    return Form::means;
  }
  if (tokens.size() == 2 || tokens.size() == 4 || tokens.size() == 6) {
    return Form::process;
  }
  return Form::unreadable;
}

// "平均 TURNAROUND WEIGHTED [WAITING RESPONSE]"; false when a figure is no
// decimal number, or is "-" where the table always has a figure.
bool readMeans(const std::vector<std::string_view>& tokens, MeanAnswers& m) {
  const auto figure = [](std::string_view text, Answered& answer) {
    return text != "-" && decimalAnswer(text, answer);
  };
  return figure(tokens[1], m.turnaround) &&
         decimalAnswer(tokens[2], m.weighted) &&
         (tokens.size() == 3 || (figure(tokens[3], m.waiting) &&
                                 figure(tokens[4], m.response)));
}

// "NAME FINISH", "NAME (ARRIVAL,FINISH)", "NAME FINISH TURNAROUND WEIGHTED"
// or that and "WAITING RESPONSE"; false when a figure is not of its kind.
bool readProcess(const std::vector<std::string_view>& tokens,
                 ProcessAnswer& a) {
  if (tokens.size() == 2) {
    std::string_view finish = tokens[1];
    return (!finish.empty() && finish[0] == '(' ? resultPair(finish, finish)
                                                : true) &&
           wholeAnswer(finish, a.finish);
  }
  return wholeAnswer(tokens[1], a.finish) &&
         wholeAnswer(tokens[2], a.turnaround) &&
         decimalAnswer(tokens[3], a.weighted) &&
         (tokens.size() == 4 || (wholeAnswer(tokens[4], a.waiting) &&
                                 wholeAnswer(tokens[5], a.response)));
}

// Reads the sheet's lines for one cycle into answers per section of the run;
// says each problem, and returns whether there was one. Without answers to
// fill, for a cycle the run did not have, it says only what is wrong with
// the lines themselves.
class SheetReader {
 public:
  SheetReader(const CycleNames& names, std::vector<SectionAnswers>* answers)
      : names_(names), answers_(answers) {}

  // The line and, unless it is too long, its tokens.
  void line(const AnswerLine& line,
            const std::vector<std::string_view>& tokens) {
    number_ = line.number;
    text_ = line.text;
    if (line.tooLong) {
      problem(ANSWER_LINE_TOO_LONG, {number_});
      return;
    }
    const Form form = formOf(line.text, tokens);
    if (form == Form::skipped) return;
    // A process's name alone, as a handout leaves it, is not answered.
    if (tokens.size() == 1 && current_ != NO_SECTION &&
        !namesASection(withoutColon(tokens[0])) && processNamed(tokens[0])) {
      return;
    }
    if (form == Form::title) {
      section(tokens.size() == 1 ? withoutColon(tokens[0]) : tokens[0]);
      return;
    }
    if (form == Form::unreadable || current_ == NO_SECTION) {
      unreadable();
      return;
    }
    if (form == Form::means) {
      MeanAnswers means;
      if (!readMeans(tokens, means)) {
        unreadable();
      } else if (current_ >= 0) {
        (*answers_)[static_cast<size_t>(current_)].means = means;
      }
      return;
    }
    if (current_ < 0) {
      ProcessAnswer a;
      if (!readProcess(tokens, a)) unreadable();
      return;
    }
    // Read where it is kept, and taken back unless it is.
    SectionAnswers& section = (*answers_)[static_cast<size_t>(current_)];
    ProcessAnswer& a = section.processes.emplace_back();
    if (!readProcess(tokens, a)) {
      section.processes.pop_back();
      unreadable();
    } else if (!process(tokens[0], section)) {
      section.processes.pop_back();
    }
  }

  bool problems() const { return problems_; }

 private:
  void problem(TextId message, std::initializer_list<LinePart> slots) {
    problems_ = true;
    printErrorMessage(message, slots);
  }

  void unreadable() { problem(ANSWER_UNREADABLE, {number_, shown(text_)}); }

  bool namesASection(std::string_view title) const {
    for (int32_t s = 0; s < names_.sectionCount(); ++s) {
      if (names_.names(title, s)) return true;
    }
    return false;
  }

  bool processNamed(std::string_view name) const {
    return names_.slotOf(name) >= 0;
  }

  void section(std::string_view title) {
    if (answers_ == nullptr) {
      current_ = UNMARKED_SECTION;
      return;
    }
    int32_t found = -1;
    int32_t matches = 0;
    for (int32_t s = 0; s < names_.sectionCount(); ++s) {
      if (names_.names(title, s)) {
        found = s;
        ++matches;
      }
    }
    if (matches == 0) {
      problem(ANSWER_NO_SECTION, {number_, shown(title)});
    } else if (matches > 1) {
      problem(ANSWER_AMBIGUOUS, {number_, shown(title)});
    }
    // A refused title leaves its lines without a section, so that they are
    // not marked against another.
    current_ = matches == 1 ? found : UNMARKED_SECTION;
    if (current_ >= 0) {
      SectionAnswers& answered = (*answers_)[static_cast<size_t>(current_)];
      answered.answered = true;
      // Room for every process once, so that none moves as more come.
      answered.processes.reserve(static_cast<size_t>(processCount));
    }
  }

  // Whether the section keeps the answer just read for process `name`,
  // its last.
  bool process(std::string_view name, SectionAnswers& section) {
    const int32_t slot = names_.slotOf(name);
    if (slot < 0) {
      problem(ANSWER_NO_PROCESS, {number_, shown(name)});
      return false;
    }
    int32_t& kept = section.bySlot[static_cast<size_t>(slot)];
    if (kept >= 0) {
      problem(ANSWER_DUPLICATE, {number_, shown(name)});
      return false;
    }
    kept = static_cast<int32_t>(section.processes.size() - 1);
    return true;
  }

  const CycleNames& names_;
  std::vector<SectionAnswers>* answers_;
  static constexpr int32_t NO_SECTION = -1;  // before any title
  // Under a refused title, or any title of a cycle the run did not have.
  static constexpr int32_t UNMARKED_SECTION = -2;
  int32_t current_ = NO_SECTION;
  int64_t number_ = 0;
  std::string_view text_;
  bool problems_ = false;
};

enum class Field { finish, turnaround, weighted, waiting, response };

constexpr const char* FIELD_NAMES[] = {"finish", "turnaround", "weighted",
                                       "waiting", "response"};

struct WrongField {
  int32_t slot;  // -1 for a mean
  Field field;
  std::string expected;
  std::string answered;
};

struct SectionMark {
  int32_t section = 0;  // its place in the run
  bool answered = false;
  // Counts processes whose given figures all match, not single figures. The means are outside it:
  // a section can have every process right and still list a wrong mean.
  int32_t right = 0;
  int32_t total = 0;
  std::vector<WrongField> wrong;
  std::vector<int32_t> missing;
  FromHere from;
};

// Marks section `s` just run, from its run log.
SectionMark markSection(const SectionList& sections, int32_t s,
                        const SectionAnswers& answers,
                        std::vector<ProcessStatistics>& stats) {
  computeStatistics(stats);
  SectionMark mark;
  mark.section = s;
  mark.answered = answers.answered;
  mark.total = processCount;
  int64_t parting = INT64_MAX;  // where the wrong schedule first parts
  for (const ProcessStatistics& p : stats) {
    const int32_t at = answers.bySlot[static_cast<size_t>(p.slot)];
    if (at < 0) {
      mark.missing.push_back(p.slot);
      continue;
    }
    const ProcessAnswer& a = answers.processes[static_cast<size_t>(at)];
    const int64_t finish = finishOf(p.slot);
    const size_t before = mark.wrong.size();
    if (a.finish.given && a.finish.whole != finish) {
      mark.wrong.push_back(
          {p.slot, Field::finish, std::to_string(finish), a.finish.text});
      parting = std::min({parting, finish, a.finish.whole});
    }
    const auto whole = [&](const Answered& answered, Field field,
                           int64_t right) {
      if (answered.given && answered.whole != right) {
        mark.wrong.push_back(
            {p.slot, field, std::to_string(right), answered.text});
      }
    };
    whole(a.turnaround, Field::turnaround, p.turnaround);
    if (a.weighted.given) {
      const std::string ratio = weightedFigure(p);
      if (a.weighted.rounded != ratio) {
        mark.wrong.push_back({p.slot, Field::weighted, ratio, a.weighted.text});
      }
    }
    whole(a.waiting, Field::waiting, p.waiting);
    whole(a.response, Field::response, p.response);
    if (mark.wrong.size() == before) ++mark.right;
  }
  // The means in the order of meanFigures, worked out when one is answered.
  const struct {
    const Answered& answered;
    Field field;
  } means[MEAN_COUNT] = {{answers.means.turnaround, Field::turnaround},
                         {answers.means.weighted, Field::weighted},
                         {answers.means.waiting, Field::waiting},
                         {answers.means.response, Field::response}};
  std::string figures[MEAN_COUNT];
  if (answers.means.turnaround.given) meanFigures(meansOf(stats), figures);
  for (int i = 0; i < MEAN_COUNT; ++i) {
    const Answered& answered = means[i].answered;
    if (answered.given && answered.rounded != figures[i]) {
      mark.wrong.push_back({-1, means[i].field, figures[i], answered.text});
    }
  }
  if (parting != INT64_MAX) {
    mark.from = fromHere(sections.rows[s], parting, currentConsole().utf8Out);
  }
  return mark;
}

// A section left unanswered is not right, so it makes the cycle's verdict wrong.
bool allRight(const SectionMark& m) {
  return m.answered && m.wrong.empty() && m.missing.empty();
}

// The messages of a wrong field, by field, for a process and for a mean.
constexpr TextId WRONG_FIELD[] = {MARK_FINISH, MARK_TURNAROUND, MARK_WEIGHTED,
                                  MARK_WAITING, MARK_RESPONSE};
constexpr TextId WRONG_MEAN[] = {MARK_FINISH, MARK_MEAN_TURNAROUND,
                                 MARK_MEAN_WEIGHTED, MARK_MEAN_WAITING,
                                 MARK_MEAN_RESPONSE};

// Says one line for a section that is unanswered or all right; otherwise the count, then the wrong
// figures, the missing processes and, where one was found, the point from which the schedule
// parts.
void printSectionMark(const SectionList& sections, const SectionMark& m) {
  const std::string parameters = sectionParameters(sections, m.section);
  const LinePart title =
      titled(DISCIPLINES[sections.rows[m.section]].title, parameters);
  if (!m.answered) {
    printMessage(MARK_UNANSWERED, {title});
    return;
  }
  if (allRight(m)) {
    printMessage(MARK_ALL_RIGHT, {title, m.right, m.total});
    return;
  }
  printMessage(MARK_SOME_RIGHT, {title, m.right, m.total});
  for (const WrongField& w : m.wrong) {
    const int field = static_cast<int>(w.field);
    if (w.slot < 0) {
      printMessage(WRONG_MEAN[field], {w.expected, shown(w.answered)});
    } else {
      printMessage(WRONG_FIELD[field], {shown(inputTable[w.slot].name.view()),
                                        w.expected, shown(w.answered)});
    }
  }
  for (int32_t slot : m.missing) {
    printMessage(MARK_MISSING, {shown(inputTable[slot].name.view())});
  }
  if (m.from.found) printMessage(MARK_FROM_HERE, {m.from.text});
}

// A figure as JSON: a number where it is written as one, else a string.
void appendJsonFigure(std::string& out, const std::string& figure) {
  // The figure is copied as written, so 2.50 keeps its zero. "-" has no digits and 007 has leading
  // zeros, which JSON forbids in a number, so both become strings.
  std::string_view digits = figure;
  if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  const size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? "0" : digits.substr(point + 1);
  bool number = !whole.empty() && !fraction.empty() &&
                (whole.size() == 1 || whole[0] != '0');
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) number = number && c >= '0' && c <= '9';
  }
  if (number) {
    out += figure;
  } else {
    appendJsonString(out, figure);
  }
}

// Processes are given by slot, in `wrong` and `missing` alike, and a mean has null for its
// process. The totals add up the sections' counts of processes.
std::string markDocument(int32_t index, const SectionList& sections,
                         const std::vector<SectionMark>& marks) {
  int64_t right = 0;
  int64_t total = 0;
  for (const SectionMark& m : marks) {
    right += m.right;
    total += m.total;
  }
  std::string doc = "{\"cycle\":" + std::to_string(index) +
                    ",\"right\":" + std::to_string(right) +
                    ",\"total\":" + std::to_string(total) + ",\"sections\":[";
  for (const SectionMark& m : marks) {
    // The marks come one per section in the order of the run, so section 0 is the first and takes
    // no comma.
    if (m.section > 0) doc += ',';
    doc += "{\"discipline\":";
    appendJsonString(doc, DISCIPLINES[sections.rows[m.section]].name);
    doc += ",\"title\":";
    appendJsonString(doc, sectionTitleUtf8(sections, m.section));
    doc += ",\"right\":" + std::to_string(m.right) +
           ",\"total\":" + std::to_string(m.total) + ",\"wrong\":[";
    for (size_t i = 0; i < m.wrong.size(); ++i) {
      const WrongField& w = m.wrong[i];
      if (i > 0) doc += ',';
      doc += "{\"process\":" +
             (w.slot < 0 ? std::string("null") : std::to_string(w.slot)) +
             ",\"field\":\"" + FIELD_NAMES[static_cast<int>(w.field)] +
             "\",\"expected\":";
      appendJsonFigure(doc, w.expected);
      doc += ",\"answered\":";
      appendJsonFigure(doc, w.answered);
      doc += '}';
    }
    doc += "],\"missing\":[";
    for (size_t i = 0; i < m.missing.size(); ++i) {
      if (i > 0) doc += ',';
      doc += std::to_string(m.missing[i]);
    }
    doc += "],\"from\":";
    // This part was already made as JSON and goes in without quotes.
    doc += m.from.found ? m.from.json : std::string("null");
    doc += '}';
  }
  doc += "]}\n";
  return doc;
}

}  // namespace

namespace {

// The sheet's next line, the one read ahead first; false at its end, and
// when a read failed, which is then said, since the marking has begun.
bool nextLine(AnswerSheet& sheet, AnswerLine& line, bool& problems) {
  if (sheet.hasAhead) {
    sheet.hasAhead = false;
    line = std::move(sheet.ahead);
    return true;
  }
  if (sheet.ended) return false;
  if (sheet.lines->next(line)) return true;
  sheet.ended = true;
  if (sheet.lines->error() != 0) {
    printErrorMessage(ANSWER_FILE_UNREADABLE,
                      {shown(sheet.file), std::strerror(sheet.lines->error())});
    problems = true;
  }
  return false;
}

// Reads the lines of the sheet's cycle, up to the "第K题" of a later one:
// each line to `reader`, or, under a "第K题" out of order, to a reader of
// its own that only says what is wrong with the lines. With `pastTheRun`,
// the cycle is past the run's last, `cycles`, which is said at its 第K题,
// or without one at its first title, after what comes before that.
// Whether anything was said.
bool readCycleLines(AnswerSheet& sheet, const CycleNames& names,
                    SheetReader& reader, bool pastTheRun, int32_t cycles) {
  bool problems = false;
  bool said = false;
  const auto sayPast = [&](int64_t number) {
    if (!pastTheRun || said) return;
    printErrorMessage(ANSWER_NO_CYCLE, {number, cycles, sheet.cycle});
    said = problems = true;
  };
  if (sheet.marker > 0) sayPast(sheet.marker);
  std::optional<SheetReader> refused;
  AnswerLine line;
  std::vector<std::string_view> tokens;
  while (nextLine(sheet, line, problems)) {
    tokens.clear();
    if (!line.tooLong) {
      tokensOf(line.text, tokens);
      const int32_t k = cycleMarker(tokens);
      if (k > 0 && sheet.marker > 0 && k <= sheet.cycle) {
        printErrorMessage(ANSWER_CYCLE_ORDER, {line.number, sheet.cycle, k});
        problems = true;
        refused.emplace(names, nullptr);
        continue;
      }
      if (k > 0 && k == sheet.cycle) {
        // The first cycle's 第1题 after lines that were already its own.
        sheet.marker = line.number;
        sayPast(line.number);
        refused.reset();
        continue;
      }
      if (k > 0) {
        sheet.cycle = k;
        sheet.marker = line.number;
        return problems;
      }
      if (pastTheRun && !said && !refused &&
          formOf(line.text, tokens) == Form::title) {
        sayPast(line.number);
      }
    }
    (refused ? *refused : reader).line(line, tokens);
  }
  return problems;
}

// Takes the lines before any that is neither blank nor a comment, keeping
// the one that states the exercise; the line that ends them is kept ahead.
void readHead(AnswerSheet& sheet) {
  AnswerLine line;
  while (sheet.lines->next(line)) {
    std::string_view statement;
    const size_t first = line.text.find_first_not_of(" \t");
    if (!line.tooLong && exerciseStatement(line.text, statement)) {
      sheet.exercise = std::move(line);
      return;
    }
    if (line.tooLong ||
        (first != std::string::npos && line.text[first] != '#')) {
      sheet.ahead = std::move(line);
      sheet.hasAhead = true;
      return;
    }
  }
  sheet.ended = true;
}

}  // namespace

SheetRead loadAnswerSheet(const std::string& file, AnswerSheet& sheet,
                          std::string& reason) {
  sheet = AnswerSheet();
  sheet.file = file;
  sheet.opened.reset(std::fopen(file.c_str(), "rb"));
  if (sheet.opened == nullptr) {
    reason = std::strerror(errno);
    return SheetRead::unreadable;
  }
  struct stat status {};
  if (fstat(fileno(sheet.opened.get()), &status) == 0 &&
      (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))) {
    sheet.opened.reset();
    return SheetRead::device;
  }
  sheet.lines = std::make_unique<AnswerLines>(sheet.opened.get());
  readHead(sheet);
  if (sheet.lines->error() != 0) {
    reason = std::strerror(sheet.lines->error());
    return SheetRead::unreadable;
  }
  return SheetRead::read;
}

AnswerSheet answerSheetOf(std::string_view bytes) {
  AnswerSheet sheet;
  sheet.lines = std::make_unique<AnswerLines>(bytes);
  readHead(sheet);
  return sheet;
}

Verdict markCycle(AnswerSheet& sheet, int32_t index,
                  const ExplainOptions& explain, std::ostream& out) {
  const SectionList& sections = explain.sections;
  std::vector<SectionAnswers> answers(static_cast<size_t>(sections.count));
  for (SectionAnswers& a : answers) {
    a.bySlot.assign(static_cast<size_t>(processCount), -1);
  }
  const CycleNames names(sections);
  SheetReader reader(names, &answers);
  bool problems = false;
  // Lines of an earlier cycle than this are those of a cycle the run skipped,
  // which cannot be: each is read when its cycle is marked.
  if (sheet.cycle == index) {
    problems = readCycleLines(sheet, names, reader, false, 0);
  }

  // The sections run with their result lines kept from the report.
  static Discard discard;
  static std::ostream silent(&discard);
  const ConsoleSetting console = currentConsole();
  std::vector<SectionMark> marks;
  std::vector<ProcessStatistics> stats;
  setConsole(silent, *console.err, console.utf8Out, console.utf8Err);
  try {
    runEachSection(sections, RunKept::trains, [&](int32_t s) {
      marks.push_back(
          markSection(sections, s, answers[static_cast<size_t>(s)], stats));
    });
  } catch (...) {
    setConsole(*console.out, *console.err, console.utf8Out, console.utf8Err);
    throw;
  }
  setConsole(*console.out, *console.err, console.utf8Out, console.utf8Err);

  bool wrong = false;
  for (const SectionMark& m : marks) {
    wrong = wrong || !allRight(m);
    if (explain.tally != nullptr) {
      explain.tally->right += m.right;
      explain.tally->total += m.total;
      explain.tally->unanswered += static_cast<int64_t>(m.missing.size());
    }
  }
  if (explain.json) {
    const std::string doc = markDocument(index, sections, marks);
    out.write(doc.data(), static_cast<std::streamsize>(doc.size()));
    out.flush();
    if (!out) throw StreamFailure{WRITE_FAILED};
  } else {
    printMessage(MARK_CYCLE, {index});
    int64_t right = 0;
    int64_t total = 0;
    for (const SectionMark& m : marks) {
      printSectionMark(sections, m);
      right += m.right;
      total += m.total;
    }
    printMessage(MARK_TOTAL, {right, total});
  }
  if (problems || reader.problems()) return Verdict::fileProblem;
  return wrong ? Verdict::wrong : Verdict::right;
}

Verdict markCyclesPastTheRun(AnswerSheet& sheet, int32_t cycles,
                             const SectionList& sections) {
  const CycleNames names(sections);
  bool problems = false;
  while (!sheet.ended || sheet.hasAhead) {
    SheetReader reader(names, nullptr);
    problems = readCycleLines(sheet, names, reader, sheet.cycle > cycles,
                              cycles) ||
               problems;
    problems = problems || reader.problems();
  }
  return problems ? Verdict::fileProblem : Verdict::right;
}
