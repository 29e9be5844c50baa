#include "core/token_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int END = std::char_traits<char>::eof();

bool isSpace(int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The same for a byte of the buffer, as one comparison for the bytes above
// the blank, which most are, and one bit of a mask for the others.
bool isSpaceByte(char c) {
  constexpr uint64_t SPACES = uint64_t{1} << ' ' | uint64_t{0x3E00};  // 09-0D
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && (SPACES >> byte & 1) != 0;
}

// The first byte at or after `p` that is not white space, or `end`.
const char* pastSpace(const char* p, const char* end) {
  while (p != end && isSpaceByte(*p)) ++p;
  return p;
}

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

ReadStatus readWord(TokenSource& in, std::string_view& word, std::string& spill,
                    size_t maxBytes) {
  // Most words end within the bytes at hand: viewed there, not copied.
  const char* const end = in.unreadEnd();
  const char* const first = pastSpace(in.unreadBegin(), end);
  const char* last = first;
  while (last != end && !isSpaceByte(*last)) ++last;
  if (last != end && static_cast<size_t>(last - first) <= maxBytes) {
    word = std::string_view(first, static_cast<size_t>(last - first));
    in.take(static_cast<size_t>(last - in.unreadBegin()));
    return ReadStatus::ok;
  }
  // Any other byte by byte, from its start.
  in.take(static_cast<size_t>(first - in.unreadBegin()));
  const ReadStatus status =
      readWord(static_cast<std::streambuf&>(in), spill, maxBytes);
  word = spill;
  return status;
}

// The bytes an error line shows are kept aside, and become `token` only when
// the token is refused.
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

ReadStatus readInteger(TokenSource& in, int32_t& value, ShownToken& token) {
  // Most tokens are a few digits, perhaps signed, that end within the bytes
  // at hand: read there in one pass. Any other goes byte by byte by the whole
  // of the rules, from its start.
  const char* const end = in.unreadEnd();
  const char* const first = pastSpace(in.unreadBegin(), end);
  if (first != end) {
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
    if (p != end && isSpaceByte(*p) && p != digits &&
        p - digits <= MOST_DIGITS && magnitude <= most) {
      const auto signedMagnitude = static_cast<int64_t>(magnitude);
      value =
          static_cast<int32_t>(negative ? -signedMagnitude : signedMagnitude);
      in.take(static_cast<size_t>(p - in.unreadBegin()));
      return ReadStatus::ok;
    }
  }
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
