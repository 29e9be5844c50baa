#include "core/token_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int END = std::char_traits<char>::eof();

bool isSpace(int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The next byte after any white space, left unread; END at the end.
int skipSpace(std::streambuf& in) {
  int c = in.sgetc();
  while (c != END && isSpace(c)) c = in.snextc();
  return c;
}

}  // namespace

int TokenStream::underflow() {
  const size_t kept = std::min(PUTBACK, static_cast<size_t>(gptr() - eback()));
  if (kept > 0) std::memmove(buffer_ + PUTBACK - kept, gptr() - kept, kept);
  char* const start = buffer_ + PUTBACK;
  setg(start - kept, start, start);
  // Waits, or throws, as the buffer read from does.
  if (from_.sgetc() == END) return traits_type::eof();
  // A buffer that holds nothing itself (a standard stream tied to C's) says
  // nothing is ready: a byte at a time then.
  const std::streamsize ready = std::max<std::streamsize>(from_.in_avail(), 1);
  const std::streamsize n = from_.sgetn(
      start, std::min(ready, static_cast<std::streamsize>(SIZE - PUTBACK)));
  if (n <= 0) return traits_type::eof();
  setg(start - kept, start, start + n);
  return traits_type::to_int_type(*start);
}

ReadStatus readWord(std::streambuf& in, std::string& word, size_t maxBytes) {
  int c = skipSpace(in);
  if (c == END) return ReadStatus::endOfInput;
  word.clear();
  while (c != END && !isSpace(c)) {
    if (word.size() == maxBytes) return ReadStatus::tooLong;
    word.push_back(static_cast<char>(c));
    c = in.snextc();
  }
  return ReadStatus::ok;
}

ReadStatus tokenReading::readWordByBytes(TokenSource& in, const char* first,
                                         std::string_view& word,
                                         std::string& spill, size_t maxBytes) {
  in.take(static_cast<size_t>(first - in.unreadBegin()));
  const ReadStatus status =
      readWord(static_cast<std::streambuf&>(in), spill, maxBytes);
  word = spill;
  return status;
}

ReadStatus readInteger(std::streambuf& in, int32_t& value, ShownToken& token) {
  int c = skipSpace(in);
  if (c == END) return ReadStatus::endOfInput;
  char shown[SHOWN_TOKEN_BYTES + 1];
  size_t shownSize = 0;
  const auto keep = [&shown, &shownSize](int byte) {
    if (shownSize < sizeof shown) shown[shownSize++] = static_cast<char>(byte);
  };
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    keep(c);
    c = in.snextc();
  }
  // Accumulate in 64 bits and stop growing once past the 32-bit range, so a
  // run of digits of any length is read without overflow.
  constexpr int64_t LIMIT = int64_t{INT32_MAX} + 1;
  int64_t magnitude = 0;
  bool anyDigit = false;
  for (; isDigit(c); c = in.snextc()) {
    if (magnitude <= LIMIT) magnitude = magnitude * 10 + (c - '0');
    keep(c);
    anyDigit = true;
  }
  ReadStatus status = ReadStatus::ok;
  token.fullWidth = false;
  if (c != END && !isSpace(c)) {
    // The token runs on: all of it goes. What came before is ASCII, so the
    // look for full-width forms can start here.
    FullWidthScan scan;
    for (; c != END && !isSpace(c); c = in.snextc()) {
      keep(c);
      scan.add(static_cast<unsigned char>(c));
    }
    token.fullWidth = scan.found;
    status = ReadStatus::notAnInteger;
  } else if (!anyDigit) {
    status = ReadStatus::notAnInteger;
  } else if (magnitude > (negative ? LIMIT : LIMIT - 1)) {
    status = ReadStatus::outOfRange;
  }
  if (status != ReadStatus::ok) {
    token.bytes.assign(shown, shownSize);
    return status;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return ReadStatus::ok;
}

ReadStatus tokenReading::readIntegerByBytes(TokenSource& in, const char* first,
                                            int32_t& value, ShownToken& token) {
  in.take(static_cast<size_t>(first - in.unreadBegin()));
  return readInteger(static_cast<std::streambuf&>(in), value, token);
}

void discardLine(std::streambuf& in) {
  int c = in.sgetc();
  while (c != END && c != '\n') c = in.snextc();
  if (c == '\n') in.sbumpc();
}

void skipByteOrderMark(std::streambuf& in) {
  constexpr unsigned char MARK[] = {0xEF, 0xBB, 0xBF};
  int taken = 0;
  while (taken < 3 && in.sgetc() == MARK[taken]) {
    in.sbumpc();
    ++taken;
  }
  // Not a whole mark: give back what was taken. The stream buffers this
  // program reads keep the bytes before the read position for that.
  while (taken < 3 && taken > 0) {
    in.sungetc();
    --taken;
  }
}
