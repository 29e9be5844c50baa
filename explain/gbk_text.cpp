#include "explain/gbk_text.h"

#include <cstdint>
#include <vector>

#include "explain/gbk_table.h"

namespace {

// The GBK pair of each character of the first plane, lead byte high, or 0;
// made once, from the table read the other way.
const std::vector<uint16_t>& pairsByCharacter() {
  static const std::vector<uint16_t> pairs = [] {
    std::vector<uint16_t> made(0x10000, 0);
    for (int lead = 0; lead < GBK_LEADS; ++lead) {
      for (int column = 0; column < GBK_TRAILS; ++column) {
        const char16_t c = GBK_TO_UNICODE[lead][column];
        if (c == u'\uFFFD' || made[c] != 0) continue;
        const int trail = column < 0x3F ? 0x40 + column : 0x41 + column;
        made[c] = static_cast<uint16_t>((0x81 + lead) << 8 | trail);
      }
    }
    return made;
  }();
  return pairs;
}

}  // namespace

std::string utf8AsGbk(std::string_view utf8) {
  const std::vector<uint16_t>& pairs = pairsByCharacter();
  std::string gbk;
  gbk.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      gbk.push_back(static_cast<char>(lead));
      ++at;
      continue;
    }
    // The length and the bits of the sequence; only the first plane can
    // have a pair.
    const size_t length = lead >= 0xF0   ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
    char32_t c = 0;
    bool whole = length > 1 && at + length <= utf8.size();
    if (whole) {
      c = lead & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(utf8[at + k]);
        whole = whole && (b & 0xC0) == 0x80;
        c = c << 6 | (b & 0x3F);
      }
    }
    const uint16_t pair = whole && c < 0x10000 ? pairs[c] : 0;
    if (pair != 0) {
      gbk.push_back(static_cast<char>(pair >> 8));
      gbk.push_back(static_cast<char>(pair & 0xFF));
    } else {
      gbk.push_back('?');
    }
    at += whole ? length : 1;
  }
  return gbk;
}
