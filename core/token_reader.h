// Reading the dialogue's tokens (words and integers) from a byte stream, with
// white space as the blank and the bytes 0x09 to 0x0D and nothing else.
#pragma once

#include <cstdint>
#include <streambuf>
#include <string>

enum class ReadStatus { ok, endOfInput, notAnInteger };

// Skips white space, then takes every byte up to the next white space or the
// end of the input. endOfInput when no byte is left to take.
ReadStatus readWord(std::streambuf& in, std::string& word);

// Skips white space, then reads an optional sign and decimal digits, stopping
// at the first other byte, which stays unread (so "12abc" gives 12 and leaves
// "abc"). notAnInteger when no digit follows the sign or the value does not
// fit in 32 bits; `value` is then unchanged.
ReadStatus readInteger(std::streambuf& in, int32_t& value);

// Drops the rest of the current line, up to and including the next line feed.
void discardLine(std::streambuf& in);
