/*
 * Turns text into a JsonValue tree by recursive descent in a single pass. parseJson starts
 * Parser::value at depth 0, and value picks the rule from the first byte and calls itself for
 * array items and member values. The rules share the cursor `at` and the string `error`: each one
 * moves the cursor past what it accepted, or returns false through fail, and callers pass that
 * false straight up. Once the root value is read, only white space may remain. On failure the tree
 * keeps whatever was built so far, so it means something only when parseJson returns true.
 */
#include "tests/json_parser.h"

#include <cstdlib>
#include <stdexcept>

namespace {

struct Parser {
  // A reference, not a copy: the text must outlive the Parser, as it does inside parseJson.
  const std::string& s;
  size_t at = 0;
  std::string error;

  // Returns false so that a rule can end with `return fail(...)`. The first reason is kept, with
  // the cursor's byte offset at that moment.
  bool fail(const std::string& why) {
    if (error.empty()) error = why + " at byte " + std::to_string(at);
    return false;
  }
  void blank() {
    while (at < s.size() &&
           (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r'))
      ++at;
  }
  bool literal(const char* word) {
    const std::string w = word;
    if (s.compare(at, w.size(), w) != 0) return fail("bad literal");
    at += w.size();
    return true;
  }
  bool digits() {
    const size_t from = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    return at > from || fail("digit expected");
  }
  // Relies on value having seen '-' or a digit at the cursor. The number ends at the first byte
  // that cannot continue it, and the caller judges that byte.
  bool number(JsonValue& v) {
    const size_t from = at;
    if (s[at] == '-') ++at;
    // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is then refused
    // by the caller as a missing comma or as bytes after the value.
    if (at < s.size() && s[at] == '0') {
      ++at;
    } else if (!digits()) {
      return false;
    }
    if (at < s.size() && s[at] == '.') {
      ++at;
      if (!digits()) return false;
    }
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
      ++at;
      if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
      if (!digits()) return false;
    }
    v.kind = JsonValue::Kind::number;
    v.text = s.substr(from, at - from);
    v.number = std::strtod(v.text.c_str(), nullptr);
    return true;
  }
  bool hex4(unsigned& u) {
    // Checked once for all four digits, so the loop can read without testing the end.
    if (at + 4 > s.size()) return fail("short \\u escape");
    u = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s[at++];
      u <<= 4;
      if (c >= '0' && c <= '9') {
        u |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        u |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        u |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return fail("bad hex digit");
      }
    }
    return true;
  }
  // Appends a code point as UTF-8: U+00E9 becomes C3 A9, since E9 >> 6 is 3 and E9 & 3F is 29.
  // string has already ruled out lone surrogates, and a joined pair is at most 0x10FFFF.
  static void put(std::string& out, unsigned c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  // Raw bytes of a string must be well-formed UTF-8 (RFC 8259 section 8.1).
  bool rawCharacter(std::string& out) {
    // Reads as 0 past the end, which is no continuation byte, so a character cut off by the end of
    // the text fails without reading outside it.
    const auto b = [&](size_t i) {
      return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u;
    };
    const unsigned lead = b(0);
    size_t n = 0;
    unsigned c = 0;
    if (lead < 0x80) {
      n = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
      c = lead & 0x07;
    } else {
      return fail("bad UTF-8 lead byte");
    }
    for (size_t i = 1; i < n; ++i) {
      if ((b(i) & 0xC0) != 0x80) return fail("bad UTF-8 continuation");
      c = (c << 6) | (b(i) & 0x3F);
    }
    // The smallest code point that needs n bytes, indexed by n. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return fail("bad UTF-8 sequence");
    out.append(s, at, n);
    at += n;
    return true;
  }
  bool string(std::string& out) {
    ++at;  // the opening quote
    for (;;) {
      if (at >= s.size()) return fail("unterminated string");
      const auto c = static_cast<unsigned char>(s[at]);
      if (c == '"') {
        ++at;
        return true;
      }
      if (c < 0x20) return fail("raw control byte in string");
      if (c != '\\') {
        if (!rawCharacter(out)) return false;
        continue;
      }
      if (++at >= s.size()) return fail("unterminated escape");
      const char e = s[at++];
      // Two parallel strings: the letter at position i of `simple` stands for the byte at position
      // i of `meant`, so both must keep the same order.
      const char* simple = "\"\\/bfnrt";
      const char* meant = "\"\\/\b\f\n\r\t";
      bool found = false;
      for (int i = 0; simple[i] != '\0'; ++i) {
        if (e == simple[i]) {
          out += meant[i];
          found = true;
        }
      }
      if (found) continue;
      if (e != 'u') return fail("bad escape");
      unsigned u = 0;
      if (!hex4(u)) return false;
      if (u >= 0xD800 && u <= 0xDBFF) {
        unsigned low = 0;
        // The cursor is at most s.size() here, so compare does not throw; a text ending early just
        // compares unequal.
        if (s.compare(at, 2, "\\u") != 0) return fail("lone high surrogate");
        at += 2;
        if (!hex4(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail("bad low surrogate");
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      } else if (u >= 0xDC00 && u <= 0xDFFF) {
        return fail("lone low surrogate");
      }
      put(out, u);
    }
  }
  // Expects a fresh `v`: null sets no kind and strings append to `text`. The root is depth 0 and
  // 64 is the deepest allowed, which bounds the recursion on hostile nesting.
  bool value(JsonValue& v, int depth) {
    if (depth > 64) return fail("too deep");
    blank();
    if (at >= s.size()) return fail("value expected");
    const char c = s[at];
    if (c == 'n') return literal("null");
    if (c == 't' || c == 'f') {
      v.kind = JsonValue::Kind::boolean;
      v.boolean = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    if (c == '"') {
      v.kind = JsonValue::Kind::string;
      return string(v.text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return number(v);
    if (c == '[') {
      v.kind = JsonValue::Kind::array;
      ++at;
      blank();
      if (at < s.size() && s[at] == ']') return ++at, true;
      for (;;) {
        // The item is added first and parsed in place. The recursion grows only the new item's own
        // vectors, so the reference to it stays valid.
        v.items.emplace_back();
        if (!value(v.items.back(), depth + 1)) return false;
        blank();
        // After a comma the loop demands another value, so "[1,]" fails on the bracket.
        if (at < s.size() && s[at] == ',') {
          ++at;
          continue;
        }
        if (at < s.size() && s[at] == ']') return ++at, true;
        return fail("',' or ']' expected");
      }
    }
    if (c == '{') {
      v.kind = JsonValue::Kind::object;
      ++at;
      blank();
      if (at < s.size() && s[at] == '}') return ++at, true;
      for (;;) {
        blank();
        if (at >= s.size() || s[at] != '"') return fail("member name expected");
        std::string name;
        if (!string(name)) return false;
        for (const auto& m : v.members) {
          if (m.first == name) return fail("member twice: " + name);
        }
        blank();
        if (at >= s.size() || s[at] != ':') return fail("':' expected");
        ++at;
        v.members.emplace_back(name, JsonValue());
        if (!value(v.members.back().second, depth + 1)) return false;
        blank();
        if (at < s.size() && s[at] == ',') {
          ++at;
          continue;
        }
        if (at < s.size() && s[at] == '}') return ++at, true;
        return fail("',' or '}' expected");
      }
    }
    return fail("unexpected byte");
  }
};

}  // namespace

// A linear search. Values that are not objects have no members and so throw too.
const JsonValue& JsonValue::operator[](const char* name) const {
  for (const auto& m : members) {
    if (m.first == name) return m.second;
  }
  throw std::out_of_range(std::string("no member ") + name);
}

// Looks at the spelling, not the value: 1.0 and 1e3 are refused although they are whole. The kind
// is tested as well because strings also use `text`.
long long JsonValue::integer() const {
  if (kind != Kind::number || text.find_first_of(".eE") != std::string::npos) {
    throw std::invalid_argument("not an integer: " + text);
  }
  return std::strtoll(text.c_str(), nullptr, 10);
}

// Clears `value` first, so one object can be reused between calls; `error` is empty on success.
bool parseJson(const std::string& text, JsonValue& value, std::string& error) {
  Parser p{text, 0, ""};
  value = JsonValue();
  bool ok = p.value(value, 0);
  if (ok) {
    p.blank();
    if (p.at != text.size()) ok = p.fail("bytes after the value");
  }
  error = p.error;
  return ok;
}
