/*
 * Table-driven checks of how names and tokens are cut, measured, validated, escaped and scanned in
 * UTF-8 and GBK. Each test fills a local table of input bytes with expected results written as
 * literals, then runs its rows through the function under test. The tests share no state and need
 * no order. The expectations do not stop a test, so one run reports each row that differs, by its
 * name.
 */
#include "core/characters.h"

#include <gtest/gtest.h>

#include <string>

// The 32-byte cut with characters straddling the boundary: three-byte UTF-8
// characters and GBK pairs at every offset.
TEST(Characters, TheCutNeverSplitsACharacter) {
  const std::string han = "\xe4\xb8\xad";  // 中 in UTF-8
  // Both bytes are 0x81 or above, so only counting from the left tells which of them starts the
  // pair.
  const std::string pair = "\xd6\xd0";     // 中 in GBK
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
    // Bytes kept of a limit of 32. With 30 letters and then han, byte 32 is 0xAD, a continuation;
    // two steps back stands 0xE4, which announces three bytes and so reaches past the cut: 30.
    // With 28 letters, han and two stray 0x80, three steps back meet only continuations, so the
    // cut stays at 32.
    size_t cut;
  } const cases[] = {
      {"short enough", "abc", true, 3},
      {"exactly 32", std::string(32, 'a'), true, 32},
      {"ASCII past 32", std::string(40, 'a'), true, 32},
      {"UTF-8: a character ends at 32", std::string(29, 'a') + han + "b", true,
       32},
      {"UTF-8: its last byte past 32", std::string(30, 'a') + han, true, 30},
      {"UTF-8: two bytes past 32", std::string(31, 'a') + han, true, 31},
      {"UTF-8: only Chinese",
       han + han + han + han + han + han + han + han + han + han + han + han,
       true, 30},
      {"UTF-8: a four-byte character across",
       std::string(30, 'a') + "\xf0\x9f\x98\x80", true, 30},
      {"UTF-8: a stray continuation byte at 32 is cut as a byte",
       std::string(32, 'a') + "\x80", true, 32},
      {"UTF-8: a sequence already ended before 32",
       std::string(28, 'a') + han + "\x80\x80", true, 32},
      {"GBK: a pair ends at 32", std::string(30, 'a') + pair + "b", false, 32},
      {"GBK: a pair across 32", std::string(31, 'a') + pair, false, 31},
      {"GBK: pairs counted from the left", "a" + std::string(32, '\xa1'), false,
       31},
      {"GBK: a second byte below 0x80 still ends the pair",
       std::string(30, 'a') + "\x81" + "A" + "b", false, 32},
      {"GBK: the UTF-8 form read as pairs", std::string(31, 'a') + han, false,
       31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cutLength(c.bytes, 32, c.utf8), c.cut) << c.name;
  }
}

TEST(Characters, DisplayWidths) {
  struct Case {
    const char* name;
    // A hex escape takes in every hex digit that follows it, so a literal is split where the next
    // character is one: "\xf8" "1" is two bytes, while "\xf81" would be a single escape too large
    // for a char.
    std::string bytes;
    bool utf8;
    // A failed decode moves on by one byte, not by the announced length: E4 B8 'a' FF fails at E4,
    // then at B8, counts the letter and fails at FF, which makes 4.
    int64_t width;
  } const cases[] = {
      {"ASCII", "abc", true, 3},
      {"Chinese in UTF-8", "\xe8\xbf\x9b\xe7\xa8\x8b", true, 4},
      {"Chinese in GBK", "\xbd\xf8\xb3\xcc", false, 4},
      {"mixed in GBK",
       "A\xbd\xf8"
       "1",
       false, 4},
      {"a lone lead byte at the end of GBK", "A\xbd", false, 2},
      {"Latin in UTF-8 is narrow", "\xc3\xa9", true, 1},
      {"Hangul is wide", "\xea\xb0\x80", true, 2},
      {"a full-width digit is wide", "\xef\xbc\x91", true, 2},
      {"a half-width katakana is narrow", "\xef\xbd\xb1", true, 1},
      {"a plane-2 ideograph is wide", "\xf0\xa0\x80\x80", true, 2},
      {"an emoji outside the ranges is narrow", "\xf0\x9f\x98\x80", true, 1},
      {"bytes that do not decode count one each",
       "\xe4\xb8"
       "a\xff",
       true, 4},
      {"an overlong form does not decode", "\xe0\x80\x80", true, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayWidth(c.bytes, c.utf8), c.width) << c.name;
  }
}

TEST(Characters, WellFormedUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    // The second byte's range decides the close cases: after F4 it ends at 8F, so F4 8F BF BF is
    // U+10FFFF and F4 90 is refused; after ED it ends at 9F, which shuts out the surrogates. An
    // empty text is valid, as there is nothing to decode.
    bool valid;
  } const cases[] = {
      {"empty", "", true},
      {"ASCII", "abc", true},
      {"Chinese", "\xe8\xbf\x9b\xe7\xa8\x8b", true},
      {"the last character there is", "\xf4\x8f\xbf\xbf", true},
      {"GBK", "\xbd\xf8\xb3\xcc", false},
      {"cut short at the end", "a\xe8\xbf", false},
      {"overlong", "\xc0\xaf", false},
      {"overlong of three", "\xe0\x80\x80", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false},
      {"a lone continuation", "\x80", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(validUtf8(c.bytes), c.valid) << c.name;
  }
}

// What a message shows of the input, and what a terminal is shown of a
// report's lines: every control escaped, in a UTF-8 stream C1 too, and the
// width of what is shown.
TEST(Characters, ControlsAreShownEscaped) {
  struct Case {
    const char* name;
    // A text holding a NUL needs its length given, as in the DEL and NUL row; built from the bare
    // literal, the string would end before the NUL.
    std::string bytes;
    bool utf8;
    // 0xC2 is escaped only together with a C1 second byte: in C2 7F it stays raw and the DEL alone
    // becomes \x7F.
    std::string shown;       // appendEscaped
    // Differs from `shown` only in the line ends row: the CR before LF and both LFs stay, while
    // the CR before 'd' ends no line and is escaped.
    std::string shownLines;  // appendEscapedLines
  } const cases[] = {
      {"an escape sequence", "X\x1b]2;PWNED\x07", true,
       "X\\x1B]2;PWNED\\x07", "X\\x1B]2;PWNED\\x07"},
      {"DEL and NUL", std::string("a\x7f\0", 3), false, "a\\x7F\\x00",
       "a\\x7F\\x00"},
      {"C1 in UTF-8", "\xc2\x80-\xc2\x9b-\xc2\x9f", true,
       "\\xC2\\x80-\\xC2\\x9B-\\xC2\\x9F", "\\xC2\\x80-\\xC2\\x9B-\\xC2\\x9F"},
      {"past C1 in UTF-8", "\xc2\xa0\xc2\x7f", true, "\xc2\xa0\xc2\\x7F",
       "\xc2\xa0\xc2\\x7F"},
      {"a lead at the end", "a\xc2", true, "a\xc2", "a\xc2"},
      {"the same bytes in GBK are a pair", "\xc2\x9b", false, "\xc2\x9b",
       "\xc2\x9b"},
      {"line ends", "a\r\nb\nc\rd", true, "a\\x0D\\x0Ab\\x0Ac\\x0Dd",
       "a\r\nb\nc\\x0Dd"},
  };
  for (const Case& c : cases) {
    // A fresh string for each row, since the function appends to what is already there.
    std::string shown;
    appendEscaped(shown, c.bytes, c.utf8);
    EXPECT_EQ(shown, c.shown) << c.name;
    std::string lines;
    appendEscapedLines(lines, c.bytes, c.utf8);
    EXPECT_EQ(lines, c.shownLines) << c.name;
  }
  // 'X' is 1, \x1B is 4, the eight characters from ']' to 'D' are 8 and \x07 is 4: 17.
  EXPECT_EQ(shownWidth("X\x1b]2;PWNED\x07", true), 17);
  // The wide character takes 2 columns and the two escaped bytes 4 each: 10.
  EXPECT_EQ(shownWidth("\xe8\xbf\x9b\xc2\x9b", true), 10);  // 进 and U+009B
}

TEST(Characters, FullWidthTypos) {
  struct Case {
    const char* name;
    std::string bytes;
    // No encoding is passed, so each row is tried both as UTF-8 and as GBK pairs, and a false row
    // must match in neither. B0 A1 A1 B0 pairs as B0A1 and A1B0, so the A1A1 in the middle, an
    // ideographic space if it were in step, does not count.
    bool typo;
  } const cases[] = {
      {"UTF-8 full-width digit", "\xef\xbc\x93", true},
      {"UTF-8 ideographic space",
       "A\xe3\x80\x80"
       "0",
       true},
      {"UTF-8 ideographic comma", "\xe3\x80\x81", true},
      {"UTF-8 full-width comma, stop, plus, minus",
       "\xef\xbc\x8c\xef\xbc\x8e\xef\xbc\x8b\xef\xbc\x8d", true},
      {"GBK full-width digit", "\xa3\xb0", true},
      {"GBK ideographic space",
       "A\xa1\xa1"
       "0",
       true},
      {"GBK full-width minus", "\xa3\xad", true},
      {"GBK pairs from the left: A1A1 out of step", "\xb0\xa1\xa1\xb0", false},
      {"a full-width letter is not one", "\xef\xbc\xa1", false},
      {"Chinese text without any", "\xe8\xbf\x9b\xe7\xa8\x8b", false},
      {"ASCII", "12,3.5", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hasFullWidthTypo(c.bytes), c.typo) << c.name;
  }
}
