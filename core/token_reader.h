// Reading the dialogue's tokens (words and integers) from a byte stream, with
// white space as the blank and the bytes 0x09 to 0x0D and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

#include "core/characters.h"

enum class ReadStatus { ok, endOfInput, notAnInteger, outOfRange, tooLong };

// How many bytes of a token an error line shows; one more is kept, so that
// the line can tell that there were more.
constexpr size_t SHOWN_TOKEN_BYTES = 32;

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

// Drops the rest of the current line, up to and including the next line feed.
void discardLine(std::streambuf& in);

// Skips a UTF-8 byte-order mark (EF BB BF) if the stream starts with one, as
// files saved by some Windows editors do; anything else is left unread.
void skipByteOrderMark(std::streambuf& in);
