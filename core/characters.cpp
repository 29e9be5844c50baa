#include "core/characters.h"

namespace {

unsigned byteAt(std::string_view bytes, size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

bool continuation(unsigned b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at`, its code point in
// `code`; 0 when the bytes there do not decode.
size_t decodeUtf8(std::string_view bytes, size_t at, uint32_t& code) {
  const unsigned lead = byteAt(bytes, at);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  size_t length = 0;
  unsigned low = 0x80;  // the range of the second byte
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned b = byteAt(bytes, at + i);
    if (i == 1 ? b < low || b > high : !continuation(b)) return 0;
    code = code << 6 | (b & 0x3F);
  }
  return length;
}

// The bytes that a lead byte announces: 1 for any byte that is no lead.
size_t announcedLength(unsigned lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool gbkLead(unsigned b) { return b >= 0x81; }

bool wide(uint32_t c) {
  struct Range {
    uint32_t first;
    uint32_t last;
  };
  constexpr Range WIDE[] = {
      {0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD}};
  for (const Range& r : WIDE) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

// Full-width digits, the ideographic space and comma, and the full-width
// comma, full stop, plus and minus.
bool fullWidthTypo(uint32_t c) {
  return (c >= 0xFF10 && c <= 0xFF19) || c == 0x3000 || c == 0x3001 ||
         c == 0xFF0C || c == 0xFF0E || c == 0xFF0B || c == 0xFF0D;
}

// The same characters as GBK pairs: A3B0 to A3B9, A1A1, A1A2, A3AC, A3AE,
// A3AB and A3AD.
bool gbkFullWidthTypo(unsigned first, unsigned second) {
  if (first == 0xA1) return second == 0xA1 || second == 0xA2;
  if (first != 0xA3) return false;
  return (second >= 0xB0 && second <= 0xB9) || second == 0xAC ||
         second == 0xAE || second == 0xAB || second == 0xAD;
}

}  // namespace

bool validUtf8(std::string_view bytes) {
  uint32_t code = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = decodeUtf8(bytes, at, code);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

size_t cutLength(std::string_view bytes, size_t most, bool utf8) {
  if (bytes.size() <= most) return bytes.size();
  if (utf8) {
    // The byte after the cut continues a sequence: back to that sequence's
    // lead, if it is one whose sequence reaches that far.
    if (!continuation(byteAt(bytes, most))) return most;
    for (size_t back = 1; back <= 3 && back <= most; ++back) {
      const unsigned b = byteAt(bytes, most - back);
      if (continuation(b)) continue;
      return announcedLength(b) > back ? most - back : most;
    }
    return most;
  }
  size_t at = 0;
  while (at < most) {
    const size_t length = gbkLead(byteAt(bytes, at)) ? 2 : 1;
    if (at + length > most) return at;
    at += length;
  }
  return at;
}

namespace {

void appendHex(std::string& to, unsigned char c) {
  constexpr char HEX[] = "0123456789ABCDEF";
  const char escape[] = {'\\', 'x', HEX[c >> 4], HEX[c & 0xF]};
  to.append(escape, sizeof escape);
}

void escapeInto(std::string& to, std::string_view bytes, bool utf8,
                bool keepLineFeeds) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // A line's end, CR LF included, is the writer's own: no name holds one.
    const bool lineEnd =
        keepLineFeeds && (c == '\n' || (c == '\r' && i + 1 < bytes.size() &&
                                        bytes[i + 1] == '\n'));
    if ((c < 0x20 && !lineEnd) || c == 0x7F) {
      appendHex(to, c);
    } else if (utf8 && c == 0xC2 && i + 1 < bytes.size() &&
               c1Trail(static_cast<unsigned char>(bytes[i + 1]))) {
      appendHex(to, c);
      appendHex(to, static_cast<unsigned char>(bytes[++i]));
    } else {
      to.push_back(bytes[i]);
    }
  }
}

}  // namespace

void appendEscaped(std::string& to, std::string_view bytes, bool utf8) {
  escapeInto(to, bytes, utf8, false);
}

void appendEscapedLines(std::string& to, std::string_view bytes, bool utf8) {
  escapeInto(to, bytes, utf8, true);
}

int64_t displayWidth(std::string_view bytes, bool utf8) {
  // ASCII, one column a byte in either encoding, takes the short way: it is
  // all of the figures and most names.
  size_t at = 0;
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) {
    ++at;
  }
  int64_t width = static_cast<int64_t>(at);
  while (at < bytes.size()) {
    if (!utf8) {
      const bool pair = gbkLead(byteAt(bytes, at)) && at + 1 < bytes.size();
      width += pair ? 2 : 1;
      at += pair ? 2 : 1;
      continue;
    }
    uint32_t code = 0;
    const size_t length = decodeUtf8(bytes, at, code);
    width += length > 0 && wide(code) ? 2 : 1;
    at += length > 0 ? length : 1;
  }
  return width;
}

int64_t shownWidth(std::string_view bytes, bool utf8) {
  std::string shown;
  appendEscaped(shown, bytes, utf8);
  return displayWidth(shown, utf8);
}

void FullWidthScan::addHigh(unsigned char byte) {
  // Every such character is three bytes in UTF-8, the first of which can
  // continue no sequence, so it decodes wherever its three bytes stand.
  uint32_t code = 0;
  const char three[] = {static_cast<char>(before[0]),
                        static_cast<char>(before[1]), static_cast<char>(byte)};
  if (decodeUtf8(std::string_view(three, 3), 0, code) == 3 &&
      fullWidthTypo(code)) {
    found = true;
  }
  if (pairOpen && gbkFullWidthTypo(before[1], byte)) found = true;
  pairOpen = !pairOpen && gbkLead(byte);
  before[0] = before[1];
  before[1] = byte;
}

bool hasFullWidthTypo(std::string_view bytes) {
  FullWidthScan scan;
  for (char c : bytes) scan.add(static_cast<unsigned char>(c));
  return scan.found;
}
