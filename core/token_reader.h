// Reading the dialogue's tokens (words and integers) from a byte stream, with
// white space as the blank and the bytes 0x09 to 0x0D and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

#include "core/characters.h"

enum class ReadStatus { ok, endOfInput, notAnInteger, outOfRange, tooLong };

// How many bytes of a token an error line shows; one more is kept, so that
// the line can tell that there were more.
constexpr size_t SHOWN_TOKEN_BYTES = 32;

// A stream buffer whose buffered bytes the readers below look at in place: a
// token that ends within them is read in one pass, rather than through calls
// per byte. The console's input is one; TokenStream makes one of any other.
class TokenSource : public std::streambuf {
 public:
  // The bytes read ahead and not yet taken.
  const char* unreadBegin() const { return gptr(); }
  const char* unreadEnd() const { return egptr(); }
  // Takes the first `count` of them.
  void take(size_t count) { gbump(static_cast<int>(count)); }
  // How many times the bytes at hand have been read anew: a view into them
  // taken before holds other bytes since.
  size_t refills() const { return refills_; }

 protected:
  size_t refills_ = 0;
};

// Any stream buffer as a token source: its bytes are taken as it holds them
// ready, never more, so that nothing waits for bytes not yet needed. The last
// few bytes taken stay in front of the new ones, for a reader to put back.
class TokenStream : public TokenSource {
 public:
  explicit TokenStream(std::streambuf& from) : from_(from) {
    setg(buffer_, buffer_, buffer_);
  }

 protected:
  int_type underflow() override;

 private:
  static constexpr size_t PUTBACK = 4;
  static constexpr size_t SIZE = 4096;
  std::streambuf& from_;
  char buffer_[SIZE];
};

// Skips white space, then takes every byte up to the next white space or the
// end of the input. endOfInput when no byte is left to take; tooLong when
// the word has more than `maxBytes` bytes, of which `word` then holds the
// first `maxBytes`, the rest being left unread.
ReadStatus readWord(std::streambuf& in, std::string& word, size_t maxBytes);

// A token as an error line needs it: its first SHOWN_TOKEN_BYTES + 1 bytes,
// and whether the whole of it holds a full-width digit or space.
struct ShownToken {
  std::string bytes;
  bool fullWidth = false;
};

// Skips white space, then reads a token, every byte up to the next white
// space or the end of the input. It is an integer when it is an optional sign
// and decimal digits and nothing else, so "12abc", "2.5" and "+" are not;
// outOfRange when it is one that does not fit in 32 bits. Unless ok, `value`
// is unchanged and `token` tells what was read.
ReadStatus readInteger(std::streambuf& in, int32_t& value, ShownToken& token);

namespace tokenReading {

// White space as a byte of the buffer: one comparison for the bytes above
// the blank, which most are, and one bit of a mask for the others.
inline bool isSpaceByte(char c) {
  constexpr uint64_t SPACES = uint64_t{1} << ' ' | uint64_t{0x3E00};  // 09-0D
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && (SPACES >> byte & 1) != 0;
}

// The first byte at or after `p` that is not white space, or `end`.
inline const char* pastSpace(const char* p, const char* end) {
  while (p != end && isSpaceByte(*p)) ++p;
  return p;
}

// What the readers below do with a token that does not end within the bytes
// at hand, or is no plain one: all of it byte by byte, from `first`.
ReadStatus readWordByBytes(TokenSource& in, const char* first,
                           std::string_view& word, std::string& spill,
                           size_t maxBytes);
ReadStatus readIntegerByBytes(TokenSource& in, const char* first,
                              int32_t& value, ShownToken& token);

}  // namespace tokenReading

// The readers above, from a token source: most tokens end within the bytes
// at hand and are read there in one pass, inline, since a process list
// reads three a process.

// `word` views the word's bytes, in the source's buffer when they are all
// there and in `spill` otherwise, until the source is read again.
inline ReadStatus readWord(TokenSource& in, std::string_view& word,
                           std::string& spill, size_t maxBytes) {
  using namespace tokenReading;
  const char* const end = in.unreadEnd();
  const char* const first = pastSpace(in.unreadBegin(), end);
  const char* last = first;
  while (last != end && !isSpaceByte(*last)) ++last;
  if (last == end || static_cast<size_t>(last - first) > maxBytes) {
    return readWordByBytes(in, first, word, spill, maxBytes);
  }
  word = std::string_view(first, static_cast<size_t>(last - first));
  in.take(static_cast<size_t>(last - in.unreadBegin()));
  return ReadStatus::ok;
}

// A plain token here is a few digits, perhaps signed, then white space.
inline ReadStatus readInteger(TokenSource& in, int32_t& value,
                              ShownToken& token) {
  using namespace tokenReading;
  const char* const end = in.unreadEnd();
  const char* const first = pastSpace(in.unreadBegin(), end);
  if (first == end) return readIntegerByBytes(in, first, value, token);
  const bool negative = *first == '-';
  const char* p = first + (negative || *first == '+' ? 1 : 0);
  const char* const digits = p;
  uint64_t magnitude = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) break;
    magnitude = magnitude * 10 + digit;
  }
  constexpr ptrdiff_t MOST_DIGITS = 10;  // "2147483648", and no overflow
  const uint64_t most = uint64_t{INT32_MAX} + (negative ? 1 : 0);
  if (p == end || !isSpaceByte(*p) || p == digits || p - digits > MOST_DIGITS ||
      magnitude > most) {
    return readIntegerByBytes(in, first, value, token);
  }
  const auto signedMagnitude = static_cast<int64_t>(magnitude);
  value = static_cast<int32_t>(negative ? -signedMagnitude : signedMagnitude);
  in.take(static_cast<size_t>(p - in.unreadBegin()));
  return ReadStatus::ok;
}

// Drops the rest of the current line, up to and including the next line feed.
void discardLine(std::streambuf& in);

// Skips a UTF-8 byte-order mark (EF BB BF) if the stream starts with one, as
// files saved by some Windows editors do; anything else is left unread.
void skipByteOrderMark(std::streambuf& in);
