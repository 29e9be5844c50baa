/*
 * Filters bytes on their way to another stream buffer: single and bulk writes both go through
 * put(), which escapes them into a reused string and forwards that at once, holding back at most a
 * trailing 0xC2.
 */
#include "core/terminal_sink.h"

#include "core/characters.h"

bool TerminalSink::put(std::string_view bytes) {
  escaped_.clear();
  if (leadHeld_) {
    if (bytes.empty()) return true;
    leadHeld_ = false;
    // After a held 0xC2, a 0x9B is escaped with it as one pair; before 0xA0 the 0xC2 goes out
    // alone and 0xA0 follows with the rest.
    const char pair[] = {'\xC2', bytes[0]};
    const bool c1 = c1Trail(static_cast<unsigned char>(bytes[0]));
    appendEscapedLines(escaped_, std::string_view(pair, c1 ? 2 : 1), utf8_);
    if (c1) bytes.remove_prefix(1);
  }
  if (utf8_ && !bytes.empty() && bytes.back() == '\xC2') {
    leadHeld_ = true;
    bytes.remove_suffix(1);
  }
  appendEscapedLines(escaped_, bytes, utf8_);
  const auto size = static_cast<std::streamsize>(escaped_.size());
  return to_.sputn(escaped_.data(), size) == size;
}

TerminalSink::int_type TerminalSink::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
  }
  const char byte = traits_type::to_char_type(c);
  return put(std::string_view(&byte, 1)) ? c : traits_type::eof();
}

std::streamsize TerminalSink::xsputn(const char* data, std::streamsize size) {
  return put(std::string_view(data, static_cast<size_t>(size))) ? size : 0;
}

int TerminalSink::sync() {
  // A lead held at a flush is no control's: what follows is written apart.
  if (leadHeld_) {
    leadHeld_ = false;
    // Goes out before the flush, so the byte keeps its place.
    if (to_.sputc('\xC2') == traits_type::eof()) return -1;
  }
  return to_.pubsync();
}
