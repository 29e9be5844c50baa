/*
 * Checks readInteger, readWord, discardLine and skipByteOrderMark on small buffers: the status
 * each read returns, the value it stores and the bytes it leaves unread. Four of the tests are
 * tables of cases run by one loop, which gives each case a fresh buffer so that no leftovers pass
 * between them. The split test instead compares two readers: what a plain std::stringbuf gives is
 * the reference, and a TokenStream over Trickle must give the same text for each chunk size.
 */
#include "core/token_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

// Consumes what it returns, so a case calls it once, after the read under test. A byte 0xFF does
// not end the loop early: sbumpc gives it as 255, while EOF is negative.
std::string rest(std::stringbuf& buf) {
  std::string left;
  for (int c = buf.sbumpc(); c != EOF; c = buf.sbumpc()) {
    left.push_back(static_cast<char>(c));
  }
  return left;
}

// Hands out its text a few bytes at a time, as a pipe might, so that a token
// source reading from it has every token split at some point.
class Trickle : public std::streambuf {
 public:
  // The get area starts empty, so the first read already goes through underflow. The pointers stay
  // good because text_ is not changed after this.
  Trickle(std::string text, size_t step) : text_(std::move(text)), step_(step) {
    setg(&text_[0], &text_[0], &text_[0]);
  }

 protected:
  int_type underflow() override {
    char* const end = &text_[0] + text_.size();
    if (egptr() == end) return traits_type::eof();
    // Each chunk begins where the last ended: 8 bytes with a step of 3 come as 3, 3 and 2, then
    // end of file. The start of the area moves too, so a reader cannot step back into an earlier
    // chunk.
    setg(egptr(), egptr(), std::min(egptr() + step_, end));
    // Converted through the traits so that a high byte is not taken for the end of the input.
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  size_t step_;
};

// What every read of a mixed run of tokens gave, each read told by what it
// read: the same through any reader.
template <typename Source>
std::string readAll(Source& in, const std::string& kinds) {
  std::string told;
  // The letters of kinds repeat: "wii" reads a word, two integers, then a word again. Only
  // endOfInput ends the loop, so a failed read must still use up bytes or the test would hang.
  for (size_t i = 0;; ++i) {
    ReadStatus status;
    std::string what;
    if (kinds[i % kinds.size()] == 'w') {
      std::string word;
      // The two sources take different readWord arguments, so the branch that does not fit must be
      // dropped at compile time.
      if constexpr (std::is_same_v<Source, TokenStream>) {
        std::string_view view;
        status = readWord(in, view, word, 6);
        what = std::string(view);
      } else {
        status = readWord(in, word, 6);
        what = word;
      }
    } else {
      int32_t value = 77;
      ShownToken token;
      status = readInteger(in, value, token);
      what = status == ReadStatus::ok ? std::to_string(value) : token.bytes;
      if (token.fullWidth) what += " (full width)";
    }
    if (status == ReadStatus::endOfInput) return told;
    // The status is part of the text, so two readers that give the same bytes but different
    // statuses still compare unequal.
    told += std::to_string(static_cast<int>(status)) + ":" + what + "|";
  }
}

}  // namespace

// A token source reads a token in place when the bytes at hand hold the whole
// of it, and byte by byte when they do not: both give what the plain reader
// gives, wherever the token is cut.
TEST(TokenReader, TokensSplitAnywhereReadTheSame) {
  // With the word limit of 6, "Longname" gives "Longna" as too long and the next read starts at
  // "me", so what follows depends on kinds. The literal is broken after some hex escapes because
  // an escape takes in each hex digit that follows: "\x1f5" would be one escape.
  const std::string text =
      "P1 0 3 Longname -12 +7 abcdefgh 2147483647 -2147483648 x 2147483648 "
      "-2147483649 w 12abc 3\xef\xbc\x95 q + y - z 0007 \xbd\xf8 "
      "99999999999999999999999999999999999999 v \xa3\xb5 \t\n\r 5 e 42 \v7\f8 "
      "\x1f"
      "5 \x85"
      "5 !\x7f";
  for (const std::string kinds : {"wii", "wi", "i", "w"}) {
    std::stringbuf plain(text);
    const std::string want = readAll(plain, kinds);
    // A step of 1 cuts between any two bytes; the larger steps mix tokens that fit a chunk with
    // tokens that do not.
    for (size_t step = 1; step <= 9; ++step) {
      Trickle trickle(text, step);
      TokenStream in(trickle);
      EXPECT_EQ(readAll(in, kinds), want) << kinds << ", " << step;
    }
    Trickle whole(text, text.size());
    TokenStream in(whole);
    EXPECT_EQ(readAll(in, kinds), want) << kinds << ", all at once";
  }
}

// A bad token is used up to its end, but the white space after it stays: "2147483648 1" leaves "
// 1". Letters after too many digits make the token notAnInteger, not outOfRange, so the status
// cannot be settled at the digit that overflows.
TEST(TokenReader, Integers) {
  struct Case {
    const char* name;
    std::string input;
    ReadStatus status;
    int32_t value;  // when ok; otherwise the untouched initial value 77
    std::string left;
    std::string token = "";  // what a wrong token leaves for its error line
  } cases[] = {
      {"digits run on into letters", "12abc 1", ReadStatus::notAnInteger, 77,
       " 1", "12abc"},
      {"a decimal", "2.5\n", ReadStatus::notAnInteger, 77, "\n", "2.5"},
      {"a full-width comma after the digits", "3\xef\xbc\x8c 4",
       ReadStatus::notAnInteger, 77, " 4", "3\xef\xbc\x8c"},
      {"digits then a sign", "5-", ReadStatus::notAnInteger, 77, "", "5-"},
      {"two signs", "+-5", ReadStatus::notAnInteger, 77, "", "+-5"},
      {"the end of the input ends it", "42", ReadStatus::ok, 42, ""},
      {"leading white space of every kind", " \t\n\v\f\r-5 x", ReadStatus::ok,
       -5, " x"},
      {"plus sign", "+7", ReadStatus::ok, 7, ""},
      {"minus zero", "-0", ReadStatus::ok, 0, ""},
      {"leading zeros", "007", ReadStatus::ok, 7, ""},
      {"largest", "2147483647", ReadStatus::ok, 2147483647, ""},
      {"smallest", "-2147483648", ReadStatus::ok, INT32_MIN, ""},
      {"one past the largest", "2147483648 1", ReadStatus::outOfRange, 77, " 1",
       "2147483648"},
      {"one past the smallest", "-2147483649", ReadStatus::outOfRange, 77, "",
       "-2147483649"},
      {"leading zeros do not count", "+000000000000002147483647",
       ReadStatus::ok, INT32_MAX, ""},
      {"too large, with letters after it", "2147483648abc\nx",
       ReadStatus::notAnInteger, 77, "\nx", "2147483648abc"},
      {"a long token keeps one byte more than is shown",
       "99999999999999999999999999999999999999999 1", ReadStatus::outOfRange,
       77, " 1", "999999999999999999999999999999999"},
      {"no digit: the token goes, up to white space", "abc\tdef",
       ReadStatus::notAnInteger, 77, "\tdef", "abc"},
      {"sign without digit", "- 5", ReadStatus::notAnInteger, 77, " 5", "-"},
      {"sign and letters", "-x1 2", ReadStatus::notAnInteger, 77, " 2", "-x1"},
      {"high byte is not white space",
       "\x85"
       "5",
       ReadStatus::notAnInteger, 77, "",
       "\x85"
       "5"},
      {"0x1f is not white space",
       "\x1f"
       "5",
       ReadStatus::notAnInteger, 77, "",
       "\x1f"
       "5"},
      {"empty input", "", ReadStatus::endOfInput, 77, ""},
      {"only white space", " \n\t ", ReadStatus::endOfInput, 77, ""},
  };
  for (const Case& c : cases) {
    std::stringbuf buf(c.input);
    int32_t value = 77;
    ShownToken token;
    EXPECT_EQ(readInteger(buf, value, token), c.status) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
    EXPECT_EQ(rest(buf), c.left) << c.name;
    // For the other statuses token.bytes is not compared, so the table leaves its content open
    // there.
    if (c.status == ReadStatus::notAnInteger ||
        c.status == ReadStatus::outOfRange) {
      EXPECT_EQ(token.bytes, c.token) << c.name;
    }
  }
}

// The hint for full-width characters looks at the whole token, not only at
// the bytes an error line shows.
TEST(TokenReader, FullWidthAnywhereInTheToken) {
  // The pair out of step is read from the left as B0 A1, then A1 78. The A1 A1 inside it straddles
  // two characters, so a plain search for those bytes would give a wrong hint.
  struct Case {
    const char* name;
    std::string input;
    bool fullWidth;
  } cases[] = {
      {"full-width digits in UTF-8", "\xef\xbc\x95", true},
      {"full-width digits in GBK", "\xa3\xb5", true},
      {"past the bytes shown", std::string(40, 'x') + "\xa1\xa1", true},
      {"a GBK pair out of step is no full-width space", "\xb0\xa1\xa1x", false},
      {"plain ASCII", "12x", false},
  };
  for (const Case& c : cases) {
    std::stringbuf buf(c.input);
    int32_t value = 0;
    ShownToken token;
    EXPECT_EQ(readInteger(buf, value, token), ReadStatus::notAnInteger)
        << c.name;
    EXPECT_EQ(token.fullWidth, c.fullWidth) << c.name;
  }
}

// Unlike a bad integer, a word that is too long is not used up: with the limit of 5, "abcdef g"
// stores "abcde" and leaves "f g". The case with a NUL gives its length, since the literal would
// otherwise end at the NUL.
TEST(TokenReader, Words) {
  struct Case {
    const char* name;
    std::string input;
    ReadStatus status;
    std::string word;
    std::string left;
  } cases[] = {
      {"word ends at white space", "  A1 0 3", ReadStatus::ok, "A1", " 0 3"},
      {"GBK bytes pass through", "\xbd\xf8\xb3\xcc\n", ReadStatus::ok,
       "\xbd\xf8\xb3\xcc", "\n"},
      {"NUL and control bytes are part of a word",
       std::string("a\0b\x01\x7f", 5), ReadStatus::ok,
       std::string("a\0b\x01\x7f", 5), ""},
      {"word at the end of input", "\rxyz", ReadStatus::ok, "xyz", ""},
      {"nothing left", " \v ", ReadStatus::endOfInput, "old", ""},
      {"exactly the longest", " abcde f", ReadStatus::ok, "abcde", " f"},
      {"one byte too long", " abcdef g", ReadStatus::tooLong, "abcde", "f g"},
  };
  for (const Case& c : cases) {
    std::stringbuf buf(c.input);
    // A value no input contains, so that the endOfInput case shows the word was left untouched.
    std::string word = "old";
    EXPECT_EQ(readWord(buf, word, 5), c.status) << c.name;
    EXPECT_EQ(word, c.word) << c.name;
    EXPECT_EQ(rest(buf), c.left) << c.name;
  }
}

// The line feed goes with its line; without one, the end of the input ends the line.
TEST(TokenReader, DiscardLineKeepsTheNextLine) {
  std::stringbuf buf("oops 12\nnext");
  discardLine(buf);
  EXPECT_EQ(rest(buf), "next");
  std::stringbuf last("no line feed");
  discardLine(last);
  EXPECT_EQ(rest(last), "");
}

// A partial mark must stay readable in full: the bytes looked at before the mismatch are data and
// may not be lost.
TEST(TokenReader, ByteOrderMark) {
  struct Case {
    const char* name;
    std::string input;
    std::string left;
  } cases[] = {
      {"a mark is skipped",
       "\xef\xbb\xbf"
       "5\n",
       "5\n"},
      {"only the first", "\xef\xbb\xbf\xef\xbb\xbf", "\xef\xbb\xbf"},
      {"two bytes of it are not a mark",
       "\xef\xbb"
       "5",
       "\xef\xbb"
       "5"},
      {"one byte of it is not a mark",
       "\xef"
       "5",
       "\xef"
       "5"},
      {"no mark", "5 A", "5 A"},
      {"empty input", "", ""},
  };
  for (const Case& c : cases) {
    std::stringbuf buf(c.input);
    skipByteOrderMark(buf);
    EXPECT_EQ(rest(buf), c.left) << c.name;
  }
}
