/*
 * Splits bytes into lines, from memory or from a file read in 64 KiB pieces. next() consumes the
 * window between at_ and end_ and calls refill() once it is empty, so one line may be joined from
 * several pieces. A read error, once recorded, stops all further reading.
 */
#include "explain/answer_lines.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t PIECE = size_t{1} << 16;

// What a line may hold before it is known to be too long: its limit, and a
// carriage return and a byte-order mark that may yet come off.
constexpr size_t HELD = ANSWER_LINE_LIMIT + 4;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

AnswerLines::AnswerLines(std::FILE* file) : file_(file), piece_(PIECE) {}

AnswerLines::AnswerLines(std::string_view bytes)
    : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

bool AnswerLines::refill() {
  if (file_ == nullptr || error_ != 0) return false;
  // Cleared so that an older errno is not taken for this read's; EIO stands in when the failure
  // sets none.
  errno = 0;
  const size_t got = std::fread(piece_.data(), 1, piece_.size(), file_);
  if (got == 0) {
    if (std::ferror(file_) != 0) error_ = errno != 0 ? errno : EIO;
    return false;
  }
  at_ = piece_.data();
  end_ = at_ + got;
  return true;
}

bool AnswerLines::next(AnswerLine& line) {
  line.text.clear();
  line.tooLong = false;
  bool started = false;
  for (;;) {
    if (at_ == end_ && !refill()) break;
    started = true;
    const size_t left = static_cast<size_t>(end_ - at_);
    const char* const feed =
        static_cast<const char*>(std::memchr(at_, '\n', left));
    const size_t size = feed != nullptr ? static_cast<size_t>(feed - at_) : left;
    // The text kept never exceeds HELD, so the subtraction cannot wrap.
    if (!line.tooLong && size > HELD - line.text.size()) {
      line.tooLong = true;
      line.text.clear();
    }
    if (!line.tooLong) line.text.append(at_, size);
    at_ += size;
    if (feed != nullptr) {
      ++at_;
      break;
    }
  }
  // A failed read drops the partial line, while a last line without a feed still counts.
  if (!started || error_ != 0) return false;
  line.number = ++number_;
  if (line.number == 1 && line.text.compare(0, 3, BYTE_ORDER_MARK) == 0) {
    line.text.erase(0, 3);
  }
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  // Tested after the trimming, so a first line of the limit plus mark and carriage return still
  // passes.
  if (line.text.size() > ANSWER_LINE_LIMIT) {
    line.tooLong = true;
    line.text.clear();
  }
  return true;
}
