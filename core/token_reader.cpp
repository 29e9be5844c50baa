#include "core/token_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int END = std::char_traits<char>::eof();

bool isSpace(int c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Any stream buffer, a byte at a time through its own calls.
class StreamCursor {
 public:
  explicit StreamCursor(std::streambuf& in) : in_(in) {}
  // The byte at the read position, left unread; END at the end.
  int peek() { return in_.sgetc(); }
  // Takes that byte and returns the next one.
  int next() { return in_.snextc(); }

 private:
  std::streambuf& in_;
};

// A token source's buffered bytes, read in place; the source is called only
// when they run out, and told what was taken when they do and at the end.
class ViewCursor {
 public:
  explicit ViewCursor(TokenSource& in)
      : in_(in), base_(in.unreadBegin()), next_(base_), end_(in.unreadEnd()) {}
  ~ViewCursor() { in_.take(static_cast<size_t>(next_ - base_)); }
  ViewCursor(const ViewCursor&) = delete;
  ViewCursor& operator=(const ViewCursor&) = delete;

  int peek() {
    return next_ != end_ ? static_cast<unsigned char>(*next_) : refill();
  }
  int next() {
    ++next_;
    return peek();
  }
  // The buffered bytes from the read position on, and moving it within them.
  const char* at() const { return next_; }
  const char* end() const { return end_; }
  void moveTo(const char* to) { next_ = to; }

 private:
  int refill() {
    in_.take(static_cast<size_t>(next_ - base_));
    // Nothing is left to take should the source throw.
    base_ = next_ = end_ = nullptr;
    const int c = in_.sgetc();
    base_ = next_ = in_.unreadBegin();
    end_ = in_.unreadEnd();
    return c;
  }

  TokenSource& in_;
  const char* base_;  // the source's read position, as it knows it
  const char* next_;
  const char* end_;
};

// The next byte after any white space, left unread; END at the end.
template <typename Cursor>
int skipSpace(Cursor& in) {
  int c = in.peek();
  while (c != END && isSpace(c)) c = in.next();
  return c;
}

// A word byte by byte into `word`, from its first byte `c`.
template <typename Cursor>
ReadStatus readWordBytes(Cursor& in, int c, std::string& word,
                         size_t maxBytes) {
  word.clear();
  while (c != END && !isSpace(c)) {
    if (word.size() == maxBytes) return ReadStatus::tooLong;
    word.push_back(static_cast<char>(c));
    c = in.next();
  }
  return ReadStatus::ok;
}

// A token byte by byte, from its first byte `c`: the whole of the rules. The
// bytes an error line shows are kept aside and become `token` only then.
template <typename Cursor>
ReadStatus readIntegerBytes(Cursor& in, int c, int32_t& value,
                            ShownToken& token) {
  char shown[SHOWN_TOKEN_BYTES + 1];
  size_t shownSize = 0;
  const auto keep = [&shown, &shownSize](int byte) {
    if (shownSize < sizeof shown) shown[shownSize++] = static_cast<char>(byte);
  };
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    keep(c);
    c = in.next();
  }
  // Accumulate in 64 bits and stop growing once past the 32-bit range, so a
  // run of digits of any length is read without overflow.
  constexpr int64_t LIMIT = int64_t{INT32_MAX} + 1;
  int64_t magnitude = 0;
  bool anyDigit = false;
  for (; isDigit(c); c = in.next()) {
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
    for (; c != END && !isSpace(c); c = in.next()) {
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
  StreamCursor cursor(in);
  const int c = skipSpace(cursor);
  if (c == END) return ReadStatus::endOfInput;
  return readWordBytes(cursor, c, word, maxBytes);
}

ReadStatus readWord(TokenSource& in, std::string_view& word, std::string& spill,
                    size_t maxBytes) {
  ViewCursor cursor(in);
  const int c = skipSpace(cursor);
  if (c == END) return ReadStatus::endOfInput;
  // Most words end within the bytes at hand: viewed there, not copied.
  const char* const first = cursor.at();
  const char* last = first;
  while (last != cursor.end() && !isSpace(static_cast<unsigned char>(*last)))
    ++last;
  if (last != cursor.end() && static_cast<size_t>(last - first) <= maxBytes) {
    word = std::string_view(first, static_cast<size_t>(last - first));
    cursor.moveTo(last);
    return ReadStatus::ok;
  }
  const ReadStatus status = readWordBytes(cursor, c, spill, maxBytes);
  word = spill;
  return status;
}

ReadStatus readInteger(std::streambuf& in, int32_t& value, ShownToken& token) {
  StreamCursor cursor(in);
  const int c = skipSpace(cursor);
  if (c == END) return ReadStatus::endOfInput;
  return readIntegerBytes(cursor, c, value, token);
}

ReadStatus readInteger(TokenSource& in, int32_t& value, ShownToken& token) {
  ViewCursor cursor(in);
  const int c = skipSpace(cursor);
  if (c == END) return ReadStatus::endOfInput;
  // Most tokens are a few digits, perhaps signed, that end within the bytes
  // at hand: read there in one pass. Any other goes by the whole of the rules.
  const char* const end = cursor.end();
  const char* p = cursor.at();
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const char* const digits = p;
  uint64_t magnitude = 0;
  for (; p != end && isDigit(static_cast<unsigned char>(*p)); ++p) {
    magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
  }
  constexpr size_t MOST_DIGITS = 10;  // "2147483648", and no overflow
  const size_t count = static_cast<size_t>(p - digits);
  if (p != end && isSpace(static_cast<unsigned char>(*p)) && count > 0 &&
      count <= MOST_DIGITS &&
      magnitude <= (negative ? uint64_t{INT32_MAX} + 1 : uint64_t{INT32_MAX})) {
    const auto signedMagnitude = static_cast<int64_t>(magnitude);
    value = static_cast<int32_t>(negative ? -signedMagnitude : signedMagnitude);
    cursor.moveTo(p);
    return ReadStatus::ok;
  }
  return readIntegerBytes(cursor, c, value, token);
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
