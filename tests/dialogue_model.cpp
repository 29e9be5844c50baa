/*
 * Works out from a whole input text what a run should print on both streams and the exit status it
 * should end with. expectedTranscript() loops: it prints the count prompt, lets a Cycle read one
 * list, then adds the report or goes on after an error. The Cursor and the Transcript are shared
 * by reference between cycles, so a rejected list leaves its error text, its status of 1 and its
 * reading position to the next one. Reading goes token by token through integer(), and messages
 * are built by filling the slots of fixed texts.
 */
#include "tests/dialogue_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/fixed_texts.h"

namespace {

// Limits as the README states them.
constexpr int64_t MOST_PROCESSES = 100;
constexpr size_t LONGEST_NAME = 65536;
// The largest 32-bit signed value, held in 64 bits so that the sum compared with it in read()
// cannot overflow.
constexpr int64_t LATEST_CLOCK = 2147483647;

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool digit(char c) { return c >= '0' && c <= '9'; }

std::string line(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& p : parts) text += p;
  return text + "\n";
}

// The input and how far it has been read.
struct Cursor {
  const std::string& text;
  size_t at;

  bool skipBlanks() {
    while (at < text.size() && blank(text[at])) ++at;
    return at < text.size();
  }
  // Gives `at` itself when that stands on white space, so skipBlanks() has to come first for a
  // token that is not empty.
  size_t tokenEnd() const {
    size_t end = at;
    while (end < text.size() && !blank(text[end])) ++end;
    return end;
  }
  // Starts from `at`, which after a bad token is just past it: the rest of that line goes, and
  // later lines stay to be read as a new cycle.
  void dropLine() {
    const size_t feed = text.find('\n', at);
    at = feed == std::string::npos ? text.size() : feed + 1;
  }
};

enum class Got { value, wrong, tooBig, end };

// An integer: the whole token, up to white space or the end, is a sign and
// digits. Anything else is wrong, a value outside 32 bits too big; either way
// the whole token goes.
Got integer(Cursor& in, int64_t& value, std::string& token) {
  if (!in.skipBlanks()) return Got::end;
  const size_t end = in.tokenEnd();
  token = in.text.substr(in.at, end - in.at);
  in.at = end;
  // token[0] exists because skipBlanks() stopped on a byte that is not blank.
  const size_t first = token[0] == '+' || token[0] == '-' ? 1 : 0;
  if (first == token.size()) return Got::wrong;
  for (size_t j = first; j < token.size(); ++j) {
    if (!digit(token[j])) return Got::wrong;
  }
  // Leading zeros must not count towards the length test, but one digit has to stay: "007" becomes
  // "7", and "000", where the search finds nothing, loses two and becomes "0".
  std::string magnitude = token.substr(first);
  magnitude.erase(
      0, std::min(magnitude.find_first_not_of('0'), magnitude.size() - 1));
  // Ten digits are enough for any 32-bit value; stopping longer ones here also keeps std::stoll
  // from throwing on a number beyond 64 bits.
  if (magnitude.size() > 10) return Got::tooBig;
  const int64_t v = std::stoll(magnitude) * (token[0] == '-' ? -1 : 1);
  if (v < INT32_MIN || v > INT32_MAX) return Got::tooBig;
  value = v;
  return Got::value;
}

// The full-width forms that ask for the hint, as UTF-8 byte strings (each
// begins with a byte that continues no sequence, so a plain search finds
// exactly the decoded ones) and as GBK pairs.
bool fullWidth(const std::string& s) {
  static const char* const UTF8[] = {
      "\xef\xbc\x90", "\xef\xbc\x91", "\xef\xbc\x92", "\xef\xbc\x93",
      "\xef\xbc\x94", "\xef\xbc\x95", "\xef\xbc\x96", "\xef\xbc\x97",
      "\xef\xbc\x98", "\xef\xbc\x99", "\xe3\x80\x80", "\xe3\x80\x81",
      "\xef\xbc\x8c", "\xef\xbc\x8e", "\xef\xbc\x8b", "\xef\xbc\x8d"};
  for (const char* u : UTF8) {
    if (s.find(u) != std::string::npos) return true;
  }
  static const std::string GBK[] = {
      "\xa3\xb0", "\xa3\xb1", "\xa3\xb2", "\xa3\xb3", "\xa3\xb4", "\xa3\xb5",
      "\xa3\xb6", "\xa3\xb7", "\xa3\xb8", "\xa3\xb9", "\xa1\xa1", "\xa1\xa2",
      "\xa3\xac", "\xa3\xae", "\xa3\xab", "\xa3\xad"};
  // GBK has to be walked from the left, since a plain search could match the second byte of one
  // pair with the first of the next: in 81 a3 b0 41 the pairs are 81 a3 and b0 41, so a3 b0 is no
  // match.
  for (size_t i = 0; i + 1 < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x81) {
      ++i;
      continue;
    }
    for (const std::string& g : GBK) {
      if (s.compare(i, 2, g) == 0) return true;
    }
    i += 2;
  }
  return false;
}

// A message about a token, or its form that asks for half-width digits and
// spaces.
int retrying(int message, bool hint) {
  struct Pair {
    int plain;
    int halfWidth;
  };
  constexpr Pair PAIRS[] = {
      {COUNT_NOT_AN_INTEGER, COUNT_NOT_AN_INTEGER_HALF_WIDTH},
      {ARRIVAL_NOT_AN_INTEGER, ARRIVAL_NOT_AN_INTEGER_HALF_WIDTH},
      {SERVICE_NOT_AN_INTEGER, SERVICE_NOT_AN_INTEGER_HALF_WIDTH},
      {PRIORITY_NOT_AN_INTEGER, PRIORITY_NOT_AN_INTEGER_HALF_WIDTH},
      {FIELD_OUT_OF_RANGE, FIELD_OUT_OF_RANGE_HALF_WIDTH}};
  for (const Pair& p : PAIRS) {
    if (p.plain == message) return hint ? p.halfWidth : p.plain;
  }
  // A message without a half-width form comes back unchanged, whatever the hint.
  return message;
}

// A name such as 3 or -12, which is most likely a priority typed without a
// priority discipline.
bool looksLikeANumber(const std::string& name) {
  // Differs from integer() in that the size does not matter: a name of twenty digits still counts
  // as a number.
  const size_t first = name[0] == '+' || name[0] == '-' ? 1 : 0;
  if (first == name.size()) return false;
  for (size_t j = first; j < name.size(); ++j) {
    if (!digit(name[j])) return false;
  }
  return true;
}

// After `report` and `rejected` the dialogue prompts again; `end` (no further count) and
// `cutShort` (the input stopped inside a list) finish the run.
enum class Step { report, rejected, end, cutShort };

// Reads one count and its list. `ps` must be empty at the start, because its size both numbers the
// processes and tells when the list is complete.
struct Cycle {
  Cursor& in;
  Transcript& t;
  std::vector<TypedProcess>& ps;
  bool withPriority;

  Step reject(const std::string& error) {
    t.err += error;
    t.status = 1;
    in.dropLine();
    return Step::rejected;
  }
  // `ps` holds complete processes only, so a half-typed one is counted as missing: with a count of
  // 3, one process read and a second broken off after its name, the message says 2.
  Step cutShort(int64_t count) {
    t.err += line({gbkMessage(
        LIST_CUT_SHORT,
        {std::to_string(count - static_cast<int64_t>(ps.size()))})});
    return Step::cutShort;
  }
  // Process k's field `which` (its message, its name) was not read.
  Step wrongField(size_t k, Got got, int message, int field,
                  const std::string& token, const std::string& name) {
    // The name is looked at too, because a full-width space does not end a token and may have
    // drawn the following fields into the name.
    const bool hint = fullWidth(token) || fullWidth(name);
    std::string end;
    // Without priorities, "A 0 3 1" followed by "B 2 6 2" makes 1 the name of process 2 and B its
    // arrival. The error is then about B, though the extra 1 caused it, so the note about the name
    // is added.
    if (!withPriority && looksLikeANumber(name)) {
      end = gbkMessage(NAME_IS_A_NUMBER, {shownInput(name)});
    }
    if (got == Got::wrong) {
      return reject(line({gbkMessage(retrying(message, hint),
                                     {std::to_string(k), shownInput(token)}),
                          end}));
    }
    return reject(line(
        {gbkMessage(retrying(FIELD_OUT_OF_RANGE, hint),
                    {std::to_string(k), gbkText(field), shownInput(token)}),
         end}));
  }
  Step read();
};

Step Cycle::read() {
  int64_t count = 0;
  std::string token;
  const Got got = integer(in, count, token);
  if (got == Got::end) return Step::end;
  if (got == Got::wrong) {
    return reject(
        line({gbkMessage(retrying(COUNT_NOT_AN_INTEGER, fullWidth(token)),
                         {shownInput(token)})}));
  }
  if (got == Got::tooBig) {
    return reject(line({gbkMessage(COUNT_OUT_OF_RANGE, {shownInput(token)})}));
  }
  // Here the parsed value is shown, not the token: "0200" is reported as 200.
  if (count < 1 || count > MOST_PROCESSES) {
    return reject(
        line({gbkMessage(COUNT_OUT_OF_RANGE, {std::to_string(count)})}));
  }
  t.out += gbkText(withPriority ? LIST_PROMPT_PRIORITY : LIST_PROMPT) + "\n";
  while (static_cast<int64_t>(ps.size()) < count) {
    const size_t k = ps.size() + 1;
    if (!in.skipBlanks()) return cutShort(count);
    const size_t end = in.tokenEnd();
    // The cursor still stands at the name, which holds no line feed, so reject() drops the name
    // with the rest of its line.
    if (end - in.at > LONGEST_NAME) {
      return reject(line({gbkMessage(NAME_TOO_LONG, {std::to_string(k)})}));
    }
    TypedProcess p{in.text.substr(in.at, end - in.at), 0, 0};
    in.at = end;
    int64_t arrival = 0;
    int64_t service = 0;
    int64_t priority = 0;
    // Each later field is read only while `g` is a value, so an end of input met at any field is
    // carried down to the one check before the process is stored.
    Got g = integer(in, arrival, token);
    if (g == Got::wrong || g == Got::tooBig) {
      return wrongField(k, g, ARRIVAL_NOT_AN_INTEGER, ARRIVAL_FIELD, token,
                        p.name);
    }
    if (g == Got::value) g = integer(in, service, token);
    if (g == Got::wrong || g == Got::tooBig) {
      return wrongField(k, g, SERVICE_NOT_AN_INTEGER, SERVICE_FIELD, token,
                        p.name);
    }
    if (g == Got::value && withPriority) g = integer(in, priority, token);
    if (g == Got::wrong || g == Got::tooBig) {
      return wrongField(k, g, PRIORITY_NOT_AN_INTEGER, PRIORITY_FIELD, token,
                        p.name);
    }
    if (g == Got::end) return cutShort(count);
    p.arrival = static_cast<int32_t>(arrival);
    p.service = static_cast<int32_t>(service);
    p.priority = static_cast<int32_t>(priority);
    ps.push_back(p);
  }
  // Checked only once the whole list is read, so the processes after a negative service are not
  // taken for a new cycle. The first one in typed order is reported.
  for (size_t i = 0; i < ps.size(); ++i) {
    if (ps[i].service < 0) {
      return reject(line({gbkMessage(
          NEGATIVE_SERVICE, {std::to_string(i + 1), shownInput(ps[i].name),
                             std::to_string(ps[i].service)})}));
    }
  }
  int64_t latest = INT64_MIN;
  int64_t sum = 0;
  for (const TypedProcess& p : ps) {
    latest = std::max<int64_t>(latest, p.arrival);
    // A service of zero counts as one unit in this bound.
    sum += std::max(p.service, 1);
  }
  // For one process with service 1, an arrival of 2147483645 gives 2147483645 + 1 + 1, exactly the
  // limit, and passes; an arrival one later is rejected.
  if (latest + sum + count > LATEST_CLOCK) {
    return reject(line({gbkText(TIME_OUT_OF_RANGE)}));
  }
  return Step::report;
}

}  // namespace

std::string gbkText(int id) { return FIXED_TEXTS[id].gbk; }

namespace {

std::string filled(const std::string& text,
                   std::initializer_list<std::string> slots) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A character below '0' wraps to a huge size_t and fails the test for a digit, as does the 10
    // used at the end of the text.
    const size_t slot =
        i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '0') : 10;
    if (text[i] == '%' && slot < 10) {
      // A slot without a string is left out. Inserted strings are not scanned again, so a "%0"
      // typed by the user stays as it is.
      if (slot < slots.size()) out += slots.begin()[slot];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string gbkMessage(int id, std::initializer_list<std::string> slots) {
  return filled(FIXED_TEXTS[id].gbk, slots);
}

std::string utf8Message(int id, std::initializer_list<std::string> slots) {
  return filled(FIXED_TEXTS[id].utf8, slots);
}

std::string shownInput(const std::string& bytes) {
  // GBK pairs from the left: a pair that would be split goes whole.
  size_t cut = bytes.size();
  if (cut > 32) {
    // Stops at the first character that would end beyond byte 32. With 31 ASCII bytes and then a
    // pair, at = 31 and width = 2 give 33, so the cut is 31; with ASCII alone it is 32.
    for (size_t width, at = 0;; at += width) {
      width = static_cast<unsigned char>(bytes[at]) >= 0x81 ? 2 : 1;
      cut = at;
      if (at + width > 32) break;
    }
  }
  // Then what would act on a terminal, written out instead.
  std::string shown;
  for (size_t i = 0; i < cut; ++i) {
    // Unsigned, since a GBK byte in a signed char would be negative and pass for a control byte.
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < ' ' || c == 127) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
    } else {
      shown += bytes[i];
    }
  }
  // The length of the input decides, not that of the escaped text, which may itself exceed 32
  // characters.
  return bytes.size() > 32 ? shown + gbkText(ELLIPSIS) : shown;
}

Transcript expectedTranscript(
    const std::string& input,
    const std::function<std::string(const std::vector<TypedProcess>&)>& report,
    bool withPriority) {
  Transcript t;
  // A UTF-8 byte order mark is skipped at the very start of the input only.
  Cursor in{input, input.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3u : 0u};
  // Ends for every input, since each pass that does not return has consumed at least the count's
  // token.
  for (;;) {
    // Printed before it is known whether a count follows, so a run that ends normally has this
    // prompt as its last output.
    t.out += gbkText(COUNT_PROMPT) + "\n";
    std::vector<TypedProcess> ps;
    const Step step = Cycle{in, t, ps, withPriority}.read();
    // The status stays 1 if an earlier cycle was rejected.
    if (step == Step::end) return t;
    if (step == Step::cutShort) {
      t.status = 1;
      t.cutShort = true;
      return t;
    }
    if (step == Step::report) {
      t.out += report(ps);
      t.cycles.push_back(std::move(ps));
    }
  }
}
