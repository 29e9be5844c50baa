// Characters in the bytes of names and tokens, which are passed through as
// typed: where a cut would split one, how many terminal columns a text takes,
// and the full-width forms that a Chinese input method types for digits,
// spaces and signs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How many of the first `most` bytes of `bytes` to show so that no character
// is split: in UTF-8, a sequence that would run past the cut is left out
// whole; in GBK, counted in pairs from the left (a byte of 0x81 or above
// starts a pair), so is a pair.
size_t cutLength(std::string_view bytes, size_t most, bool utf8);

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool validUtf8(std::string_view bytes);

// Whether the byte after 0xC2 makes a C1 control (U+0080 to U+009F) of it,
// which a terminal reading UTF-8 takes as an escape (U+009B opens a control
// sequence as ESC [ does).
inline bool c1Trail(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }

// Appends the bytes as a message shows them: each control byte (below 0x20,
// and 0x7F) as \xHH with capital digits, and in a UTF-8 stream each C1
// control as its two bytes so (\xC2\x9B), so that nothing typed can end the
// line, move the cursor or reach a terminal as an escape; every other byte as
// it is.
void appendEscaped(std::string& to, std::string_view bytes, bool utf8);

// The same, the line ends (a line feed, and a carriage return before one)
// left as they are: lines of a report, each of whose bytes from the input
// reaches the terminal as text.
void appendEscapedLines(std::string& to, std::string_view bytes, bool utf8);

// The columns that a terminal gives the text: an ASCII byte 1; in GBK a pair
// 2; in UTF-8 an East Asian wide character 2 and any other character 1. A byte
// that does not decode is 1.
int64_t displayWidth(std::string_view bytes, bool utf8);

// The columns the text takes where each control byte is shown as its \xHH
// (appendEscaped): at a terminal, which is shown nothing from the input raw.
int64_t shownWidth(std::string_view bytes, bool utf8);

// Looks, byte by byte as a token is read, for a full-width digit, space,
// comma, full stop, plus or minus, or the ideographic comma, in UTF-8 or in
// GBK (pairs from the left).
struct FullWidthScan {
  bool found = false;
  unsigned before[2] = {0, 0};  // the two bytes before, the nearer last
  bool pairOpen = false;        // the byte before starts a GBK pair

  // An ASCII byte ends no such character and starts no pair: the digits of
  // a number cost a shift.
  void add(unsigned char byte) {
    if (byte < 0x80) {
      pairOpen = false;
      before[0] = before[1];
      before[1] = byte;
    } else {
      addHigh(byte);
    }
  }
  void addHigh(unsigned char byte);
};

// The same for a whole text.
bool hasFullWidthTypo(std::string_view bytes);
